// The main window's program controls driven as a user would: START, Open
// and Guide, the lists' buttons, check boxes, the Ctrl copy of a date
// window and the preview buttons, on a real window under offscreen.

#include "DeviceList.h"
#include "Home.h"
#include "IniFile.h"
#include "ProgramFile.h"
#include "ProgramStore.h"
#include "SignChoice.h"
#include "TLedProgram.h"
#include "main/EditorActions.h"
#include "main/GifExportActions.h"
#include "main/ItemPropertyPanel.h"
#include "main/LedPreview.h"
#include "main/PreviewActions.h"
#include "main/ProgramFileDialogs.h"
#include "main/SendWizard.h"
#include "main/TfrmAskOpen.h"
#include "main/TfrmMessage.h"
#include "main/Ttpform.h"
#include "settings/TfrmNewBright.h"
#include "settings/TtimeForm.h"
#include "shell/ApplicationShell.h"
#include "signs/Tfrmdel.h"
#include "widgets/MessageBox.h"

#include "support/ShellFixture.h"
#include "support/VirtualSignProcess.h"
#include "support/WindowSteps.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// Test fixture that writes a commpath and a device list, then starts the shell and shows its main
// window. The helpers read each program's captions and labels back from the store, and drive the
// list views with real mouse clicks.
struct Fixture : ShellFixture
{
    // The default is one sign serial and no port. An empty signs list leaves the device list
    // empty, which is the case nothingStartsWithoutASign needs. An empty port makes commpath name
    // a "none" file inside the fixture's own directory.
    explicit Fixture(const QStringList& signs = {QStringLiteral("XA010-0006")}, const QString& port = {},
                     const QString& language = {})
    {
        // The language, like the ini and the devices below, is set before start(), so it is
        // already in place when the shell comes up. An empty language keeps whatever the fixture
        // has.
        if (!language.isEmpty())
            setLanguage(language);
        // A typed device: a single sign runs no discovery.
        ini().writeString(QStringLiteral("system"), QStringLiteral("commpath"),
                          port.isEmpty() ? dir.filePath(QStringLiteral("none")) : port);
        // The serials are added to the device list kept in the home's "Regedit" file before the
        // shell starts; nothing here adds them later.
        DeviceList devices(home.file(QStringLiteral("Regedit")));
        for (const QString& serial : signs)
            devices.add(serial);
        start();
        // The window is shown because many tests check isVisible(), and that is false for any
        // child of a hidden window.
        shell->mainWindow()->show();
    }

    Ttpform* main() const { return shell->mainWindow(); }
    ProgramStore& store() const { return shell->programs(); }
    EditorActions& editor() const { return shell->editor(); }
    // Finds a QPushButton under the main window by object name through control<>.
    QPushButton* button(const char* name) const { return control<QPushButton>(main(), QLatin1String(name)); }
    QListView* list(ProgramKind kind) const { return main()->programList(kind); }

    // Committed items with these labels, made as the chooser makes them.
    void addItems(ProgramKind kind, const QStringList& labels) const
    {
        // Each label becomes one committed item of the date kind, with the label as its
        // datastring, so labels() gives the input back in list order. QVERIFY inside this void
        // helper returns only from the helper. A failed create or commit is recorded, but the
        // calling test goes on running.
        for (const QString& label : labels) {
            TheAnimationItem item;
            item.nameint = KindCode::kDate;
            item.datastring = label;
            item.XBXCarray = 2;
            QVERIFY(store().createPending(kind, item, label));
            QVERIFY(store().commitPending(kind));
        }
    }
    // Builds the list model's caption for each row. A row labelled B in second place reads "2:B",
    // as listButtons checks.
    QStringList captions(ProgramKind kind) const
    {
        QStringList list;
        for (int i = 0; i < store().itemCount(kind); ++i)
            list << store().list(kind).caption(i);
        return list;
    }
    // Reads the datastring of each table slot, so moves and deletes are seen in the stored order
    // rather than in the captions.
    QStringList labels(ProgramKind kind) const
    {
        QStringList list;
        for (int i = 0; i < store().itemCount(kind); ++i)
            list << store().table(kind).slot(i).datastring;
        return list;
    }
    // The row of the view's current index, or -1 when the view has no current index.
    int selected(ProgramKind kind) const { return list(kind)->currentIndex().row(); }
    // Clicks at the centre of the row's visual rectangle inside the viewport, so the view's own
    // mouse handling does the selecting. No keyboard modifier is passed here.
    void click(ProgramKind kind, int row) const
    {
        QListView* view = list(kind);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(row, 0)).center());
    }
};

// Returns the first of the shell's windows that casts to T, or nullptr when none does.
template <typename T> T* windowOf(const ApplicationShell& shell)
{
    for (QWidget* w : shell.windows()) {
        if (auto* found = qobject_cast<T*>(w))
            return found;
    }
    return nullptr;
}

} // namespace

// Each private slot is run by QTest as one test case. A fresh Fixture is built inside each test,
// so no shell state carries from one test to the next.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Unattended mode is switched on once for the whole run. Each test then gives the answers its
    // boxes need ahead of time with setNextAnswer.
    void initTestCase() { MessageBox::setUnattended(true); }
    // Runs after every test and sets NoButton as the next answer, so an answer a test set but did
    // not use is not handed to the next test.
    void cleanup() { MessageBox::setNextAnswer(QMessageBox::NoButton); }

    void nothingStartsWithoutASign();
    void signsMenuShowsTheKnownSigns();
    void listButtons_data();
    void listButtons();
    void deletingTheLastItems();
    void deleteAllAsksFirst();
    void specialItemsStayChecked();
    void checkWarningUntilToldNotTo();
    void ctrlCopiesTheDateWindow();
    void guideAsksWhichProgram();
    void previewHidesTheEditingControls();
    void previewSavedAsGif();
    void aGifExportRunsBesideTheWindowAndCancels();
    void startMakesATextItem();
    void selectingDropsThePendingItem();
    void nothingMovesAsItemsAreShown_data();
    void nothingMovesAsItemsAreShown();
    void kindButtons_data();
    void kindButtons();
    void theLedViewShowsTheItem();
    void aFullProgramTakesNoMore();
    void buildSaveReopenAndSend();
    void closingAsksAboutUnsavedWork_data();
    void closingAsksAboutUnsavedWork();
    void fileMenuSavesAndReopens();
    void gifProposesItsNameAndFolder();
    void keysChooseTheAnimation();
};

