// The history window on a running editor: the list with its titles and
// outcomes, re-applying a record (its window reopened with the recorded
// values, the send going to the recorded signs), a record that cannot be
// restored, clearing, and the commands of other programs.

#include "DeviceList.h"
#include "HistoryDatabase.h"
#include "SendHistory.h"
#include "SignLink.h"
#include "SpecialPeriods.h"
#include "WorkingHours.h"
#include "history/HistoryListModel.h"
#include "history/TfrmHistory.h"
#include "link/Tformerror.h"
#include "main/SendWizard.h"
#include "main/Ttpform.h"
#include "settings/TfrmNewBright.h"
#include "settings/TnewTime.h"
#include "settings/TtimeForm.h"
#include "shell/ApplicationShell.h"
#include "signs/TFRegeditShow.h"
#include "widgets/MessageBox.h"

#include "support/ProgramItems.h"
#include "support/ShellFixture.h"
#include "support/TestFiles.h"
#include "support/VirtualSignProcess.h"
#include "support/WindowSteps.h"

#include <QAction>
#include <QHeaderView>
#include <QListWidget>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace {

// Both serials are answered by the fixture's virtual sign and added to the editor's devices.
// Records marked as failed always name kSecond.
const QString kFirst = QStringLiteral("XA010-0006");
const QString kSecond = QStringLiteral("XA010-0007");

// These working hours differ from a default WorkingHours. Tests that save default hours to the ini
// can then tell that the values shown came from a record and not from the user's settings.
WorkingHours recordedHours()
{
    WorkingHours hours;
    hours.pickPeriodValue(1, 8);
    hours.setNonStop(6, true);
    return hours;
}

// Sets up a virtual sign for both serials and writes its link as system/commpath in the ini before
// the editor starts, so sends reach that sign. ready is true only if the sign came up, the ini was
// written and both serials were added. Tests check it first, because a constructor cannot fail a
// test.
struct Fixture : ShellFixture
{
    // Members are built before the constructor body runs, so sign.link already exists when the ini
    // is written.
    VirtualSignProcess sign{QStringList{kFirst, kSecond}};
    bool ready = false;

    Fixture()
    {
        setLanguage(QStringLiteral("ENGLISH"));
        // On either failure start() is skipped, and shell stays unstarted. The test stops at
        // QVERIFY(f.ready) before it uses shell.
        if (!sign.ready() || !ini().writeString(QStringLiteral("system"), QStringLiteral("commpath"), sign.link))
            return;
        start();
        ready = shell->devices().add(kFirst) && shell->devices().add(kSecond);
    }

    TfrmHistory* history() const { return shell->historyWindow(); }

    // A send recorded as the editor records it, without sending; its number.
    int record(SendType type, const QStringList& signs, int items = 0, bool finished = true, bool ok = true,
               ProgramKind program = ProgramKind::Normal)
    {
        // A local store holds the program that gets recorded: items copies of the clock item, each
        // committed. The editor's own programs stay untouched; the test at 470 relies on them
        // still being empty.
        ProgramStore store;
        for (int i = 0; i < items; ++i) {
            store.createPending(program, clockItem(), QStringLiteral("Heure"));
            store.commitPending(program);
        }
        ProgramTransfer::Request request;
        request.store = &store;
        request.program = program;
        request.type = type;
        request.targets = signs;
        SendHistory::Settings settings;
        // A manual level 2 is recorded here. The reapplied program send checks that its brightness
        // command carries this level.
        settings.brightness.autoValue = 2;
        settings.brightness.level = 2;
        settings.hoursSnapshot = recordedHours().snapshot();
        settings.periodsSnapshot = SpecialPeriods().snapshot();
        // Writes through the same home directory whose history the window and HistoryDatabase
        // read.
        SendHistory history(home.dir());
        QString error;
        // Failures only log a warning. A test then sees them as missing or wrong rows.
        if (!history.record(request, settings, &error))
            qWarning() << error;
        TransferReport report;
        // A failed outcome adds one failure for kSecond. The list shows it as "Failed: XA010-0007:
        // clock (DA): no answer".
        if (!ok)
            report.failures.append({kSecond, QStringLiteral("clock (DA)"), QStringLiteral("no answer")});
        // With finished false the record is never closed, so the list shows it as "Not finished".
        if (finished && !history.finish(report, &error))
            qWarning() << error;
        // Returns the record number, 1 for the first record in a fresh home.
        // aRecordThatCannotBeRestoredStopsThere uses it to name temp/<number>.db.
        return history.bianhao();
    }

