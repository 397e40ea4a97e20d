#pragma once

#include "NewItemFactory.h"
#include "ProgramStore.h"

#include <QDialog>
#include <functional>

class AnimationLibrary;
class QComboBox;
class QLineEdit;
class QPushButton;

// The item type chooser (objectName "filetypeForm"): the one place new
// items are made. The main window's kind buttons set its lists and press
// its "OK" in code (createItem, kindButton); shown, it does the same for
// the user. The item becomes the pending item of the editing program.
class TfiletypeForm : public QDialog
{
    Q_OBJECT
public:
    // The class of the current target sign, read when an item is made.
    using SignClassSource = std::function<int()>;

    // `animations`, when given, keeps the animation list that of the library.
    TfiletypeForm(ProgramStore& store, const QString& homeDir, const AnimationLibrary* animations,
                  SignClassSource signClass, QWidget* parent = nullptr);

    // The animation list (ComboBox2), for the current sign class.
    void setAnimationNames(const QStringList& names);
    // Sets the kind list and the animation list to these positions and
    // presses "OK" for `program`, which becomes the editing program. False
    // when nothing was created: the program is full or a position lies
    // outside its list.
    bool createItem(ProgramKind program, int kindPosition, int animationPosition = 0);
    // createItem, then the values the kind button of that kind sets.
    bool kindButton(ProgramKind program, int kindPosition, int animationPosition = 0);
    // A click in the panel's animation list: the pending animation item,
    // unless the program holds as many animations as its limit allows; then
    // nothing changes, a pending item stays.
    bool chooseAnimation(ProgramKind program, int animationPosition);

    const NewItemFactory& factory() const { return m_factory; }
    // Why the last text item's bitmap file could not be written; empty when it was.
    const QString& bitmapError() const { return m_bitmapError; }

    QComboBox* kindList() const { return m_kinds; }
    QComboBox* animationList() const { return m_animations; }
    QLineEdit* baseNameEdit() const { return m_baseName; }
    QPushButton* okButton() const { return m_ok; }

Q_SIGNALS:
    // A pending item was made at `position` of `program`.
    void itemCreated(ProgramKind program, int position);

private:
    // Button1: the new pending item from the controls; false when none was made.
    bool onOk();

    ProgramStore& m_store;
    QString m_homeDir;
    NewItemFactory m_factory;
    SignClassSource m_signClass;
    QComboBox* m_kinds;
    QComboBox* m_animations;
    QLineEdit* m_baseName;
    QPushButton* m_ok;
    QString m_bitmapError;
};