void TestMainWindow::nothingStartsWithoutASign()
{
    // With no signs, pressing either START button (btn11, btn12) must leave all six kind buttons
    // btn1 to btn6 disabled.
    Fixture f(QStringList{});
    for (const char* start : {"btn11", "btn12"}) {
        clickButton(f.main(), start);
        for (int i = 1; i <= 6; ++i)
            QVERIFY(!f.button(qPrintable(QStringLiteral("btn%1").arg(i)))->isEnabled());
    }
    // Guide does not even ask.
    WhenShown asked(windowOf<TfrmAskOpen>(*f.shell), [] {});
    // Guide is btn13. The hook on the TfrmAskOpen window counting zero runs shows that the window
    // was never shown.
    clickButton(f.main(), "btn13");
    QCOMPARE(asked.runs(), 0);
}

void TestMainWindow::signsMenuShowsTheKnownSigns()
{
    Fixture f;
    // The Signs1 action is triggered directly instead of through its menu; the known-signs window
    // must then be visible.
    f.main()->findChild<QAction*>(QStringLiteral("Signs1"))->trigger();
    QVERIFY(f.shell->knownSignsWindow()->isVisible());
}

// Each row gives a program kind, a button name, the row clicked first, the labels expected
// afterwards and the selection expected afterwards. For example, "up" clicks row 1 (B) and presses
// BitBtn1, giving B, A, C with the selection following B to row 0. The special list uses cxButton3
// for up, cxButton2 for down and cxButton4 for delete. Moves at either end change nothing.
// Deleting the last row moves the selection to the new last row.
void TestMainWindow::listButtons_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("selectedBefore");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("selectedAfter");
    // The kind is stored as an int column and cast back to ProgramKind in listButtons.
    const int normal = int(ProgramKind::Normal);
    const int special = int(ProgramKind::Special);
    QTest::newRow("up") << normal << "BitBtn1" << 1 << QStringList{"B", "A", "C"} << 0;
    QTest::newRow("up at the top") << normal << "BitBtn1" << 0 << QStringList{"A", "B", "C"} << 0;
    QTest::newRow("down") << normal << "BitBtn2" << 1 << QStringList{"A", "C", "B"} << 2;
    QTest::newRow("down at the bottom") << normal << "BitBtn2" << 2 << QStringList{"A", "B", "C"} << 2;
    QTest::newRow("delete") << normal << "Button3" << 1 << QStringList{"A", "C"} << 1;
    QTest::newRow("delete the last") << normal << "Button3" << 2 << QStringList{"A", "B"} << 1;
    QTest::newRow("special up") << special << "cxButton3" << 2 << QStringList{"A", "C", "B"} << 1;
    QTest::newRow("special down") << special << "cxButton2" << 0 << QStringList{"B", "A", "C"} << 1;
    QTest::newRow("special delete") << special << "cxButton4" << 0 << QStringList{"B", "C"} << 0;
}

void TestMainWindow::listButtons()
{
    QFETCH(int, kind);
    QFETCH(QString, button);
    QFETCH(int, selectedBefore);
    QFETCH(QStringList, labels);
    QFETCH(int, selectedAfter);
    const ProgramKind program = ProgramKind(kind);
    Fixture f;
    f.addItems(program, {"A", "B", "C"});
    f.editor().setEnableof(program == ProgramKind::Normal);
    // The row is selected through the view, and the store's currentItem must follow it before the
    // button is pressed.
    f.click(program, selectedBefore);
    QCOMPARE(f.store().currentItem, selectedBefore);

    clickButton(f.main(), qPrintable(button));
    // For "down" from row 1, this gives A, C, B with the selection at 2, and then captions "1:A",
    // "2:C", "3:B".
    QCOMPARE(f.labels(program), labels);
    QCOMPARE(f.selected(program), selectedAfter);
    // The numbers run from the top whatever moved.
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(f.captions(program).at(i), QStringLiteral("%1:%2").arg(i + 1).arg(labels.at(i)));
}

void TestMainWindow::deletingTheLastItems()
{
    Fixture f;
    f.addItems(ProgramKind::Normal, {"A"});
    f.editor().setEnableof(true);
    // With one committed item and setEnableof(true), Area_C starts enabled. Deleting the only item
    // must disable it.
    QVERIFY(control<QWidget>(f.main(), "Area_C")->isEnabled());
    f.click(ProgramKind::Normal, 0);
    clickButton(f.main(), "Button3");
    QCOMPARE(f.store().itemCount(ProgramKind::Normal), 0);
    QVERIFY(!control<QWidget>(f.main(), "Area_C")->isEnabled());
    // Nothing left: the button does nothing.
    f.editor().deleteItem(ProgramKind::Normal);
    QCOMPARE(f.store().itemCount(ProgramKind::Normal), 0);
}

void TestMainWindow::deleteAllAsksFirst()
{
    Fixture f;
    f.addItems(ProgramKind::Normal, {"A", "B"});
    f.editor().setEnableof(true);
    // The first BitBtn3 press is answered No, so both items stay. The second is answered Yes, and
    // every item is removed.
    MessageBox::setNextAnswer(QMessageBox::No);
    clickButton(f.main(), "BitBtn3");
    QCOMPARE(f.labels(ProgramKind::Normal), QStringList({"A", "B"}));
    MessageBox::setNextAnswer(QMessageBox::Yes);
    clickButton(f.main(), "BitBtn3");
    QCOMPARE(f.store().itemCount(ProgramKind::Normal), 0);
    // After the list is emptied, either OK is disabled or a pending item exists. The test accepts
    // both outcomes.
    QVERIFY(!f.button("OK")->isEnabled() || f.store().list(ProgramKind::Normal).hasPending());
}

void TestMainWindow::specialItemsStayChecked()
{
    Fixture f;
    f.addItems(ProgramKind::Special, {"A"});
    QAbstractItemModel* model = f.list(ProgramKind::Special)->model();
    // Unchecking a special row through the model's check-state role must not take: the store still
    // reports row 0 as checked.
    model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
    QVERIFY(f.store().list(ProgramKind::Special).isChecked(0));
}