    // Returns the commands the virtual sign logged for one serial, in log order. Callers settle()
    // the sign first so late commands are included.
    QStringList commandsTo(const QString& serial)
    {
        QStringList commands;
        for (const QJsonObject& r : sign.records()) {
            if (r.value(QStringLiteral("serial")).toString() == serial)
                commands << r.value(QStringLiteral("command")).toString();
        }
        return commands;
    }

    // Looks up the sign-choice window among the shell's windows and returns nullptr if there is
    // none. Tests take it before starting a send so WhenShown can answer it when it opens.
    TFRegeditShow* signChoice() const
    {
        for (QWidget* w : shell->windows()) {
            if (auto* choice = qobject_cast<TFRegeditShow*>(w))
                return choice;
        }
        return nullptr;
    }
};

// Selects a whole row; btn1 then reapplies the selected record.
void selectRow(TfrmHistory* window, int row)
{
    window->grid()->selectRow(row);
}

} // namespace

class TestHistoryWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { MessageBox::setUnattended(true); }
    // Clears any queued answers so one left unused by a test cannot answer the next test's message
    // box.
    void cleanup() { MessageBox::setNextAnswer(QMessageBox::NoButton); }

    void listNewestFirstWithTitlesAndOutcomes();
    void reapplyingWorkingHoursSendsToTheRecordedSigns();
    void reapplyingAProgramRestoresAndSendsIt_data();
    void reapplyingAProgramRestoresAndSendsIt();
    void aRecordThatCannotBeRestoredStopsThere();
    void clearingEmptiesTheListAndTemp();
    void anOpenWindowShowsTheSendThatEnded();
    void aHistoryThatCannotBeWrittenStopsTheSend();
    void commandsRestoreWithoutSending_data();
    void commandsRestoreWithoutSending();
};

void TestHistoryWindow::listNewestFirstWithTitlesAndOutcomes()
{
    // The three records get numbers 1 to 3. The third is left open and has one item.
    Fixture f;
    QVERIFY(f.ready);
    f.record(SendType::ClockOnly, {kFirst});
    f.record(SendType::BrightnessOnly, {kFirst, kSecond}, 0, true, false);
    f.record(SendType::ProgramWithSettings, {kFirst}, 1, false);

    f.history()->showAndRaise();
    HistoryListModel* model = f.history()->model();
    QTableView* grid = f.history()->grid();
    QCOMPARE(model->rowCount(), 3);
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        // Builds each row from every column from Bianhao up to ColumnCount, skipping Datatime
        // because its value depends on when the test ran.
        for (int c = HistoryListModel::Bianhao; c < HistoryListModel::ColumnCount; ++c) {
            if (c != HistoryListModel::Datatime)
                cells << model->index(r, c).data().toString();
        }
        rows << cells.join(QLatin1Char('|'));
    }
    // Rows come newest first: number 3 is the unfinished program, number 2 the failed brightness
    // send to both signs, number 1 the clock.
    QCOMPARE(rows, (QStringList{"3|4|Normal program|XA010-0006|Not finished",
                                "2|1|Brightness|XA010-0006 XA010-0007|Failed: XA010-0007: clock (DA): no answer",
                                "1|0|SET TIME|XA010-0006|Sent"}));
    QCOMPARE(model->headerData(HistoryListModel::Signs, Qt::Horizontal).toString(), QStringLiteral("Signs"));
    QCOMPARE(model->headerData(HistoryListModel::Datatime, Qt::Horizontal).toString(), QStringLiteral("Date sent"));
    QCOMPARE(model->headerData(HistoryListModel::Name, Qt::Horizontal).toString(), QStringLiteral("Name"));
    QCOMPARE(model->headerData(HistoryListModel::Result, Qt::Horizontal).toString(), QStringLiteral("Outcome"));
    // Number and ID are in the model for reapplying but hidden from the user.
    QVERIFY(grid->isColumnHidden(HistoryListModel::Bianhao));
    QVERIFY(grid->isColumnHidden(HistoryListModel::ID));
    QCOMPARE(grid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The newest row starts selected, so btn1 works without a click in the grid.
    QCOMPARE(grid->selectionModel()->selectedRows().value(0).row(), 0);
    // Only the grid and the two picture buttons show.
    for (const char* name : {"btn1", "btnBitBtn3"})
        QVERIFY(control<QPushButton>(f.history(), QLatin1String(name))->isVisible());
    for (const char* name : {"btnView", "btnDeteleteAll", "Button1", "Button2", "Button3"})
        QVERIFY(!control<QPushButton>(f.history(), QLatin1String(name))->isVisible());
}

