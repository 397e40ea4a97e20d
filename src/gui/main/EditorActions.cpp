/*
 * Runs the flows behind the main window's program controls on the shared ProgramStore. These are
 * starting, opening or guiding a program, making items with the kind buttons, committing with OK,
 * and selecting, moving, deleting and date-editing items in the normal and special lists. Every
 * control is found by object name and wired once in connectControls. The flows share
 * store.editing, store.currentItem and each list's pending item, and the OK button's enabled state
 * follows that pending item. A new item comes into being in pressKind or chooseAnimation, waits as
 * pending, and is then either added by commit or dropped by discardPending when another kind or
 * item is chosen. An event filter on the lists turns arrow keys into selections and, in the normal
 * list, a Ctrl-held click into a copy of one item's date window onto another.
 */
#include "EditorActions.h"

#include "EffectNames.h"
#include "IniFile.h"
#include "ItemProperties.h"
#include "ItemPropertyPanel.h"
#include "ProgramFileDialogs.h"
#include "ProgramFolders.h"
#include "SignChoice.h"
#include "TLedProgram.h"
#include "TfrmAskOpen.h"
#include "TfrmMessage.h"
#include "Translation.h"
#include "Ttpform.h"
#include "program/TfiletypeForm.h"
#include "settings/TFDTsel.h"
#include "settings/Tbrightform.h"
#include "signs/SignChooser.h"
#include "widgets/MessageBox.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// The kind buttons btn1 to btn6 and the kind position each one makes.
constexpr int kKindOfButton[] = {EditorActions::Animation,   EditorActions::Heure, EditorActions::Date,
                                 EditorActions::Temperature, EditorActions::Texte, EditorActions::Text2};

// Gives the kind position whose button stands for an item's nameint code. Any code that is not
// date, clock, temperature, text or text2 counts as Animation, so each animation code highlights
// the Animation button.
int kindPositionOf(quint8 code)
{
    switch (code) {
    case KindCode::kDate:
        return EditorActions::Date;
    case KindCode::kClock:
        return EditorActions::Heure;
    case KindCode::kTemperature:
        return EditorActions::Temperature;
    case KindCode::kText:
        return EditorActions::Texte;
    case KindCode::kText2:
        return EditorActions::Text2;
    default:
        return EditorActions::Animation;
    }
}

// Inverse of kKindOfButton: finds the table index holding the position and names the button by
// index plus one. For example, Date is at index 2, which gives "btn3". A position not in the table
// gives an empty name, so highlightKind then turns every kind button black.
QString buttonOfKind(int kindPosition)
{
    for (int i = 0; i < 6; ++i) {
        if (kKindOfButton[i] == kindPosition)
            return QStringLiteral("btn%1").arg(i + 1);
    }
    return {};
}

} // namespace