void TestMainWindow::checkWarningUntilToldNotTo()
{
    Fixture f;
    f.addItems(ProgramKind::Normal, {"A"});
    // The TfrmMessage window is looked up once. Each WhenShown below decides which of its buttons
    // answers the next time it is shown.
    auto* warning = windowOf<TfrmMessage>(*f.shell);
    QAbstractItemModel* model = f.list(ProgramKind::Normal)->model();
    const QModelIndex item = model->index(0, 0);

    // "NO": the click counts, and the warning comes again next time.
    WhenShown no(warning, [&] { clickButton(warning, "Button2"); });
    model->setData(item, Qt::Unchecked, Qt::CheckStateRole);
    QCOMPARE(no.runs(), 1);
    QVERIFY(!f.store().list(ProgramKind::Normal).isChecked(0));
    // warningSwitch() stays true after the "NO" answer, which is why the next change shows the
    // warning again.
    QVERIFY(f.editor().warningSwitch());

    WhenShown ok(warning, [&] { clickButton(warning, "Button1"); });
    model->setData(item, Qt::Checked, Qt::CheckStateRole);
    QCOMPARE(ok.runs(), 1);
    QVERIFY(f.store().list(ProgramKind::Normal).isChecked(0));
    // Answering with Button1 turns warningSwitch() off, and the check still goes through.
    QVERIFY(!f.editor().warningSwitch());

    WhenShown never(warning, [] {});
    model->setData(item, Qt::Unchecked, Qt::CheckStateRole);
    // Pending events are processed so that any deferred showing of the warning would happen before
    // runs() is read. Zero runs means the warning stayed away.
    QCoreApplication::processEvents();
    QCOMPARE(never.runs(), 0);
}

void TestMainWindow::ctrlCopiesTheDateWindow()
{
    Fixture f;
    f.addItems(ProgramKind::Normal, {"A", "B", "C"});
    f.editor().setEnableof(true);
    ProgramStore& store = f.store();
    // Item 0 gets date-window flag 1 and shown dates "01/03" to "05/03". Its caption is set by
    // hand to the form that such a window shows, "1/3 To 5/3  1:A".
    store.dateWindows().setFlag(0, 1);
    store.dateWindows().setShownDates(0, QStringLiteral("01/03"), QStringLiteral("05/03"));
    store.list(ProgramKind::Normal).setCaption(0, QStringLiteral("1/3 To 5/3  1:A"));

    QListView* view = f.list(ProgramKind::Normal);
    f.click(ProgramKind::Normal, 0);
    // Ctrl is pressed on the view between the two clicks, while click() itself passes no modifier.
    // The copy onto row 2 therefore depends on the key state this press leaves. The release clears
    // it before the plain click on row 1.
    QTest::keyPress(view, Qt::Key_Control, Qt::ControlModifier);
    f.click(ProgramKind::Normal, 2);
    QTest::keyRelease(view, Qt::Key_Control, Qt::NoModifier);
    // The copied caption keeps row 2's own number and label, "3:C", behind the copied date prefix.
    // The flag and dates must equal row 0's.
    QCOMPARE(store.list(ProgramKind::Normal).caption(2), QStringLiteral("1/3 To 5/3  3:C"));
    QCOMPARE(store.dateWindows().flag(2), quint8(1));
    QCOMPARE(store.dateWindows().dates(2), store.dateWindows().dates(0));
    // Without Ctrl a click copies nothing.
    f.click(ProgramKind::Normal, 1);
    QCOMPARE(store.list(ProgramKind::Normal).caption(1), QStringLiteral("2:B"));
}

void TestMainWindow::guideAsksWhichProgram()
{
    Fixture f;
    auto* guide = windowOf<TfrmAskOpen>(*f.shell);
    QString folder;
    // The chooser records the folder it was asked for and returns an empty path, which acts as a
    // cancelled file dialog.
    f.shell->programFiles().setChooser([&](QWidget*, const QString& in, bool) {
        folder = in;
        return QString();
    });
    f.addItems(ProgramKind::Normal, {"A", "B"});
    f.addItems(ProgramKind::Special, {"G"});
    f.editor().setEnableof(true);
    QWidget* areaC = control<QWidget>(f.main(), "Area_C");
    // QCOMPARE and QVERIFY inside this lambda return only from the lambda, so a failure is
    // recorded where it occurs and the test carries on. The lambda checks that the editing
    // program, both item counts and the normal list's enabled state are as they were set up.
    auto unchanged = [&] {
        QCOMPARE(f.store().editing, ProgramKind::Normal);
        QCOMPARE(f.store().itemCount(ProgramKind::Normal), 2);
        QCOMPARE(f.store().itemCount(ProgramKind::Special), 1);
        QVERIFY(f.list(ProgramKind::Normal)->isEnabledTo(areaC));
    };

    // Closed by its close box: nothing is asked further and nothing changes.
    WhenShown closed(guide, [&] { guide->close(); });
    // Closing the guide through its close box must not reach the file chooser, so the recorded
    // folder stays empty.
    clickButton(f.main(), "btn13");
    QCOMPARE(closed.runs(), 1);
    QVERIFY(folder.isEmpty());
    unchanged();

    // Each program is offered from its folder, once its unsaved work is
    // answered for; a cancelled file dialog changes nothing all the same.
    WhenShown special(guide, [&] { clickButton(guide, "Button2"); });
    // Discard answers the unsaved-work question that comes before the file dialog. Button2 picks
    // the special program, whose folder must end in Data2/XC.
    MessageBox::setNextAnswer(QMessageBox::Discard);
    clickButton(f.main(), "btn13");
    QVERIFY2(folder.endsWith(QStringLiteral("Data2/XC")), qPrintable(folder));
    unchanged();
    WhenShown normal(guide, [&] { clickButton(guide, "Button1"); });
    // Button1 picks the normal program, offered from a folder ending in Data1/XC. The chooser
    // again returns nothing, so the counts must stay unchanged.
    MessageBox::setNextAnswer(QMessageBox::Discard);
    clickButton(f.main(), "btn13");
    QVERIFY2(folder.endsWith(QStringLiteral("Data1/XC")), qPrintable(folder));
    unchanged();
}