void TestHistoryWindow::reapplyingWorkingHoursSendsToTheRecordedSigns()
{
    Fixture f;
    QVERIFY(f.ready);
    // Recorded first, so with newest first the working-hours record sits in row 1.
    f.record(SendType::WorkingHoursOnly, {kFirst, kSecond});
    f.record(SendType::ClockOnly, {kFirst});
    IniFile ini = f.ini();
    // Default hours go into the ini, so only the record can supply recordedHours() to the window.
    QVERIFY(WorkingHours().save(ini));

    f.history()->showAndRaise();
    selectRow(f.history(), 1);
    clickButton(f.history(), "btn1");
    // Reapplying closes the history and opens the working-hours window with the recorded values.
    QVERIFY(!f.history()->isVisible());
    TtimeForm* hours = f.shell->workingHoursWindow();
    QVERIFY(hours->isVisible());
    QCOMPARE(hours->hours(), recordedHours());

    // The choice offers the recorded signs; both stay chosen.
    TFRegeditShow* choice = f.signChoice();
    QVERIFY(choice);
    QStringList offered;
    // Runs when the sign choice opens: it records the offered serials, checks every one and
    // confirms. runs() shows how many times it opened.
    WhenShown chosen(choice, [&] {
        for (int i = 0; i < choice->checkList()->count(); ++i) {
            offered << choice->checkList()->item(i)->text();
            choice->checkList()->item(i)->setCheckState(Qt::Checked);
        }
        QTest::mouseClick(choice->okButton(), Qt::LeftButton);
    });
    QSignalSpy finished(&f.shell->sendWizard(), &SendWizard::sendFinished);
    // Button9 of the working-hours window starts the send.
    clickButton(hours, "Button9");
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(chosen.runs(), 1);
    QCOMPARE(offered, (QStringList{kFirst, kSecond}));
    // Waits until the sign has taken everything sent before its log is read.
    f.sign.settle();
    QCOMPARE(f.commandsTo(kFirst), (QStringList{"DB", "A5", "A6"}));
    QCOMPARE(f.commandsTo(kSecond), (QStringList{"DB", "A5", "A6"}));
    // The send is recorded as a new working-hours record.
    HistoryDatabase db(f.home.dir());
    QString error;
    QVERIFY(db.open(&error));
    // The first entry of the list is expected to be the send just made, typed as working hours.
    QCOMPARE(db.ShowAllList(&error)->first().ID, int(SendHistory::WorkingHoursOnly));
}

void TestHistoryWindow::reapplyingAProgramRestoresAndSendsIt_data()
{
    QTest::addColumn<bool>("special");
    // Holds the commands expected before the items. The brightness column names the command whose
    // payload carries the level.
    QTest::addColumn<QStringList>("settings"); // the commands before the items
    QTest::addColumn<QString>("brightness");
    QTest::newRow("normal program") << false << QStringList{"A0", "DA", "DC", "DB", "A5", "A6"} << "DC";
    QTest::newRow("special program") << true << QStringList{"A0", "DA", "DE", "DD"} << "DE";
}