// The window's controls must already exist, since connectControls looks each one up by object name
// through button().
EditorActions::EditorActions(Ttpform& window, Parts parts, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_parts(std::move(parts))
{
    connectControls();
}

// Searches the window's descendants by object name, so the names used in this file must match
// those the window gives its buttons.
QPushButton* EditorActions::button(const char* name) const
{
    return m_window.findChild<QPushButton*>(QLatin1String(name));
}

QAbstractItemView* EditorActions::listView(ProgramKind program) const
{
    return m_window.programList(program);
}

void EditorActions::connectControls()
{
    connect(button("btn11"), &QPushButton::clicked, this, &EditorActions::start);
    connect(button("btn12"), &QPushButton::clicked, this, &EditorActions::open);
    connect(button("btn13"), &QPushButton::clicked, this, &EditorActions::guide);
    // Each lambda captures its own index i, so button btnN presses kKindOfButton[N-1].
    for (int i = 0; i < 6; ++i) {
        QPushButton* kind = button(qPrintable(QStringLiteral("btn%1").arg(i + 1)));
        connect(kind, &QPushButton::clicked, this, [this, i] { pressKind(kKindOfButton[i]); });
    }
    connect(button("OK"), &QPushButton::clicked, this, &EditorActions::commit);
    connect(m_parts.panel, &ItemPropertyPanel::animationChosen, this, &EditorActions::chooseAnimation);
    connect(m_parts.panel, &ItemPropertyPanel::renderFailed, this,
            [this](const QString& message) { MessageBox::warning(&m_window, text("SystemMSG"), message); });

    // The object names of one list's buttons, so that both programs go through the same wiring
    // loop.
    struct Box
    {
        ProgramKind program;
        const char* del;
        const char* up;
        const char* down;
        const char* all;
        const char* send;
    };
    const Box boxes[] = {
        {ProgramKind::Normal, "Button3", "BitBtn1", "BitBtn2", "BitBtn3", "button6"},
        {ProgramKind::Special, "cxButton4", "cxButton3", "cxButton2", "cxButton1", "cxButton5"},
    };
    // The lambdas capture the program by value, so each list's buttons act only on their own
    // program.
    for (const Box& box : boxes) {
        const ProgramKind program = box.program;
        connect(button(box.del), &QPushButton::clicked, this, [this, program] { deleteItem(program); });
        connect(button(box.up), &QPushButton::clicked, this, [this, program] { moveItem(program, true); });
        connect(button(box.down), &QPushButton::clicked, this, [this, program] { moveItem(program, false); });
        connect(button(box.all), &QPushButton::clicked, this, [this, program] { deleteAll(program); });
        // After the send (the window's own connection runs it first): the first item is shown.
        connect(button(box.send), &QPushButton::clicked, this, [this, program] {
            if (m_parts.store->itemCount(program) > 0)
                selectItem(program, 0);
        });

        QAbstractItemView* view = listView(program);
        // Key events reach the view itself and mouse presses reach its viewport, so the filter
        // goes on both and eventFilter tells them apart.
        view->viewport()->installEventFilter(this);
        view->installEventFilter(this);
        connect(view, &QAbstractItemView::clicked, this,
                [this, program](const QModelIndex& index) { selectItem(program, index.row()); });
        connect(&m_parts.store->list(program), &ProgramListModel::checkClicked, this,
                [this, program](int row) { onCheckClicked(program, row); });

        // The date window of an item: the lists' context menu.
        view->setContextMenuPolicy(Qt::CustomContextMenu);
        auto* menu = new QMenu(view);
        menu->setObjectName(program == ProgramKind::Normal ? QStringLiteral("PopupMenu1")
                                                           : QStringLiteral("PopupMenu2"));
        QAction* date = menu->addAction(QStringLiteral("Date"));
        date->setObjectName(program == ProgramKind::Normal ? QStringLiteral("Date1") : QStringLiteral("Date2"));
        QAction* cancel = menu->addAction(QStringLiteral("Cancle"));
        cancel->setObjectName(program == ProgramKind::Normal ? QStringLiteral("Cancle1") : QStringLiteral("Cancle2"));
        connect(view, &QWidget::customContextMenuRequested, this,
                [this, view, menu, date, cancel, program](const QPoint& at) {
                    // A right click beside every row opens no menu, so editDateWindow and
                    // cancelDateWindow always receive the row under the cursor.
                    const QModelIndex index = view->indexAt(at);
                    if (!index.isValid())
                        return;
                    // exec blocks until the menu closes. A menu closed without a choice returns
                    // null, which matches neither action.
                    QAction* chosen = menu->exec(view->viewport()->mapToGlobal(at));
                    if (chosen == date)
                        editDateWindow(program, index.row());
                    else if (chosen == cancel)
                        cancelDateWindow(program, index.row());
                });
    }
}

// No is the default button, so only an explicit Yes gives true.
bool EditorActions::ask(const char* key) const
{
    return MessageBox::question(&m_window, text("SystemMSG"), text(key), QMessageBox::No) == QMessageBox::Yes;
}

QString EditorActions::text(const char* key) const
{
    return m_parts.texts->text(QLatin1String(key));
}

// Each group is a list view together with the program buttons the window reports for it.
void EditorActions::enableGroups(bool normal, bool special)
{
    for (const auto& [program, enable] : {std::pair{ProgramKind::Normal, normal}, {ProgramKind::Special, special}}) {
        listView(program)->setEnabled(enable);
        for (QPushButton* b : m_window.programButtons(program))
            b->setEnabled(enable);
    }
}

void EditorActions::setEnableALL(bool enable)
{
    enableGroups(enable, enable);
}

// true leaves the normal group usable and disables the special one; false does the reverse.
void EditorActions::setEnableof(bool enable)
{
    enableGroups(enable, !enable);
}

// startProgram disables both groups before calling this. When the user declines, the program's own
// group is re-enabled so its list can be used again.
void EditorActions::clearProgram(ProgramKind program, bool strong)
{
    if (!strong && !ask("DeleteALL")) {
        // The program stays; the user gets its list back.
        setEnableof(program == ProgramKind::Normal);
        return;
    }
    m_parts.store->clearProgram(program);
    button("OK")->setEnabled(false);
}

// The restored program's group is enabled and the other disabled. Its first item is shown when it
// has any.
void EditorActions::showRestored(ProgramKind program)
{
    setEnableof(program == ProgramKind::Normal);
    button("OK")->setEnabled(false);
    enableKinds();
    if (m_parts.store->itemCount(program) > 0)
        selectItem(program, 0);
}

void EditorActions::DelFive(bool strong)
{
    clearProgram(ProgramKind::Normal, strong);
}

void EditorActions::DelSix(bool strong)
{
    clearProgram(ProgramKind::Special, strong);
}

void EditorActions::enableKinds()
{
    // btn1 to btn5 are always enabled again.
    for (int i = 1; i <= 5; ++i)
        button(qPrintable(QStringLiteral("btn%1").arg(i)))->setEnabled(true);
    // Text2 items can be made for the signs that show them.
    const int signClass = m_parts.choice->currentClass;
    // btn6 is the Text2 button (index 5 of kKindOfButton). It is enabled only while the chosen
    // sign's class is 2 or 3.
    button("btn6")->setEnabled(signClass == 2 || signClass == 3);
    m_window.productLabel()->setEnabled(true);
}

void EditorActions::start()
{
    startProgram(ProgramKind::Normal);
}

void EditorActions::open()
{
    startProgram(ProgramKind::Special);
}

// Requires at least one sign. store.editing is set before the sign choice and stays set even when
// that choice is cancelled. After a choice, both groups are disabled. A program that already has
// items is offered for saving and then cleared. The clear asks no question when the new sign's
// class differs from the class stored in the first slot, and asks DeleteALL otherwise. The flow
// ends by pressing Texte, which makes a new text item.
void EditorActions::startProgram(ProgramKind program)
{
    ProgramStore& store = *m_parts.store;
    if (!m_parts.chooser->hasSigns())
        return; // nothing to build for
    store.editing = program;
    if (!m_parts.chooser->chooseAtCreation())
        return;
    setEnableALL(false);
    if (store.itemCount(program) > 0) {
        const int storedClass = store.table(program).slot(0).XBXCarray;
        if (MessageBox::question(&m_window, text("SystemMSG"), text("AskSavetext")) == QMessageBox::Yes)
            m_parts.files->SaveNewDATA(m_parts.files->folderOfEditing());
        // A program made for another class of sign cannot stay.
        clearProgram(program, m_parts.choice->currentClass != storedClass);
    } else if (program == ProgramKind::Normal) {
        // Only an empty normal program resets randomAnswer.
        store.randomAnswer = 0;
    }
    enableKinds();
    pressKind(Texte);
}

void EditorActions::guide()
{
    ProgramStore& store = *m_parts.store;
    if (!m_parts.chooser->hasSigns())
        return;
    // A closed question, a cancelled choice of signs or of a file change
    // nothing: the program is replaced only by the file once it is open.
    const std::optional<ProgramKind> program = m_parts.guide->ask();
    if (!program)
        return;
    // Kept so that any later failure puts the edited program back as it was.
    const ProgramKind before = store.editing;
    store.editing = *program;
    // The checks short-circuit: the file is opened only after signs are chosen and mayReplace
    // allows the program to be replaced. Its folder depends on the program and the current sign
    // class.
    if (!m_parts.chooser->chooseAtCreation() || !m_parts.files->mayReplace(*program) ||
        !m_parts.files->OpenNewDATA(ProgramFolders::relative(*program, m_parts.choice->currentClass))) {
        store.editing = before;
        return;
    }
    setEnableof(*program == ProgramKind::Normal);
    enableKinds();
    pressKind(Animation);
}

// The pressed button gets green text and a true "highlighted" property; every other kind button
// goes black and false.
void EditorActions::highlightKind(int kindPosition)
{
    const QString pressed = buttonOfKind(kindPosition);
    for (int i = 1; i <= 6; ++i) {
        QPushButton* kind = button(qPrintable(QStringLiteral("btn%1").arg(i)));
        const bool on = kind->objectName() == pressed;
        kind->setStyleSheet(on ? QStringLiteral("color: green") : QStringLiteral("color: black"));
        kind->setProperty("highlighted", on);
    }
}

// Highlights first and then makes the item. For Animation the pending item is not discarded here,
// because chooseAnimation decides that. For other kinds, any pending item is dropped before the
// item chooser is asked for a new one. A refusal leaves OK disabled by discardPending and shows
// nothing.
void EditorActions::pressKind(int kindPosition)
{
    ProgramStore& store = *m_parts.store;
    const ProgramKind program = store.editing;
    highlightKind(kindPosition);
    if (kindPosition == Animation) {
        // The panel's animation list is the chooser's, then the first animation is chosen.
        QStringList names;
        // The panel's names are copied from the chooser's combo box in order, so a panel position
        // equals the chooser's animation position.
        const QComboBox* animations = m_parts.itemChooser->animationList();
        for (int i = 0; i < animations->count(); ++i)
            names << animations->itemText(i);
        m_parts.panel->setAnimationNames(names);
        m_parts.panel->ItemsVisable(ItemProperties::pageOf(KindCode::kFirstAnimation), 0);
        chooseAnimation(0);
        return;
    }
    discardPending();
    if (!m_parts.itemChooser->kindButton(program, kindPosition))
        return;
    button("OK")->setEnabled(true);
    showItem(kindPosition, true);
}

// Called for the Animation kind with position 0 and by the panel's animationChosen signal.
void EditorActions::chooseAnimation(int animationPosition)
{
    // At the program's animation limit nothing is made and any pending item stays.
    if (!m_parts.itemChooser->chooseAnimation(m_parts.store->editing, animationPosition))
        return;
    button("OK")->setEnabled(true);
    showItem(Animation, true);
}

// The page comes from the nameint of store.currentItem in the edited program, so currentItem must
// already point at the item to show. For example, pressing Texte passes kindButton true and gives
// mode 0; selectItem passes false and gives mode 1.
void EditorActions::showItem(int kindPosition, bool kindButton)
{
    ItemPropertyPanel* panel = m_parts.panel;
    const ProgramStore& store = *m_parts.store;
    const int page = ItemProperties::pageOf(store.table(store.editing).slot(store.currentItem).nameint);
    // A kind button shows its page for a new item, but Date and a chosen animation in edit mode.
    const bool edit = !kindButton || kindPosition == Date || kindPosition == Animation;
    panel->ItemsVisable(page, edit ? 1 : 0);
    panel->loadItem();
    Q_EMIT itemShown();
    if (kindButton && kindPosition == Texte)
        panel->focusText();
    else if (kindButton && kindPosition == Text2)
        panel->focusLine1();
}

void EditorActions::loadPanelTexts(const TranslationFile& language)
{
    // Entry and exit effect names come from the configuration file in iniPath, read with the
    // language's own ini.
    const EffectNames effects = EffectNames::load(IniFile(m_parts.iniPath), language.ini());
    m_parts.panel->setEffectNames(effects.entry, effects.exit);
    m_parts.panel->setHintText(text("Typetext"));
    m_parts.panel->setCutWarningText(text("TextCut"));
}

// The groups are re-enabled before the commit, so a full program that keeps its pending item still
// leaves its list usable.
void EditorActions::commit()
{
    ProgramStore& store = *m_parts.store;
    const ProgramKind program = store.editing;
    const bool normal = program == ProgramKind::Normal;
    setEnableof(normal);
    // A full program keeps its pending item and says nothing.
    if (!store.commitPending(program))
        return;
    button("OK")->setEnabled(false);
    // The send, second and GIF buttons are enabled for the committed program's group and disabled
    // for the other's.
    button("button16")->setEnabled(normal);
    button("button6")->setEnabled(normal);
    button("cxButton5")->setEnabled(!normal);
    button("cxButton6")->setEnabled(!normal);
    button("btnSaveGif")->setEnabled(normal);
    button("cxBtnSaveGif")->setEnabled(!normal);
    // The committed item is the last one. With three items, for example, row 2 becomes current in
    // both the store and the view.
    const int position = store.itemCount(program) - 1;
    store.currentItem = position;
    listView(program)->setCurrentIndex(listView(program)->model()->index(position, 0));
    // Brightness is optional in Parts; the form is shown only when it was given.
    if (m_parts.brightness)
        m_parts.brightness->FormShow();
}

void EditorActions::select(ProgramKind program, int position)
{
    QAbstractItemView* view = listView(program);
    view->setCurrentIndex(view->model()->index(position, 0));
}

// Both lists are checked, because a pending item may belong to the other program. OK goes off as
// soon as one is dropped.
void EditorActions::discardPending()
{
    // The pending item may be the other program's: it was the editing one.
    for (ProgramKind kind : {ProgramKind::Normal, ProgramKind::Special}) {
        if (m_parts.store->list(kind).hasPending()) {
            button("OK")->setEnabled(false);
            m_parts.store->discardPending(kind);
        }
    }
}

// Out-of-range positions are ignored. This covers the -1 a list without a current index gives
// through eventFilter. Selecting an item makes its program the edited one.
void EditorActions::selectItem(ProgramKind program, int position)
{
    ProgramStore& store = *m_parts.store;
    if (position < 0 || position >= store.itemCount(program))
        return;
    discardPending();
    store.editing = program;
    store.currentItem = position;
    select(program, position);
    // The highlight follows the selected item's kind, not the last pressed button.
    const int kind = kindPositionOf(store.table(program).slot(position).nameint);
    highlightKind(kind);
    showItem(kind, false);
}

// The row comes from the view's current index. A store refusal, for example moving the first item
// up, changes nothing. Otherwise the selection follows the moved item to position minus one or
// plus one.
void EditorActions::moveItem(ProgramKind program, bool up)
{
    ProgramStore& store = *m_parts.store;
    const int position = listView(program)->currentIndex().row();
    if (position < 0 || !store.moveItem(program, position, up))
        return;
    selectItem(program, up ? position - 1 : position + 1);
}

void EditorActions::deleteItem(ProgramKind program)
{
    ProgramStore& store = *m_parts.store;
    if (store.itemCount(program) == 0)
        return;
    // Discarded before reading the row, so the row counts only stored items.
    discardPending();
    const int position = listView(program)->currentIndex().row();
    if (position < 0 || position >= store.itemCount(program))
        return;
    store.removeItem(program, position);
    // The next item moves up into the removed row, so the same row is selected. After removing the
    // last row the previous one is selected. For example, deleting row 2 of three selects row 1,
    // and deleting the only item selects nothing.
    if (position < store.itemCount(program))
        selectItem(program, position);
    else if (position > 0)
        selectItem(program, position - 1);
}

// Always asks the DeleteALL question, unlike clearProgram. After clearing, the cleared program
// becomes the edited one and Animation is pressed, so a new first animation item is made.
void EditorActions::deleteAll(ProgramKind program)
{
    if (!ask("DeleteALL"))
        return;
    m_parts.store->clearProgram(program);
    button("OK")->setEnabled(false);
    m_parts.store->editing = program;
    pressKind(Animation);
}

// Rows outside the program are ignored, as in cancelDateWindow.
void EditorActions::editDateWindow(ProgramKind program, int position)
{
    if (position >= 0 && position < m_parts.store->itemCount(program))
        m_parts.dates->editItem(*m_parts.store, program, position);
}

void EditorActions::cancelDateWindow(ProgramKind program, int position)
{
    if (position >= 0 && position < m_parts.store->itemCount(program))
        TFDTsel::cancelItem(*m_parts.store, program, position);
}

// Once the user says not to warn again, m_warningSwitch stays false for this object's life.
void EditorActions::onCheckClicked(ProgramKind program, int row)
{
    Q_UNUSED(row)
    // The special program's items stay checked (the list refuses); the
    // normal program warns what the box means until told not to.
    if (program != ProgramKind::Normal || !m_warningSwitch)
        return;
    if (m_parts.warning->askNotAgain())
        m_warningSwitch = false;
}

// Tracks Ctrl on the normal list. The row that is current when Ctrl goes down is kept in
// m_ctrlIndex. A mouse press on a valid row of the normal viewport while Ctrl is held copies the
// kept row's date window to the pressed row. A key release with Ctrl no longer held resets the
// state.
bool EditorActions::eventFilter(QObject* watched, QEvent* event)
{
    // Only keys and presses matter here; while the window is being destroyed
    // other events still pass, when a list may be gone already.
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress)
        return QObject::eventFilter(watched, event);
    QAbstractItemView* normal = listView(ProgramKind::Normal);
    const bool inNormal = watched == normal || watched == normal->viewport();
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (inNormal) {
            // The Ctrl key's own events carry the state before them on some platforms.
            const bool press = event->type() == QEvent::KeyPress;
            // For the Ctrl key itself, a press counts as held and a release as not held, whatever
            // the modifiers say.
            const bool ctrl = key->key() == Qt::Key_Control ? press : key->modifiers().testFlag(Qt::ControlModifier);
            // Only the first press records the row, so key repeats while Ctrl is held do not move
            // the copy's source.
            if (press && ctrl && !m_ctrlPress) {
                m_ctrlIndex = normal->currentIndex().row();
                m_ctrlPress = true;
            } else if (!press && !ctrl) {
                m_ctrlPress = false;
                m_ctrlIndex = -1;
            }
        }
        // Keys move the selection: the item under it is shown, after the view moved it.
        for (ProgramKind program : {ProgramKind::Normal, ProgramKind::Special}) {
            QAbstractItemView* view = listView(program);
            if (watched == view && m_parts.store->itemCount(program) > 0) {
                // Queued, so the view handles the key first and currentIndex is already the new
                // row when selectItem runs.
                QMetaObject::invokeMethod(
                    this, [this, view, program] { selectItem(program, view->currentIndex().row()); },
                    Qt::QueuedConnection);
            }
        }
        break;
    }
    case QEvent::MouseButtonPress:
        if (inNormal && watched == normal->viewport() && m_ctrlPress && m_ctrlIndex >= 0) {
            const QModelIndex target = normal->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (target.isValid())
                m_parts.store->copyDateWindow(ProgramKind::Normal, m_ctrlIndex, target.row());
        }
        break;
    default:
        break;
    }
    // The event is always passed on, so the filter never consumes keys or presses.
    return QObject::eventFilter(watched, event);
}