void TestMainWindow::previewHidesTheEditingControls()
{
    Fixture f;
    f.addItems(ProgramKind::Normal, {"A", "B"});
    f.editor().setEnableof(true);
    // Counts previewToggled emissions. Both the start and the stop click below must emit it once
    // each, for two in total.
    QSignalSpy toggled(&f.shell->preview(), &PreviewActions::previewToggled);
    QPushButton* preview = f.button("button16");
    clickButton(f.main(), "button16");
    QVERIFY(preview->isVisible());
    // Starting the preview must hide the editing area, START, the special list, SEND and
    // cxButton6, and the button's text must change to the shared StopPreview text.
    for (const char* name : {"Area_B", "btn11", "listview2", "button6", "cxButton6"})
        QVERIFY2(!control<QWidget>(f.main(), QLatin1String(name))->isVisible(), name);
    QCOMPARE(preview->text(), f.shell->sharedTexts().text(QStringLiteral("StopPreview")));
    QCOMPARE(f.store().currentItem, 0);
    // The pause timer runs; each item gives way to the next, the last to the first.
    auto* pauseTimer = f.shell->findChild<QTimer*>(QStringLiteral("tmrPreView"));
    QVERIFY(pauseTimer && pauseTimer->isActive());
    // Emitting nextItemWanted takes the place of the preview asking for its next item. With two
    // items, the current item steps 0 to 1, wraps to 0, then goes to 1 again, and the normal
    // list's selection follows each step.
    auto* led = f.shell->findChild<LedPreview*>();
    for (const int expected : {1, 0, 1}) {
        Q_EMIT led->nextItemWanted();
        QCOMPARE(f.store().currentItem, expected);
        QCOMPARE(f.list(ProgramKind::Normal)->currentIndex().row(), expected);
    }

    // Stopping must halt tmrPreView, go back to item 0, show the hidden controls again and restore
    // the StartPreview text.
    clickButton(f.main(), "button16");
    QVERIFY(!pauseTimer->isActive());
    QCOMPARE(f.store().currentItem, 0);
    for (const char* name : {"Area_B", "btn11", "listview2", "button6", "cxButton6"})
        QVERIFY2(control<QWidget>(f.main(), QLatin1String(name))->isVisible(), name);
    QCOMPARE(preview->text(), f.shell->sharedTexts().text(QStringLiteral("StartPreview")));
    QCOMPARE(toggled.count(), 2);
}

void TestMainWindow::previewSavedAsGif()
{
    Fixture f;
    f.addItems(ProgramKind::Normal, {"A", "B"});
    f.editor().setEnableof(true);
    QTemporaryDir out;
    QString chosen;
    f.shell->gifExport().setGifFileChooser([&](QWidget*, const QString&) { return chosen; });
    // Sets the chooser's answer, where an empty name means cancel, then triggers the action. It
    // waits for the export to end, within qWaitFor's default five seconds and with its result not
    // checked. It returns the frame count read back from the file.
    auto save = [&](const char* action, const QString& file) {
        chosen = file.isEmpty() ? QString() : out.filePath(file);
        f.main()->findChild<QAction*>(QLatin1String(action))->trigger();
        QTest::qWaitFor([&] { return !f.shell->gifExport().isRunning(); });
        return QImageReader(out.filePath(file), "gif").imageCount();
    };
    // One item gives at least one frame. The program with two items must give at least two.
    QVERIFY(save("btnSaveGifItem", "item.gif") >= 1);
    QVERIFY(save("btnSaveGifProgram", "pass.gif") >= 2);
    // Cancelled: nothing written; a folder that is not there: said, nothing written.
    QVERIFY(save("btnSaveGifProgram", QString()) <= 0);
    QVERIFY(save("btnSaveGifProgram", "missing/pass.gif") <= 0);
    // The message for a missing folder must name it. The folder must end up holding only item.gif
    // and pass.gif, two entries.
    QVERIFY2(MessageBox::lastText().contains("missing"), qPrintable(MessageBox::lastText()));
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 2);
}