void TestHistoryWindow::reapplyingAProgramRestoresAndSendsIt()
{
    QFETCH(bool, special);
    QFETCH(QStringList, settings);
    QFETCH(QString, brightness);
    const ProgramKind kind = special ? ProgramKind::Special : ProgramKind::Normal;
    Fixture f;
    QVERIFY(f.ready);
    // Recorded only for kSecond, with three items of the tested kind, while the editor's program
    // stays empty.
    f.record(SendType::ProgramWithSettings, {kSecond}, 3, true, true, kind);
    QCOMPARE(f.shell->programs().itemCount(kind), 0);

    TFRegeditShow* choice = f.signChoice();
    // Each handler answers one window the reapplied send opens, accepting it. Only one of the
    // hours or periods windows is expected to open, depending on the kind.
    WhenShown chosen(choice, [&] { QTest::mouseClick(choice->okButton(), Qt::LeftButton); });
    WhenShown level(f.shell->brightnessWindow(), [&] { clickButton(f.shell->brightnessWindow(), "Button1"); });
    // The recorded hours or periods are shown for the send.
    WhenShown hours(f.shell->workingHoursWindow(), [&] {
        QCOMPARE(f.shell->workingHoursWindow()->hours(), recordedHours());
        clickButton(f.shell->workingHoursWindow(), "Button9");
    });
    WhenShown periods(f.shell->specialPeriodsWindow(), [&] {
        QCOMPARE(f.shell->specialPeriodsWindow()->periods().snapshot(), SpecialPeriods().snapshot());
        clickButton(f.shell->specialPeriodsWindow(), "Button1");
    });
    // Queued answers are used in order by the questions asked during the reapply.
    for (QMessageBox::StandardButton a : {QMessageBox::No, QMessageBox::Yes, QMessageBox::No})
        MessageBox::setNextAnswer(a);
    QSignalSpy finished(&f.shell->sendWizard(), &SendWizard::sendFinished);
    f.history()->showAndRaise();
    clickButton(f.history(), "btn1");

    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(f.shell->programs().itemCount(kind), 3);
    QCOMPARE(chosen.runs(), 1);
    // A normal program opens the working-hours window and a special program opens the periods
    // window, never both.
    QCOMPARE(hours.runs(), special ? 0 : 1);
    QCOMPARE(periods.runs(), special ? 1 : 0);
    QCOMPARE(f.history()->SysopenHistory().Style, int(special ? SendHistory::Special : SendHistory::Normal));
    f.sign.settle();
    // Confirming the choice unchanged keeps the recorded target, so kFirst receives nothing.
    QCOMPARE(f.commandsTo(kFirst), QStringList());
    // Compares only the leading commands; the item commands follow them.
    QCOMPARE(f.commandsTo(kSecond).mid(0, settings.size()), settings);
    int items = 0;
    QString sentLevel;
    for (const QJsonObject& r : f.sign.records()) {
        // Counts item records from every serial; all three recorded items must have been sent.
        items += r.contains(QStringLiteral("item")) ? 1 : 0;
        if (r.value(QStringLiteral("command")).toString() == brightness)
            sentLevel = r.value(QStringLiteral("payload")).toString();
    }
    // The recorded program and the recorded manual level 2.
    QCOMPARE(items, 3);
    QCOMPARE(sentLevel, QStringLiteral("32"));
}

void TestHistoryWindow::aRecordThatCannotBeRestoredStopsThere()
{
    Fixture f;
    QVERIFY(f.ready);
    const int id = f.record(SendType::ProgramWithSettings, {kFirst}, 2);
    // Deleting the record's file under temp leaves a listed record that cannot be restored.
    QVERIFY(QFile::remove(QDir(f.home.dir()).filePath(QStringLiteral("temp/%1.db").arg(id))));
    QSignalSpy reapplied(f.history(), &TfrmHistory::reapplyRequested);

    f.history()->showAndRaise();
    clickButton(f.history(), "btn1");
    // The message reports the deletion; the window stays open, no reapply is asked for, no program
    // is restored and nothing reaches a sign.
    QVERIFY(MessageBox::lastText().contains(QStringLiteral("was deleted")));
    QVERIFY(f.history()->isVisible());
    QCOMPARE(reapplied.count(), 0);
    QCOMPARE(f.shell->programs().itemCount(ProgramKind::Normal), 0);
    QCOMPARE(f.sign.settle(), 0);
}

void TestHistoryWindow::clearingEmptiesTheListAndTemp()
{
    Fixture f;
    QVERIFY(f.ready);
    f.record(SendType::ProgramWithSettings, {kFirst}, 1);
    f.record(SendType::ClockOnly, {kFirst});
    f.history()->showAndRaise();
    QCOMPARE(f.history()->model()->rowCount(), 2);
    // It asks first; No keeps every record.
    MessageBox::setNextAnswer(QMessageBox::No);
    // btnBitBtn3 asks with the HISTORYCLEAR text. No leaves both rows in place, and Yes removes
    // them along with every file in temp while keeping the folder.
    clickButton(f.history(), "btnBitBtn3");
    QCOMPARE(MessageBox::lastText(), f.shell->sharedTexts().text(QStringLiteral("HISTORYCLEAR")));
    QCOMPARE(f.history()->model()->rowCount(), 2);
    MessageBox::setNextAnswer(QMessageBox::Yes);
    clickButton(f.history(), "btnBitBtn3");
    QCOMPARE(f.history()->model()->rowCount(), 0);
    const QDir temp(QDir(f.home.dir()).filePath(QStringLiteral("temp")));
    QVERIFY(temp.exists());
    QCOMPARE(temp.entryList(QDir::Files), QStringList());
    // Re-applying with nothing listed does nothing.
    clickButton(f.history(), "btn1");
    QVERIFY(f.history()->isVisible());
}

