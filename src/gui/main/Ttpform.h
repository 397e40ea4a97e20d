#pragma once

#include "ProgramStore.h"

#include <QMainWindow>
#include <functional>

class AnimationLibrary;
class GifPreview;
class ImageList;
class ItemPropertyPanel;
class ProgramFileDialogs;
class QAction;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QVBoxLayout;
struct LanguageDecoration;

// The main window (objectName "tpform"): the two program lists, the kind
// buttons and the property panel of the current item, and the menu.
class Ttpform : public QMainWindow
{
    Q_OBJECT
public:
    explicit Ttpform(QWidget* parent = nullptr);

    QLabel* productLabel() const { return m_lbl4; }
    ImageList* flags() const { return m_il1; }

    // The flag, the YES/NO captions of the panel's choices and the size of
    // the commit button, as the chosen language wants them.
    void applyLanguageDecoration(const LanguageDecoration& decoration, const QString& yesNoText);

    // The programs the lists show and the animation library that the preview imgGif shows.
    void attachAnimations(ProgramStore& store, AnimationLibrary& library);
    QListView* programList(ProgramKind kind) const
    {
        return kind == ProgramKind::Normal ? m_normalList : m_specialList;
    }
    // The buttons under a program's list: delete, up, down, delete all, send, preview and GIF.
    QList<QPushButton*> programButtons(ProgramKind kind) const { return m_programButtons[int(kind)]; }
    QPushButton* previewButton(ProgramKind kind) const { return m_previewButtons[int(kind)]; }
    // The GIF button's entries: the current item, or one pass of the whole program.
    QAction* gifAction(ProgramKind kind, bool wholeProgram) const { return m_gifActions[int(kind)][wholeProgram]; }
    // Plays a GIF in imgGif at the speed of a speed code; a file that cannot
    // be read keeps the previous picture.
    bool PlayGif(const QString& pvPath, int pvSpeed);
    // The preview of the current item after its kind or static flag changed.
    void statics(quint8 flag, int checkbbs);
    GifPreview* gifPreview() const { return m_gifPreview; }
    // The LED view of the sign (Image11).
    QLabel* ledImage() const { return m_ledImage; }
    // The property panel of the current item; null until the programs are attached.
    ItemPropertyPanel* propertyPanel() const { return m_panel; }

    // The program files of this window, done by their own class: the File
    // menu's entries call it.
    void attachProgramFiles(ProgramFileDialogs& files);
    ProgramFileDialogs* programFiles() const { return m_programFiles; }
    // The programs' names as translated: the lists' labels and the title of
    // a program without a file.
    void setProgramNames(const QString& normal, const QString& onDuty);
    QString programName(ProgramKind kind) const { return m_programNames[int(kind)]; }
    // A line across the window just above the row of Area_A; the window owns it.
    void setNoticeBar(QWidget* bar);

    // While a send runs nothing that edits or sends a program can be used:
    // START, Open, Guide, the kind buttons and the panel, the lists and their
    // buttons, and the menu entries that send.
    void setSendRunning(bool running);
    bool isSendRunning() const { return m_sendRunning; }
    // Asked before the window closes; false keeps it open.
    void setCloseCheck(std::function<bool()> check) { m_closeCheck = std::move(check); }
    // Closes without the questions of a close (the system ends the session).
    void closeWithoutAsking();

Q_SIGNALS:
    void firstShown();
    void closed();
    void languageRequested();
    void historyRequested();
    void portSettingsRequested();
    void knownSignsRequested();
    void contactRequested();
    void upgradeRequested();
    void faqRequested();
    void brightnessControlRequested();
    void workingHoursControlRequested();
    // A settings window confirmed a settings-only send: the normal-program
    // send button's action, with the send type the window was opened with.
    void normalSendRequested();
    // A program's send button: "ENVOYER" under its list.
    void programSendRequested(ProgramKind kind);
    // "SET TIME": the clock alone.
    void clockSendRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildAreaA();
    QWidget* buildAreaB();
    void attachPropertyPanel(ProgramStore& store, const QString& homeDir);
    QWidget* buildAreaC();
    void buildMenu();
    // The lists' buttons can be used once a program has items.
    void updateAreaC();
    // The programs' files and their unsaved marks before the caption.
    void refreshTitle();
    void refreshRecentFiles();

    bool m_shown = false;
    bool m_closeWithoutAsking = false;
    bool m_sendRunning = false;
    std::function<bool()> m_closeCheck;
    QLabel* m_lbl4 = nullptr;
    ImageList* m_il1 = nullptr;
    QPushButton* m_flagButton = nullptr;
    QPushButton* m_ok = nullptr;
    QVBoxLayout* m_panelLayout = nullptr;
    ItemPropertyPanel* m_panel = nullptr;
    // The panel's YES and NO captions for the language.
    QPair<QString, QString> m_yesNo{QStringLiteral("YES"), QStringLiteral("NO")};
    GifPreview* m_gifPreview = nullptr;
    QLabel* m_ledImage = nullptr;
    QWidget* m_areaC = nullptr;
    QListView* m_normalList = nullptr;
    QListView* m_specialList = nullptr;
    // By ProgramKind.
    QList<QPushButton*> m_programButtons[2];
    QPushButton* m_previewButtons[2] = {};
    QAction* m_gifActions[2][2] = {};
    ProgramStore* m_programs = nullptr;
    AnimationLibrary* m_animations = nullptr;
    ProgramFileDialogs* m_programFiles = nullptr;
    QMenu* m_recentMenu = nullptr;
    // By ProgramKind.
    QString m_programNames[2];
    QLabel* m_programLabels[2] = {};
    // The caption as the translation sets it, without the programs' files.
    QString m_caption;
    bool m_settingTitle = false;
};