// A long program's GIF records for tens of seconds: the window goes on
// meanwhile, and Cancel ends the recording at once, with no file left.
void TestMainWindow::aGifExportRunsBesideTheWindowAndCancels()
{
    Fixture f;
    // Forty identical clock items are committed, so that recording the whole program takes long
    // enough to cancel partway through.
    for (int i = 0; i < 40; ++i) {
        TheAnimationItem clock;
        clock.nameint = KindCode::kClock;
        clock.inmodeint = clock.outmodeint = 3;
        clock.inspeed = 1;
        clock.stoptime = 9;
        clock.showlab = clock.showlab_1 = 48;
        clock.fontsize = 12;
        clock.XBXCarray = 2;
        QVERIFY(f.store().createPending(ProgramKind::Normal, clock, QStringLiteral("Clock")));
        QVERIFY(f.store().commitPending(ProgramKind::Normal));
    }
    f.editor().setEnableof(true);
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("long.gif"));
    f.shell->gifExport().setGifFileChooser([&](QWidget*, const QString&) { return path; });
    const QString before = MessageBox::lastText();
    // The trigger must return while the export is still running. Meanwhile the other GIF action of
    // the normal program stays disabled.
    f.main()->gifAction(ProgramKind::Normal, true)->trigger();
    // Back at once, the export under way: a second one cannot start meanwhile.
    QVERIFY(f.shell->gifExport().isRunning());
    QVERIFY(!f.main()->gifAction(ProgramKind::Normal, false)->isEnabled());
    auto* progress = f.main()->findChild<QProgressDialog*>(QStringLiteral("gifProgress"));
    QVERIFY(progress && progress->isVisible());
    // Waits 300 ms so the recording is under way before Cancel is pressed.
    QTest::qWait(300);
    QElapsedTimer cancelled;
    cancelled.start();
    // The first QPushButton found in the progress dialog is clicked as its Cancel button.
    QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
    // The export must stop within five seconds of Cancel. The elapsed time is only logged.
    QTRY_VERIFY_WITH_TIMEOUT(!f.shell->gifExport().isRunning(), 5000);
    qInfo() << "the export ended" << cancelled.elapsed() << "ms after Cancel";
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(QDir(out.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    // The last message text being unchanged shows that no box was shown on cancel. The action must
    // be enabled again afterwards.
    QCOMPARE(MessageBox::lastText(), before);
    QVERIFY(f.main()->gifAction(ProgramKind::Normal, false)->isEnabled());
}

void TestMainWindow::startMakesATextItem()
{
    Fixture f;
    // START alone must leave a pending text item captioned "1:Texte.0", backed by a Texte.0_0.bmp
    // in the home folder, with OK enabled.
    clickButton(f.main(), "btn11");
    const ProgramStore& store = f.store();
    QVERIFY(store.list(ProgramKind::Normal).hasPending());
    QCOMPARE(store.list(ProgramKind::Normal).caption(0), QStringLiteral("1:Texte.0"));
    QCOMPARE(QFileInfo(store.table(ProgramKind::Normal).slot(0).dirstr).fileName(), QStringLiteral("Texte.0_0.bmp"));
    QVERIFY(QFileInfo::exists(f.home.file(QStringLiteral("Texte.0_0.bmp"))));
    QVERIFY(f.button("OK")->isEnabled());
    // Page 4 is the text page, the same page kindButtons expects for btn5. The panel is not in
    // edit mode, and btn5 is highlighted.
    QCOMPARE(f.main()->propertyPanel()->page(), 4);
    QVERIFY(!f.main()->propertyPanel()->editMode());
    QVERIFY(f.button("btn5")->property("highlighted").toBool());
}

void TestMainWindow::selectingDropsThePendingItem()
{
    Fixture f;
    f.addItems(ProgramKind::Special, {"S"});
    clickButton(f.main(), "btn11"); // a pending text item in the normal program
    QVERIFY(f.store().list(ProgramKind::Normal).hasPending());
    // Clicking the special row with a text item pending in the normal program must drop that item.
    // The normal count falls back to 0, OK is disabled, and editing switches to the special
    // program.
    f.editor().setEnableALL(true);
    f.click(ProgramKind::Special, 0);
    QVERIFY(!f.store().list(ProgramKind::Normal).hasPending());
    QCOMPARE(f.store().itemCount(ProgramKind::Normal), 0);
    QVERIFY(!f.button("OK")->isEnabled());
    QCOMPARE(f.store().editing, ProgramKind::Special);
    QCOMPARE(f.main()->propertyPanel()->page(), 2); // the date item's page
}

void TestMainWindow::nothingMovesAsItemsAreShown_data()
{
    QTest::addColumn<QString>("language");
    // The window layout is checked in Dutch and in Italian.
    QTest::newRow("Dutch") << "NEDERLANDS";
    QTest::newRow("Italian") << "ITALIANO";
}

// Showing an item of another kind made the window grow under the pointer (the
// next click once landed on SEND), and the Text panel pushed OK off a
// 1366 x 768 screen, whose taskbar leaves 728.
void TestMainWindow::nothingMovesAsItemsAreShown()
{
    QFETCH(QString, language);
    Fixture f({QStringLiteral("XA010-0006")}, {}, language);
    QWidget* send = f.button("button6");
    QWidget* ok = f.button("OK");
    // The screen's usable height is fixed here. The frame geometry, moved to the origin, must fit
    // inside it before anything is clicked.
    const QRect screen(0, 0, 1366, 728);
    const QSize size = f.main()->size();
    QVERIFY2(screen.contains(f.main()->frameGeometry().translated(-f.main()->frameGeometry().topLeft())),
             qPrintable(QStringLiteral("%1 x %2").arg(f.main()->width()).arg(f.main()->height())));
    // SEND's position in window coordinates is recorded once, and every later step compares
    // against it.
    const QPoint sendAt = send->mapTo(f.main(), QPoint());
    // After each step the window must keep its starting size and SEND must keep its place. The
    // bottom edge of OK, in window coordinates, must stay within the screen's height.
    auto unmoved = [&](const char* step) {
        QVERIFY2(f.main()->size() == size, qPrintable(QStringLiteral("%1: %2 x %3, was %4 x %5")
                                                          .arg(QLatin1String(step))
                                                          .arg(f.main()->width())
                                                          .arg(f.main()->height())
                                                          .arg(size.width())
                                                          .arg(size.height())));
        QVERIFY2(send->mapTo(f.main(), QPoint()) == sendAt, step);
        // OK stays on the screen, whatever the panel shows.
        QVERIFY2(ok->mapTo(f.main(), QPoint(0, ok->height())).y() <= screen.height(), step);
    };
    clickButton(f.main(), "btn11");
    // From START's pending text item, each kind button in turn is pressed and then committed with
    // OK, with checks after both clicks.
    for (const char* kind : {"btn1", "btn2", "btn3", "btn4", "btn5", "btn6"}) {
        clickButton(f.main(), kind);
        unmoved(kind);
        clickButton(f.main(), "OK");
        unmoved(kind);
    }
    f.editor().setEnableALL(true);
    // Each committed row is then selected in turn, so every kind's panel is shown once more
    // through selection rather than creation.
    for (int row = 0; row < f.store().itemCount(ProgramKind::Normal); ++row) {
        f.click(ProgramKind::Normal, row);
        unmoved(qPrintable(QStringLiteral("row %1").arg(row)));
    }
}

// Columns: the kind button, the nameint the pending item must carry, and the property panel page.
// The animation row expects nameint 1; the others expect their KindCode. Pages run 0 to 5 in
// button order.
void TestMainWindow::kindButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("nameint");
    QTest::addColumn<int>("page");
    QTest::newRow("animation") << "btn1" << 1 << 0;
    QTest::newRow("clock") << "btn2" << int(KindCode::kClock) << 1;
    QTest::newRow("date") << "btn3" << int(KindCode::kDate) << 2;
    QTest::newRow("temperature") << "btn4" << int(KindCode::kTemperature) << 3;
    QTest::newRow("text") << "btn5" << int(KindCode::kText) << 4;
    QTest::newRow("text2") << "btn6" << int(KindCode::kText2) << 5;
}

void TestMainWindow::kindButtons()
{
    QFETCH(QString, button);
    QFETCH(int, nameint);
    QFETCH(int, page);
    Fixture f;
    // START comes first, so the kind button changes an existing pending item instead of starting
    // from an empty list.
    clickButton(f.main(), "btn11");
    // Twice: one pending item, of the kind pressed last.
    clickButton(f.main(), qPrintable(button));
    clickButton(f.main(), qPrintable(button));
    const ProgramListModel& list = f.store().list(ProgramKind::Normal);
    QCOMPARE(list.rowCount(), 1);
    QVERIFY(list.hasPending());
    const TheAnimationItem& item = f.store().table(ProgramKind::Normal).slot(0);
    QCOMPARE(int(item.nameint), nameint);
    QCOMPARE(f.main()->propertyPanel()->page(), page);
    QVERIFY(f.button(qPrintable(button))->property("highlighted").toBool());
    // The date item's default fields are checked only in the date row. The values are the ones the
    // button is expected to set.
    if (nameint == KindCode::kDate) {
        QCOMPARE(int(item.inmodeint), 3);
        QCOMPARE(int(item.outmodeint), 0);
        QCOMPARE(int(item.outspeed), 1);
        QCOMPARE(int(item.showlab), 49);
        QCOMPARE(int(item.showlab_1), 48);
        QCOMPARE(item.fontsize, 12);
        QCOMPARE(item.fontbold & 16, 16); // inversion on
    }

    // OK commits the item. The pending mark goes, OK is disabled, Area_C is enabled, and row 0 is
    // selected.
    clickButton(f.main(), "OK");
    QCOMPARE(f.store().itemCount(ProgramKind::Normal), 1);
    QVERIFY(!list.hasPending());
    QVERIFY(!f.button("OK")->isEnabled());
    QVERIFY(control<QWidget>(f.main(), "Area_C")->isEnabled());
    QCOMPARE(f.selected(ProgramKind::Normal), 0);
}