void TestHistoryWindow::anOpenWindowShowsTheSendThatEnded()
{
    Fixture f;
    QVERIFY(f.ready);
    f.history()->showAndRaise();
    QCOMPARE(f.history()->model()->rowCount(), 0);
    TFRegeditShow* choice = f.signChoice();
    // Confirms the sign choice unchanged, so the clock send goes to the chosen signs.
    WhenShown chosen(choice, [&] { QTest::mouseClick(choice->okButton(), Qt::LeftButton); });
    QSignalSpy finished(&f.shell->sendWizard(), &SendWizard::sendFinished);
    f.shell->mainWindow()->findChild<QAction*>(QStringLiteral("SETTIME1"))->trigger();
    QTRY_COMPARE(finished.count(), 1);
    // The already open window gains the finished send as a Clock record with an Ok outcome,
    // without being reopened.
    QCOMPARE(f.history()->model()->rowCount(), 1);
    QCOMPARE(f.history()->model()->row(0).ID, int(SendHistory::Clock));
    QCOMPARE(f.history()->model()->row(0).outcome, HistoryOutcome::Ok);
}

void TestHistoryWindow::aHistoryThatCannotBeWrittenStopsTheSend()
{
    Fixture f;
    QVERIFY(f.ready);
    const QString temp = QDir(f.home.dir()).filePath(QStringLiteral("temp"));
    // A plain file in place of the temp folder leaves the history unwritable.
    QDir(temp).removeRecursively();
    writeFile(temp, "not a folder");
    TFRegeditShow* choice = f.signChoice();
    WhenShown chosen(choice, [&] { QTest::mouseClick(choice->okButton(), Qt::LeftButton); });
    QSignalSpy finished(&f.shell->sendWizard(), &SendWizard::sendFinished);
    f.shell->mainWindow()->findChild<QAction*>(QStringLiteral("SETTIME1"))->trigger();
    QTRY_COMPARE(finished.count(), 1);
    // The first argument of sendFinished is false because the send stopped.
    QCOMPARE(finished.first().first().toBool(), false);
    // The status window names what stopped the send; no sign heard anything.
    QListWidget* failures = f.shell->statusWindow()->failureList();
    QCOMPARE(failures->count(), 1);
    // The single failure line names the temp path with the platform's separators.
    QVERIFY2(failures->item(0)->text().contains(QDir::toNativeSeparators(temp)), qPrintable(failures->item(0)->text()));
    QCOMPARE(f.sign.settle(), 0);
}

void TestHistoryWindow::commandsRestoreWithoutSending_data()
{
    // The fixture records programs with 2 and 3 items and a clock send, and the editor holds one
    // committed item. A count of 1 means its program was left as it was, and 3 means the newest
    // recorded program was restored.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("normalItems");
    QTest::addColumn<bool>("shown");
    QTest::newRow("CurrenShow0 restores the latest normal program") << "CurrenShow0" << 3 << false;
    QTest::newRow("CurrenShow7 only shows the window") << "CurrenShow7" << 1 << true;
    QTest::newRow("ProgramShow restores both") << "ProgramShow" << 3 << false;
}

void TestHistoryWindow::commandsRestoreWithoutSending()
{
    QFETCH(QString, text);
    QFETCH(int, normalItems);
    QFETCH(bool, shown);
    Fixture f;
    QVERIFY(f.ready);
    f.record(SendType::ProgramWithSettings, {kFirst}, 2);
    f.record(SendType::ProgramWithSettings, {kFirst}, 3);
    f.record(SendType::ClockOnly, {kFirst});
    QVERIFY(f.shell->programs().createPending(ProgramKind::Normal, clockItem(), QStringLiteral("Heure")));
    QVERIFY(f.shell->programs().commitPending(ProgramKind::Normal));

    // Runs the text as a command from another program. Nothing is sent to a sign, and the status
    // window stays hidden.
    f.shell->handleCommandText(text);
    QCOMPARE(f.shell->programs().itemCount(ProgramKind::Normal), normalItems);
    QCOMPARE(f.history()->isVisible(), shown);
    QVERIFY(!f.shell->statusWindow()->isVisible());
    QCOMPARE(f.sign.settle(), 0);
}

// The moc include is needed because the Q_OBJECT test class is declared in this source file.
QTEST_MAIN(TestHistoryWindow)
#include "TestHistoryWindow.moc"
