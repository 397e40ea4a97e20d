#pragma once

#include "ProgramStore.h"

#include <QObject>

class ItemPropertyPanel;
class ProgramFileDialogs;
class QAbstractItemView;
class QPushButton;
class SharedTexts;
class SignChoice;
class SignChooser;
class TFDTsel;
class TranslationFile;
class Tbrightform;
class TfrmAskOpen;
class TfiletypeForm;
class TfrmMessage;
class Ttpform;

// What the main window's program controls do: START, Open and Guide, the
// kind buttons and OK, selecting, moving, deleting and checking items in
// the two lists and the date window of an item. The window builds the
// controls; this runs their flows on the program store.
class EditorActions : public QObject
{
    Q_OBJECT
public:
    // The kind positions of the item type chooser.
    enum KindPosition { Texte = 0, Text2 = 1, Animation = 2, Date = 3, Heure = 4, Temperature = 5 };

    struct Parts
    {
        ProgramStore* store = nullptr;
        SignChooser* chooser = nullptr;
        SignChoice* choice = nullptr;
        ProgramFileDialogs* files = nullptr;
        TFDTsel* dates = nullptr;
        TfrmMessage* warning = nullptr;
        TfrmAskOpen* guide = nullptr;
        Tbrightform* brightness = nullptr;
        const SharedTexts* texts = nullptr;
        // Makes the new items (the item type chooser).
        TfiletypeForm* itemChooser = nullptr;
        ItemPropertyPanel* panel = nullptr;
        QString iniPath;
    };

    EditorActions(Ttpform& window, Parts parts, QObject* parent = nullptr);

    // The flows behind the buttons, callable by tests and the menu alike.
    void start();
    void open();
    void guide();
    void pressKind(int kindPosition);
    void chooseAnimation(int animationPosition);
    void commit();
    void selectItem(ProgramKind program, int position);
    void moveItem(ProgramKind program, bool up);
    void deleteItem(ProgramKind program);
    void deleteAll(ProgramKind program);
    void editDateWindow(ProgramKind program, int position);
    void cancelDateWindow(ProgramKind program, int position);

    // The panel's lists and texts from the configuration and the language
    // (at the first showing and after a change of language).
    void loadPanelTexts(const TranslationFile& language);

    // Both enable groups at once, or the normal group and the special one opposite.
    void setEnableALL(bool enable);
    void setEnableof(bool enable);
    // Clears a program: at once when `strong`, else after the DeleteALL question.
    void DelFive(bool strong);
    // A program put back from the history: its list is the one edited.
    void showRestored(ProgramKind program);
    void DelSix(bool strong);

    bool warningSwitch() const { return m_warningSwitch; }

Q_SIGNALS:
    // The current item went to the panel (its preview follows).
    void itemShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* button(const char* name) const;
    QAbstractItemView* listView(ProgramKind program) const;
    void connectControls();
    // START and Open: the program's flow after the target sign.
    void startProgram(ProgramKind program);
    void clearProgram(ProgramKind program, bool strong);
    // Each program's list and the buttons under it.
    void enableGroups(bool normal, bool special);
    void enableKinds();
    void highlightKind(int kindPosition);
    // The current item in the panel; `kindButton`: right after a kind button made it.
    void showItem(int kindPosition, bool kindButton);
    void select(ProgramKind program, int position);
    void discardPending();
    void onCheckClicked(ProgramKind program, int row);
    bool ask(const char* key) const;
    QString text(const char* key) const;

    Ttpform& m_window;
    Parts m_parts;
    bool m_warningSwitch = true;
    bool m_ctrlPress = false;
    int m_ctrlIndex = -1;
};