void TestMainWindow::theLedViewShowsTheItem()
{
    Fixture f;
    clickButton(f.main(), "btn11");
    QLabel* led = control<QLabel>(f.main(), "Image11");
    QLabel* gif = control<QLabel>(f.main(), "imgGif");
    // A clock: the LED view, lime dots once its timer has ticked.
    clickButton(f.main(), "btn2");
    QVERIFY(led->isVisible());
    QVERIFY(!gif->isVisible());
    // QTRY_VERIFY re-evaluates its whole expression on each try, so the lambda is built and called
    // again until pure green (0, 255, 0) appears. It searches rows 64 to 127 across the full
    // width, or gives up at the macro's timeout.
    QTRY_VERIFY([&] {
        const QImage image = led->pixmap().toImage();
        for (int y = 64; y < 128; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) == qRgb(0, 255, 0))
                    return true;
            }
        }
        return false;
    }());
    // An animation plays its file's frames on the dots, arms included.
    clickButton(f.main(), "btn1");
    QVERIFY(led->isVisible());
    QVERIFY(!gif->isVisible());
    // An animation must run tmrAnimation, and its green dots are looked for in rows 0 to 63 and
    // columns 64 to 127.
    auto* animationTimer = f.shell->findChild<QTimer*>(QStringLiteral("tmrAnimation"));
    QVERIFY(animationTimer && animationTimer->isActive());
    QTRY_VERIFY([&] {
        const QImage image = led->pixmap().toImage();
        for (int y = 0; y < 64; ++y) {
            for (int x = 64; x < 128; ++x) {
                if (image.pixel(x, y) == qRgb(0, 255, 0))
                    return true;
            }
        }
        return false;
    }());
}

void TestMainWindow::aFullProgramTakesNoMore()
{
    Fixture f;
    QStringList labels;
    // kNormalLimit items fill the normal program to its limit.
    for (int i = 0; i < ProgramStore::kNormalLimit; ++i)
        labels << QStringLiteral("D%1").arg(i);
    f.addItems(ProgramKind::Normal, labels);
    // START on a program of the same class: not saved, not deleted; no room for its text item.
    MessageBox::setNextAnswer(QMessageBox::No);
    MessageBox::setNextAnswer(QMessageBox::No);
    clickButton(f.main(), "btn11");
    QCOMPARE(f.store().itemCount(ProgramKind::Normal), ProgramStore::kNormalLimit);
    QVERIFY(!f.store().list(ProgramKind::Normal).hasPending());
    // With no room left, neither START nor the date button may create a pending item, and OK stays
    // disabled.
    clickButton(f.main(), "btn3");
    QVERIFY(!f.store().list(ProgramKind::Normal).hasPending());
    QVERIFY(!f.button("OK")->isEnabled());
    // Committing with nothing pending must leave the labels exactly as added, in the same order.
    f.editor().commit();
    QCOMPARE(f.labels(ProgramKind::Normal), labels);
}

void TestMainWindow::buildSaveReopenAndSend()
{
    const QString serial = QStringLiteral("XA010-0006");
    // A virtual sign process answers for the serial. Its link becomes the fixture's port, so
    // commpath points at it.
    VirtualSignProcess sign({serial});
    QVERIFY(sign.ready());
    Fixture f({serial}, sign.link);

    // A text, an animation, a clock and a date, each made by its button and committed.
    clickButton(f.main(), "btn11");
    // "Hi" is typed into Memo2 before OK, and slot 0's datastring must hold it.
    QTest::keyClicks(control<QTextEdit>(f.main(), "Memo2"), QStringLiteral("Hi"));
    clickButton(f.main(), "OK");
    for (const char* kind : {"btn1", "btn2", "btn3"}) {
        clickButton(f.main(), kind);
        clickButton(f.main(), "OK");
    }
    const QStringList captions = f.captions(ProgramKind::Normal);
    QCOMPARE(captions.size(), 4);
    QCOMPARE(captions.first(), QStringLiteral("1:Texte.0"));
    QCOMPARE(f.store().table(ProgramKind::Normal).slot(0).datastring, QStringLiteral("Hi"));

    // Saved, cleared and opened again: the same program.
    const QString saved = f.dir.filePath(QStringLiteral("four.db"));
    QString chosen = saved;
    // The chooser returns four.db both for the save and for the reopen from Data1/XC. The reopened
    // captions and text must match what was built.
    f.shell->programFiles().setChooser([&](QWidget*, const QString&, bool) { return chosen; });
    QVERIFY(f.shell->programFiles().SaveNewDATA(f.shell->programFiles().folderOfEditing()));
    // DelFive(true) empties the normal program, so the reopen starts from zero items.
    f.editor().DelFive(true);
    QCOMPARE(f.store().itemCount(ProgramKind::Normal), 0);
    QVERIFY(f.shell->programFiles().OpenNewDATA(QStringLiteral("Data1/XC")));
    QCOMPARE(f.captions(ProgramKind::Normal), captions);
    QCOMPARE(f.store().table(ProgramKind::Normal).slot(0).datastring, QStringLiteral("Hi"));

    // Sent through the wizard: every item reaches the sign.
    WhenShown brightness(f.shell->brightnessWindow(), [&] { clickButton(f.shell->brightnessWindow(), "Button1"); });
    WhenShown hours(f.shell->workingHoursWindow(), [&] { clickButton(f.shell->workingHoursWindow(), "Button9"); });
    // The three answers are consumed in this order by the questions the send asks.
    MessageBox::setNextAnswer(QMessageBox::No);  // save
    MessageBox::setNextAnswer(QMessageBox::Yes); // send
    MessageBox::setNextAnswer(QMessageBox::No);  // random
    QSignalSpy finished(&f.shell->sendWizard(), &SendWizard::sendFinished);
    f.editor().setEnableof(true);
    clickButton(f.main(), "button6");
    // After waitForFinished, exactly one sendFinished must have come, with a true first argument.
    // Otherwise the report's summary is shown.
    f.shell->sendWizard().waitForFinished();
    QCOMPARE(finished.count(), 1);
    QVERIFY2(finished.first().first().toBool(), qPrintable(f.shell->sendWizard().lastReport().summary()));
    QTRY_VERIFY(sign.settle() > 0);
    QStringList items;
    for (const QJsonObject& record : sign.records()) {
        const QString command = record.value(QStringLiteral("command")).toString();
        // Commands are compared as strings, so "04" passes because '0' sorts before 'A', while any
        // command from "A0" upward is left out. Exactly one record per item, "01" to "04", must
        // arrive in that order.
        if (record.value(QStringLiteral("serial")).toString() == serial && command < QLatin1String("A0"))
            items << command;
    }
    QCOMPARE(items, QStringList({"01", "02", "03", "04"}));
    // The first item is shown again after the send.
    QCOMPARE(f.store().currentItem, 0);
}

void TestMainWindow::closingAsksAboutUnsavedWork_data()
{
    // An empty "before" means the program was never saved. "unchanged" means it was saved and
    // nothing changed afterwards.
    QTest::addColumn<QString>("before"); // "saved": the program was saved to a file, then changed
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("chosen"); // the file the save dialog gives; empty: cancelled
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("rowsWritten"); // in the program's file; -1: no file
    QTest::newRow("cancel keeps the editor") << "" << int(QMessageBox::Cancel) << "" << false << -1;
    QTest::newRow("discard closes") << "" << int(QMessageBox::Discard) << "x.db" << true << -1;
    QTest::newRow("save asks for a file") << "" << int(QMessageBox::Save) << "x.db" << true << 1;
    QTest::newRow("save dialog cancelled") << "" << int(QMessageBox::Save) << "" << false << -1;
    // With a file of its own, Save writes there without asking: the saved S plus the added T make
    // 2 rows.
    QTest::newRow("save into its own file") << "saved" << int(QMessageBox::Save) << "" << true << 2;
    QTest::newRow("nothing to save") << "unchanged" << int(QMessageBox::Cancel) << "" << true << 1;
}

void TestMainWindow::closingAsksAboutUnsavedWork()
{
    QFETCH(QString, before);
    QFETCH(int, answer);
    QFETCH(QString, chosen);
    QFETCH(bool, closed);
    QFETCH(int, rowsWritten);
    Fixture f;
    // An item of the on-duty program, the one whose loss was reported.
    f.addItems(ProgramKind::Special, {"S"});
    ProgramFileDialogs& files = f.shell->programFiles();
    const QString own = f.dir.filePath(QStringLiteral("own.db"));
    QStringList asked;
    // The chooser records each folder asked for. Before any save it returns the row's chosen file
    // in the fixture's directory, or nothing. Once a file exists it returns own.db.
    files.setChooser([&](QWidget*, const QString& folder, bool) {
        asked << folder;
        return before.isEmpty() ? (chosen.isEmpty() ? QString() : f.dir.filePath(chosen)) : own;
    });
    // The special program is saved to own.db first. The recorded folders are then cleared, so only
    // requests made by the close are counted.
    if (!before.isEmpty()) {
        f.store().editing = ProgramKind::Special;
        QVERIFY(files.SaveNewDATA(files.folderOfEditing()));
        asked.clear();
        if (before == QLatin1String("saved"))
            f.addItems(ProgramKind::Special, {"T"});
    }

    // The close question is the AskSaveClose text with the special program's ProgramCName filled
    // in.
    const QString question = f.shell->sharedTexts()
                                 .text(QStringLiteral("AskSaveClose"))
                                 .arg(f.shell->sharedTexts().text(QStringLiteral("ProgramCName")));
    // A box of its own first, so that the last text tells whether the close asked.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    MessageBox::information(f.main(), QString(), QStringLiteral("before closing"));
    MessageBox::setNextAnswer(QMessageBox::StandardButton(answer));
    // close() returns whether the window closed. Cancel, or a cancelled save dialog, must keep it
    // open and visible.
    QCOMPARE(f.main()->close(), closed);
    QCOMPARE(f.main()->isVisible(), !closed);
    // The close must ask in every row except "unchanged", where the last text is still the earlier
    // box's.
    QCOMPARE(MessageBox::lastText() == question, before != QLatin1String("unchanged"));
    // The answer is reset so an unused one cannot answer a later box.
    MessageBox::setNextAnswer(QMessageBox::NoButton);
    // Closing never changes the items: 2 after "saved", 1 otherwise.
    QCOMPARE(f.store().itemCount(ProgramKind::Special), before == QLatin1String("saved") ? 2 : 1);

    // A program without a file is asked for one, in its own folder.
    QCOMPARE(asked.size(), before.isEmpty() && answer == QMessageBox::Save ? 1 : 0);
    if (!asked.isEmpty())
        QVERIFY2(asked.first().endsWith(QStringLiteral("Data2/XC")), qPrintable(asked.first()));
    // The file checked is x.db when there was no earlier save, otherwise own.db. For "discard
    // closes", the chooser is never called, so x.db is never written and the count is -1.
    const QString written = before.isEmpty() ? f.dir.filePath(QStringLiteral("x.db")) : own;
    QString error;
    const auto rows = ProgramFile::read(written, &error);
    QCOMPARE(rows ? int(rows->size()) : -1, rowsWritten);
}

void TestMainWindow::fileMenuSavesAndReopens()
{
    Fixture f;
    // The window is made active and waited for, because Ctrl+S below is sent as a key event to the
    // window and a window shortcut only fires in the active window.
    f.main()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.main()));
    ProgramFileDialogs& files = f.shell->programFiles();
    int asked = 0;
    QString chosen;
    files.setChooser([&](QWidget*, const QString&, bool) {
        ++asked;
        return chosen.isEmpty() ? QString() : f.dir.filePath(chosen);
    });
    // titleFiles keeps the title up to the first " - ". rowsIn gives the number of rows
    // ProgramFile::read finds in a file of the fixture's directory, or -1 when nothing is read.
    const auto titleFiles = [&] { return f.main()->windowTitle().section(QStringLiteral(" - "), 0, 0); };
    const auto rowsIn = [&](const char* file) {
        QString error;
        const auto rows = ProgramFile::read(f.dir.filePath(QLatin1String(file)), &error);
        return rows ? int(rows->size()) : -1;
    };
    // The lists carry the programs' names.
    for (ProgramKind kind : {ProgramKind::Normal, ProgramKind::Special}) {
        const QString key =
            kind == ProgramKind::Normal ? QStringLiteral("ProgramName") : QStringLiteral("ProgramCName");
        auto* label = control<QLabel>(
            f.main(), QLatin1String(kind == ProgramKind::Normal ? "lblProgramName" : "lblProgramCName"));
        QCOMPARE(label->text(), f.shell->sharedTexts().text(key));
        QCOMPARE(label->buddy(), f.list(kind));
    }

    f.store().editing = ProgramKind::Normal;
    f.addItems(ProgramKind::Normal, {"A", "B"});
    // Before any file exists, the title shows the program's name with a '*' for unsaved changes.
    QCOMPARE(titleFiles(), f.main()->programName(ProgramKind::Normal) + QLatin1Char('*'));
    // Ctrl+S asks for a file the first time only.
    chosen = QStringLiteral("shop.db");
    QTest::keyClick(f.main(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(asked, 1);
    QCOMPARE(rowsIn("shop.db"), 2);
    QCOMPARE(titleFiles(), QStringLiteral("shop.db"));
    f.addItems(ProgramKind::Normal, {"C"});
    QCOMPARE(titleFiles(), QStringLiteral("shop.db*"));
    // The second Ctrl+S writes into shop.db without asking, so asked stays 1 while the file grows
    // to 3 rows.
    QTest::keyClick(f.main(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(asked, 1);
    QCOMPARE(rowsIn("shop.db"), 3);
    QCOMPARE(titleFiles(), QStringLiteral("shop.db"));

    // Save as: a new name, which Save then keeps.
    chosen = QStringLiteral("other.db");
    // Save As asks for other.db (asked becomes 2). The following Save writes the 4 rows there,
    // while shop.db keeps its 3.
    control<QAction>(f.main(), "SaveAs1")->trigger();
    f.addItems(ProgramKind::Normal, {"D"});
    control<QAction>(f.main(), "Save1")->trigger();
    QCOMPARE(asked, 2);
    QCOMPARE(rowsIn("other.db"), 4);
    QCOMPARE(rowsIn("shop.db"), 3);
    QCOMPARE(titleFiles(), QStringLiteral("other.db"));

    // The recent files, newest first, reopen theirs.
    auto* recent = control<QMenu>(f.main(), "Recent1");
    // Emitting File1's aboutToShow takes the place of opening the menu, before Recent1's entries
    // are read. Each entry's data holds a path, and only its file name is compared.
    const auto recentFiles = [&] {
        Q_EMIT control<QMenu>(f.main(), "File1")->aboutToShow();
        QStringList list;
        for (QAction* entry : recent->actions())
            list << QFileInfo(entry->data().toString()).fileName();
        return list;
    };
    QCOMPARE(recentFiles(), QStringList({"other.db", "shop.db"}));
    // Entry 1 is shop.db. Reopening it brings back A, B, C and moves it to the front of the list.
    recent->actions().at(1)->trigger();
    QCOMPARE(f.labels(ProgramKind::Normal), QStringList({"A", "B", "C"}));
    QCOMPARE(titleFiles(), QStringLiteral("shop.db"));
    QCOMPARE(recentFiles(), QStringList({"shop.db", "other.db"}));

    // Unsaved work is asked about first: cancelled, the program stays.
    f.addItems(ProgramKind::Normal, {"E"});
    MessageBox::setNextAnswer(QMessageBox::Cancel);
    recent->actions().at(1)->trigger();
    QCOMPARE(MessageBox::lastText(), f.shell->sharedTexts().text(QStringLiteral("AskSavetext")));
    QCOMPARE(f.labels(ProgramKind::Normal), QStringList({"A", "B", "C", "E"}));
    // Discard drops E, and Open1 with other.db loads its four rows.
    MessageBox::setNextAnswer(QMessageBox::Discard);
    chosen = QStringLiteral("other.db");
    control<QAction>(f.main(), "Open1")->trigger();
    QCOMPARE(f.labels(ProgramKind::Normal), QStringList({"A", "B", "C", "D"}));
    QCOMPARE(titleFiles(), QStringLiteral("other.db"));

    // A file gone from the disk leaves the list.
    QVERIFY(QFile::remove(f.dir.filePath(QStringLiteral("shop.db"))));
    QCOMPARE(recentFiles(), QStringList({"other.db"}));
}

void TestMainWindow::gifProposesItsNameAndFolder()
{
    Fixture f;
    f.addItems(ProgramKind::Normal, {"A"});
    f.addItems(ProgramKind::Special, {"S"});
    // The normal program is saved as shop.db, so the first GIF proposal is shop.gif beside it in
    // the fixture's directory.
    f.shell->programFiles().setChooser([&](QWidget*, const QString&, bool) { return f.dir.filePath("shop.db"); });
    QVERIFY(f.shell->programFiles().saveProgram(ProgramKind::Normal));
    QTemporaryDir out;
    QStringList proposed;
    QString chosen;
    f.shell->gifExport().setGifFileChooser([&](QWidget*, const QString& proposal) {
        proposed << proposal;
        return chosen;
    });
    // The first: beside the program's file, under its name; where it went is said.
    chosen = out.filePath(QStringLiteral("first.gif"));
    f.main()->gifAction(ProgramKind::Normal, false)->trigger();
    QTRY_VERIFY(!f.shell->gifExport().isRunning());
    QCOMPARE(proposed.last(), f.dir.filePath(QStringLiteral("shop.gif")));
    // The message must be the GifSaved text, with the chosen path written in native separators.
    QCOMPARE(MessageBox::lastText(),
             f.shell->sharedTexts().text(QStringLiteral("GifSaved")).arg(QDir::toNativeSeparators(chosen)));
    // Then in the folder last used; a program without a file by its name.
    f.main()->gifAction(ProgramKind::Normal, true)->trigger();
    QTRY_VERIFY(!f.shell->gifExport().isRunning());
    QCOMPARE(proposed.last(), out.filePath(QStringLiteral("shop.gif")));
    // The chooser now returns nothing. The special program has no file, so its proposal is its
    // program name plus ".gif" in the out folder. The proposal is recorded during the trigger
    // itself, and the check follows at once.
    chosen.clear();
    f.main()->gifAction(ProgramKind::Special, false)->trigger();
    QCOMPARE(proposed.last(), out.filePath(f.main()->programName(ProgramKind::Special) + QStringLiteral(".gif")));
}

void TestMainWindow::keysChooseTheAnimation()
{
    Fixture f;
    clickButton(f.main(), "btn11");
    clickButton(f.main(), "btn1");
    auto* animations = control<QListWidget>(f.main(), "lst1");
    // lst1 must hold at least three animations for the two Down presses to land on row 2.
    QVERIFY(animations->count() >= 3);
    // A click first, then the keys: ADD takes the entry the keys chose.
    QTest::mouseClick(animations->viewport(), Qt::LeftButton, {},
                      animations->visualItemRect(animations->item(0)).center());
    QTest::keyClick(animations, Qt::Key_Down);
    QTest::keyClick(animations, Qt::Key_Down);
    QCOMPARE(animations->currentRow(), 2);
    clickButton(f.main(), "OK");
    QCOMPARE(f.store().itemCount(ProgramKind::Normal), 1);
    // An animation's kind code is its position in the list, from 1.
    QCOMPARE(int(f.store().table(ProgramKind::Normal).slot(0).nameint), 3);
}

// QTEST_MAIN makes the application object and runs every private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "TestMainWindow.moc"
