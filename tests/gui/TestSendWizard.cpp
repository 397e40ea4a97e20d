// Sends from the editor's windows to a virtual sign: the wizard's windows
// and questions, what reaches the sign, the status window's final outcome,
// and the program files saved and opened through their dialogs.

#include "AnimationLibrary.h"
#include "BitmapFile.h"
#include "DeviceList.h"
#include "HistoryDatabase.h"
#include "Home.h"
#include "IniFile.h"
#include "LinkClock.h"
#include "PreviewHome.h"
#include "ProgramFile.h"
#include "ProgramFolders.h"
#include "ProgramStore.h"
#include "RenderFamily.h"
#include "SendRequest.h"
#include "SendSession.h"
#include "SignChoice.h"
#include "SignLink.h"
#include "TLedProgram.h"
#include "WorkingHours.h"
#include "history/TfrmHistory.h"
#include "link/Tformerror.h"
#include "main/EditorActions.h"
#include "main/ProgramFileDialogs.h"
#include "main/SendWizard.h"
#include "main/Ttpform.h"
#include "settings/TfrmNewBright.h"
#include "settings/TtimeForm.h"
#include "shell/ApplicationShell.h"
#include "signs/TFRegeditShow.h"
#include "widgets/MessageBox.h"
#include "widgets/Panel.h"

#include "support/ProgramItems.h"
#include "support/ShellFixture.h"
#include "support/TestFiles.h"
#include "support/TestSigns.h"
#include "support/VirtualSignProcess.h"
#include "support/WindowSteps.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace {

const QString kServed = QStringLiteral("XA010-0006");
const QString kSilent = QStringLiteral("XA010-0009");

// The answers of the wizard's questions, in the order they are asked.
void answer(std::initializer_list<QMessageBox::StandardButton> answers)
{
    for (QMessageBox::StandardButton a : answers)
        MessageBox::setNextAnswer(a);
}

// What the program of a history copy or a file holds of its items.
QStringList itemsOf(const QString& path)
{
    QStringList items;
    QString error;
    const auto rows = ProgramFile::read(path, &error);
    if (!rows)
        return {error};
    for (const ProgramRow& row : *rows)
        items << QStringLiteral("%1 %2 %3 in%4 out%5 speed%6 pause%7")
                     .arg(row.index, row.name, row.caption)
                     .arg(row.inmode)
                     .arg(row.outmode)
                     .arg(row.inspeed)
                     .arg(row.stoptime);
    return items;
}

struct Fixture : ShellFixture
{
    VirtualSignProcess sign;
    // The sign answers and the editor runs with the signs known: each test
    // checks it first, so a set-up that failed ends the test there.
    bool ready = false;

    // signOptions: how the virtual sign behaves (--answer-delay, --fault ...).
    explicit Fixture(const QStringList& signs = {kServed}, const QStringList& signOptions = {})
        : sign(QStringList{kServed}, signOptions)
    {
        if (!sign.ready() || !ini().writeString(QStringLiteral("system"), QStringLiteral("commpath"), sign.link))
            return;
        start();
        for (const QString& serial : signs) {
            if (!shell->devices().add(serial))
                return;
        }
        ready = true;
    }

    void addClockItem(ProgramKind kind = ProgramKind::Normal, quint8 code = KindCode::kClock) const
    {
        TheAnimationItem item = clockItem();
        item.nameint = code;
        item.XBXCarray = 2; // made for an XA sign
        QVERIFY(shell->programs().createPending(kind, item, QStringLiteral("Heure")));
        QVERIFY(shell->programs().commitPending(kind));
    }

    // A program send through every window and question, answered; returns once it has started.
    void startProgramSend(const char* button = "button6")
    {
        WhenShown brightness(shell->brightnessWindow(), [&] { clickButton(shell->brightnessWindow(), "Button1"); });
        WhenShown hours(shell->workingHoursWindow(), [&] { clickButton(shell->workingHoursWindow(), "Button9"); });
        answer({QMessageBox::No /* save */, QMessageBox::Yes /* send */, QMessageBox::No /* random */});
        clickButton(shell->mainWindow(), button);
    }

    QString text(const char* key) const { return shell->sharedTexts().text(QLatin1String(key)); }
    // The history's list, newest first, with the signs of each record.
    QList<QPair<HistoryListRow, QStringList>> history() const
    {
        QList<QPair<HistoryListRow, QStringList>> list;
        HistoryDatabase db(home.dir());
        QString error;
        const auto rows = db.open(&error) ? db.ShowAllList(&error) : std::nullopt;
        for (const HistoryListRow& row : rows.value_or(QVector<HistoryListRow>())) {
            QStringList signs;
            for (const HistorySign& sign : db.GetSn(row.Bianhao, &error).value_or(QVector<HistorySign>()))
                signs << sign.Sn;
            list.append({row, signs});
        }
        return list;
    }
    Tformerror* status() const { return shell->statusWindow(); }

    QStringList commandsTo(const QString& serial) const
    {
        QStringList commands;
        for (const QJsonObject& record : sign.records()) {
            if (record.value(QStringLiteral("type")).toString() == QLatin1String("raw"))
                commands << QStringLiteral("raw");
            else if (record.value(QStringLiteral("serial")).toString() == serial)
                commands << record.value(QStringLiteral("command")).toString();
        }
        return commands;
    }
};

// The first column in which two program files differ, by row and name; empty when they are the same.
QString firstDifference(const QVector<ProgramRow>& a, const QVector<ProgramRow>& b)
{
    if (a.size() != b.size())
        return QStringLiteral("%1 rows against %2").arg(a.size()).arg(b.size());
    for (int r = 0; r < a.size(); ++r) {
        const QVariantList left = a.at(r).values();
        const QVariantList right = b.at(r).values();
        for (int c = 0; c < ProgramRow::kColumns; ++c) {
            if (left.at(c) != right.at(c))
                return QStringLiteral("row %1, %2: %3 against %4")
                    .arg(r)
                    .arg(QLatin1String(ProgramRow::columns().at(size_t(c)).name))
                    .arg(left.at(c).toString().left(40), right.at(c).toString().left(40));
        }
    }
    return {};
}

} // namespace

class TestSendWizard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { MessageBox::setUnattended(true); }
    void cleanup() { MessageBox::setNextAnswer(QMessageBox::NoButton); }

    void programSendThroughTheWizard();
    void wizardStepsThatStopTheSend_data();
    void wizardStepsThatStopTheSend();
    void aFailedSignIsListedAtTheEnd();
    void menuEntriesSendOneSetting_data();
    void menuEntriesSendOneSetting();
    void openingProgramFiles();
    void aSendCarriesTheProgramAsItWasWhileTheEditorIsLocked();
    void cancelStopsASendToASilentSign();
    void theSessionsEndDuringASendRecordsItsOutcome();
    void thePicturesGoOutAsTheSendFoundThem();
    void closingDuringASendAsksToCancelIt();
    void windowCommandsWaitForTheSend();
    void repeatedSendsKeepTheProgram();
    void anAnimationGoesOutAsItsPreviewShowsIt();
};

void TestSendWizard::programSendThroughTheWizard()
{
    Fixture f;
    QVERIFY(f.ready);
    f.addClockItem();
    QString savedIn;
    const QString saved = f.dir.filePath(QStringLiteral("saved.db"));
    f.shell->programFiles().setChooser([&](QWidget*, const QString& folder, bool save) {
        savedIn = folder;
        return save ? saved : QString();
    });
    // A cancel of an earlier wizard must not stop this one.
    WhenShown cancelled(f.shell->brightnessWindow(), [&] { f.shell->brightnessWindow()->close(); });
    clickButton(f.shell->mainWindow(), "button6");
    QCOMPARE(cancelled.runs(), 1);

    WhenShown brightness(f.shell->brightnessWindow(), [&] { clickButton(f.shell->brightnessWindow(), "Button1"); });
    WhenShown hours(f.shell->workingHoursWindow(), [&] { clickButton(f.shell->workingHoursWindow(), "Button9"); });
    answer({QMessageBox::Yes /* save */, QMessageBox::Yes /* send */, QMessageBox::No /* random */});

    clickButton(f.shell->mainWindow(), "button6");

    QCOMPARE(brightness.runs(), 1);
    QCOMPARE(hours.runs(), 1);
    // The sign may still be reading "Startdisplay" when the send returns.
    QTRY_COMPARE(f.commandsTo(kServed), QStringList({"A0", "DA", "DC", "DB", "A5", "A6", "F8", "AC", "01", "raw"}));
    QTRY_VERIFY(!f.shell->sendWizard().isSending());
    QCOMPARE(f.status()->statusLabel()->text(), f.text("SendingOk"));
    // Each sign with its result.
    QCOMPARE(f.status()->failureList()->count(), 1);
    QCOMPARE(f.status()->failureList()->item(0)->text(), kServed + QStringLiteral(": ") + f.text("HISTORYOK"));
    QVERIFY(control<QPushButton>(f.status(), "Button1")->isEnabled());
    QCOMPARE(f.shell->programs().randomAnswer, 2);
    // Recorded with its outcome; the cancelled wizard left nothing.
    const auto history = f.history();
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.at(0).first.ID, 4);
    QCOMPARE(history.at(0).first.outcome, HistoryOutcome::Ok);
    QCOMPARE(history.at(0).second, QStringList{kServed});
    QVERIFY(QFileInfo::exists(QDir(f.home.dir()).filePath(QStringLiteral("temp/1.db"))));

    // "Savehint" saved the program in the folder of its sign class.
    QCOMPARE(QDir(savedIn), QDir(QDir(f.home.dir()).filePath(ProgramFolders::relative(ProgramKind::Normal, 2))));
    QString error;
    const auto rows = ProgramFile::read(saved, &error);
    QVERIFY2(rows, qPrintable(error));
    QCOMPARE(rows->size(), 1);
}

void TestSendWizard::wizardStepsThatStopTheSend_data()
{
    QTest::addColumn<bool>("confirmBrightness");
    QTest::addColumn<bool>("confirmHours");
    QTest::addColumn<bool>("sendAnswer");
    QTest::addColumn<int>("hoursShown");
    QTest::newRow("brightness closed") << false << true << true << 0;
    QTest::newRow("hours closed") << true << false << true << 1;
    QTest::newRow("send answered no") << true << true << false << 1;
}

void TestSendWizard::wizardStepsThatStopTheSend()
{
    QFETCH(bool, confirmBrightness);
    QFETCH(bool, confirmHours);
    QFETCH(bool, sendAnswer);
    QFETCH(int, hoursShown);
    Fixture f;
    QVERIFY(f.ready);
    f.addClockItem();
    WhenShown brightness(f.shell->brightnessWindow(), [&] {
        if (confirmBrightness)
            clickButton(f.shell->brightnessWindow(), "Button1");
    });
    WhenShown hours(f.shell->workingHoursWindow(), [&] {
        if (confirmHours)
            clickButton(f.shell->workingHoursWindow(), "Button9");
    });
    answer({QMessageBox::No, sendAnswer ? QMessageBox::Yes : QMessageBox::No});

    clickButton(f.shell->mainWindow(), "button6");

    QCOMPARE(hours.runs(), hoursShown);
    QVERIFY(!f.status()->isVisible());
    QCOMPARE(f.sign.settle(), 0);
}

void TestSendWizard::aFailedSignIsListedAtTheEnd()
{
    Fixture f({kServed, kSilent});
    QVERIFY(f.ready);
    // Both signs chosen in the choice window when the send asks for them.
    TFRegeditShow* signs = nullptr;
    for (QWidget* w : f.shell->windows()) {
        if (auto* choice = qobject_cast<TFRegeditShow*>(w))
            signs = choice;
    }
    QVERIFY(signs);
    WhenShown chosen(signs, [&] {
        signs->checkList()->item(1)->setCheckState(Qt::Checked);
        QTest::mouseClick(signs->okButton(), Qt::LeftButton);
    });
    // The brightness alone: the served sign answers, the other one does not.
    QSignalSpy finished(&f.shell->sendWizard(), &SendWizard::sendFinished);
    f.shell->mainWindow()->findChild<QAction*>(QStringLiteral("BRIGHTNESSCONTROL1"))->trigger();
    clickButton(f.shell->brightnessWindow(), "Button1");

    QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 3 * SignLink::kAnswerByteWait);
    QCOMPARE(chosen.runs(), 1);
    QCOMPARE(f.commandsTo(kServed), QStringList({"DC"}));
    // The cause first, in the user's words: the sign did not answer.
    QCOMPARE(f.status()->statusLabel()->text(), kSilent + QStringLiteral(": ") + f.text("CauseNoAnswer"));
    // Each sign by its serial number with its result, in the order they were sent to.
    QListWidget* failures = f.status()->failureList();
    QVERIFY(failures->isVisibleTo(f.status()));
    QCOMPARE(failures->count(), 2);
    QCOMPARE(failures->item(0)->text(), kServed + QStringLiteral(": ") + f.text("HISTORYOK"));
    const QString failed =
        f.text("HISTORYFAILED")
            .arg(f.text("StepBrightness").arg(QStringLiteral("DC")) + QStringLiteral(": ") + f.text("CauseNoAnswer"));
    QCOMPARE(failures->item(1)->text(), kSilent + QStringLiteral(": ") + failed);
    QVERIFY(control<Panel>(f.status(), "Panel1")->isVisibleTo(f.status()));
    QVERIFY(control<QProgressBar>(f.status(), "ProgressBar1")->value() < 100);
    QVERIFY(control<QPushButton>(f.status(), "Button1")->isEnabled());
    QVERIFY(!f.shell->sendWizard().lastReport().ok());
    const auto history = f.history();
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.at(0).first.ID, 1);
    QCOMPARE(history.at(0).first.outcome, HistoryOutcome::Failed);
    QVERIFY2(history.at(0).first.failures.startsWith(kSilent), qPrintable(history.at(0).first.failures));
    QCOMPARE(history.at(0).second, (QStringList{kServed, kSilent}));
}

void TestSendWizard::menuEntriesSendOneSetting_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("window"); // confirmed with its button; empty: none shown
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QStringList>("commands");
    QTest::addColumn<int>("kind"); // of its history record
    QTest::newRow("set time") << "SETTIME1" << QString() << QString() << QStringList{"DA"} << 0;
    QTest::newRow("brightness") << "BRIGHTNESSCONTROL1"
                                << "frmNewBright"
                                << "Button1" << QStringList{"DC"} << 1;
    QTest::newRow("working hours") << "WORKINGHOURSCONTROL1"
                                   << "timeForm"
                                   << "Button9" << QStringList{"DB", "A5", "A6"} << 2;
}

void TestSendWizard::menuEntriesSendOneSetting()
{
    QFETCH(QString, action);
    QFETCH(QString, window);
    QFETCH(QString, confirm);
    QFETCH(QStringList, commands);
    QFETCH(int, kind);
    Fixture f;
    QVERIFY(f.ready);
    f.addClockItem();
    QSignalSpy finished(&f.shell->sendWizard(), &SendWizard::sendFinished);
    f.shell->mainWindow()->findChild<QAction*>(action)->trigger();
    if (!window.isEmpty()) {
        QWidget* dialog = nullptr;
        for (QWidget* w : f.shell->windows()) {
            if (w->objectName() == window)
                dialog = w;
        }
        QVERIFY(dialog && dialog->isVisible());
        clickButton(dialog, qPrintable(confirm));
    }
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(f.commandsTo(kServed), commands);
    QCOMPARE(f.status()->statusLabel()->text(), f.text("SendingOk"));

    // The program's own send button afterwards still sends the whole program.
    WhenShown brightness(f.shell->brightnessWindow(), [&] { clickButton(f.shell->brightnessWindow(), "Button1"); });
    WhenShown hours(f.shell->workingHoursWindow(), [&] { clickButton(f.shell->workingHoursWindow(), "Button9"); });
    answer({QMessageBox::No /* save */, QMessageBox::Yes /* send */, QMessageBox::No /* random */});
    clickButton(f.shell->mainWindow(), "button6");
    QTRY_COMPARE(f.commandsTo(kServed).mid(commands.size()),
                 QStringList({"A0", "DA", "DC", "DB", "A5", "A6", "F8", "AC", "01", "raw"}));
    QTRY_COMPARE(f.history().size(), 2);
    QCOMPARE(f.history().at(0).first.ID, 4);
    QCOMPARE(f.history().at(1).first.ID, kind);
}

void TestSendWizard::openingProgramFiles()
{
    Fixture f;
    QVERIFY(f.ready);
    ProgramFileDialogs& files = f.shell->programFiles();
    QString chosen;
    files.setChooser([&](QWidget*, const QString&, bool) { return chosen; });

    // A file that is not a program file: a message, and the editor as it was.
    f.addClockItem();
    chosen = f.dir.filePath(QStringLiteral("notes.db"));
    writeFile(chosen, "not a database");
    QVERIFY(!files.OpenNewDATA(QStringLiteral("Data1/XC")));
    QVERIFY(MessageBox::lastText().contains(QStringLiteral("notes.db")));
    QCOMPARE(f.shell->programs().itemCount(ProgramKind::Normal), 1);

    // A program file of two items with hours of its own.
    ProgramStore other;
    for (int i = 0; i < 2; ++i) {
        TheAnimationItem item;
        item.nameint = KindCode::kDate;
        item.datastring = QStringLiteral("Date");
        QVERIFY(other.createPending(ProgramKind::Normal, item, QStringLiteral("Date")));
        QVERIFY(other.commitPending(ProgramKind::Normal));
    }
    WorkingHours hours;
    hours.setField(1, QStringLiteral("08"));
    ProgramFileContext context;
    context.home = f.home.dir();
    context.hoursSnapshot = hours.snapshot();
    chosen = f.dir.filePath(QStringLiteral("elsewhere/program.db"));
    QDir().mkpath(QFileInfo(chosen).absolutePath());
    QString error;
    QVERIFY2(ProgramFile::save(chosen, other, ProgramKind::Normal, context, &error), qPrintable(error));

    QVERIFY(f.shell->programFiles().OpenNewDATA(QStringLiteral("Data1/XC")));
    QCOMPARE(f.shell->programs().itemCount(ProgramKind::Normal), 2);
    QListView* list = f.shell->mainWindow()->programList(ProgramKind::Normal);
    QCOMPARE(list->model()->rowCount(), 2);
    QCOMPARE(list->model()->index(1, 0).data().toString(), QStringLiteral("2:Date"));
    QVERIFY(control<QWidget>(f.shell->mainWindow(), "Area_C")->isEnabled());
    // The hours went through their window into vivizudu.ini.
    QCOMPARE(WorkingHours::load(IniFile(f.home.iniPath())).field(1), QStringLiteral("08"));
}

void TestSendWizard::aSendCarriesTheProgramAsItWasWhileTheEditorIsLocked()
{
    // Every answer comes late: the send lasts seconds while the user goes on.
    Fixture f({kServed}, {QStringLiteral("--answer-delay"), QStringLiteral("150")});
    QVERIFY(f.ready);
    f.addClockItem(ProgramKind::Normal, KindCode::kClock);
    f.addClockItem(ProgramKind::Normal, KindCode::kDate);
    f.addClockItem(ProgramKind::Normal, KindCode::kTemperature);
    const QString before = f.dir.filePath(QStringLiteral("before.db"));
    ProgramFileContext context;
    context.home = f.home.dir();
    QString error;
    QVERIFY2(ProgramFile::save(before, f.shell->programs(), ProgramKind::Normal, context, &error), qPrintable(error));

    f.startProgramSend();
    SendWizard& wizard = f.shell->sendWizard();
    QVERIFY(wizard.isSending());
    // The status window names the sign and the step under way, and nothing is "sent" yet.
    QTRY_VERIFY(f.status()->stepLabel()->text().contains(kServed));
    QVERIFY(f.status()->statusLabel()->text() != f.text("SendingOk"));
    QVERIFY(f.status()->cancelButton()->isVisible());
    // Nothing that edits or sends a program can be used meanwhile.
    Ttpform* main = f.shell->mainWindow();
    for (const char* name : {"btn11", "btn12", "btn13", "btn1", "OK", "Button3", "button6", "cxButton5"})
        QVERIFY2(!control<QPushButton>(main, name)->isEnabled(), name);
    QVERIFY(!main->findChild<QAction*>(QStringLiteral("SETTIME1"))->isEnabled());
    QVERIFY(!control<QPushButton>(f.shell->historyWindow(), "btn1")->isEnabled());
    // A second send is refused with a message, and sends nothing.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    wizard.send(ProgramKind::Normal, SendType::ClockOnly);

    // Whatever changes the program now, the send carries it as it was.
    ProgramStore& store = f.shell->programs();
    store.table(ProgramKind::Normal).slotForWrite(1)->stoptime = 9;
    store.removeItem(ProgramKind::Normal, 0);
    wizard.waitForFinished();

    QVERIFY2(wizard.lastReport().ok(), qPrintable(wizard.lastReport().summary()));
    QCOMPARE(f.status()->statusLabel()->text(), f.text("SendingOk"));
    QCOMPARE(f.status()->failureList()->item(0)->text(), kServed + QStringLiteral(": ") + f.text("HISTORYOK"));
    QTRY_COMPARE(f.commandsTo(kServed),
                 QStringList({"A0", "DA", "DC", "DB", "A5", "A6", "F8", "AC", "01", "02", "03", "raw"}));
    QCOMPARE(itemsOf(QDir(f.home.dir()).filePath(QStringLiteral("temp/1.db"))), itemsOf(before));
    QCOMPARE(f.history().size(), 1);
    // The editor is free again.
    for (const char* name : {"btn11", "btn12", "btn13", "button6"})
        QVERIFY2(control<QPushButton>(main, name)->isEnabled(), name);
    QVERIFY(main->findChild<QAction*>(QStringLiteral("SETTIME1"))->isEnabled());
}

void TestSendWizard::cancelStopsASendToASilentSign()
{
    // Without the cancel, every step would wait out its five attempts.
    Fixture f({kServed}, {QStringLiteral("--fault"), QStringLiteral("silent")});
    QVERIFY(f.ready);
    f.addClockItem();
    f.startProgramSend();
    QTRY_VERIFY(f.status()->stepLabel()->text().contains(kServed));
    clickButton(f.status(), "btnCancel");
    QTRY_VERIFY(!f.shell->sendWizard().isSending());

    QCOMPARE(f.shell->sendWizard().lastReport().cancelledSigns, QStringList{kServed});
    QCOMPARE(f.status()->statusLabel()->text(), f.text("SendCancelled"));
    QVERIFY(control<QProgressBar>(f.status(), "ProgressBar1")->value() < 100);
    QCOMPARE(f.status()->failureList()->item(0)->text(), kServed + QStringLiteral(": ") + f.text("HISTORYCANCELLED"));
    QVERIFY(!f.status()->cancelButton()->isVisible());
    const auto history = f.history();
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.at(0).first.outcome, HistoryOutcome::Cancelled);
}

// Windows ends the session during a send: the process may end as soon as the
// message is answered, so the outcome is recorded before, with no question;
// a send still queued never starts.
void TestSendWizard::theSessionsEndDuringASendRecordsItsOutcome()
{
    Fixture f({kServed}, {QStringLiteral("--fault"), QStringLiteral("silent")});
    QVERIFY(f.ready);
    f.addClockItem();
    f.startProgramSend();
    QTRY_VERIFY(f.status()->stepLabel()->text().contains(kServed));
    // Unsaved work and a running send: a close would ask twice.
    QVERIFY(f.shell->programs().isModified(ProgramKind::Normal));
    f.shell->endSession();
    MessageBox::setUnattended(true);

    QVERIFY(!f.shell->sendWizard().isSending());
    QVERIFY(!f.shell->mainWindow()->isVisible());
    const auto history = f.history();
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.at(0).first.outcome, HistoryOutcome::Cancelled);
    f.shell->sendWizard().send(ProgramKind::Normal, SendType::BrightnessOnly);
    QVERIFY(!f.shell->sendWizard().isSending());
}

// What a send carries is taken when it starts, the text pictures' bytes
// included: a picture the editor writes afterwards does not go out.
void TestSendWizard::thePicturesGoOutAsTheSendFoundThem()
{
    Fixture f;
    QVERIFY(f.ready);
    TheAnimationItem text = clockItem();
    text.nameint = KindCode::kText;
    text.XBXCarray = 2;
    text.dirstr = QStringLiteral("Texte.7_0.bmp");
    QVERIFY(f.shell->programs().createPending(ProgramKind::Normal, text, QStringLiteral("A")));
    QVERIFY(f.shell->programs().commitPending(ProgramKind::Normal));
    const QString picture = RenderFamily::bitmapPath(f.home.file(text.dirstr), QStringLiteral("XA0"));
    auto draw = [&](int columns) {
        QImage image(48, 16, QImage::Format_RGB32);
        image.fill(Qt::black);
        for (int x = 0; x < columns; ++x)
            image.setPixel(x, 3, qRgb(255, 0, 0));
        QString error;
        QVERIFY2(BitmapFile::write4Bit(picture, image, &error), qPrintable(error));
    };
    // As in the editor, whose items name their pictures relative to the home.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(f.home.dir()));
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });
    SignChoice choice;
    choice.targetList = {kServed};
    choice.currentClass = 2;
    // The item record's data as the sign received it, for a send of the
    // request made before the picture was drawn anew, or after.
    auto sent = [&](bool drawnBefore) {
        draw(5);
        if (drawnBefore)
            draw(40);
        SendRequest request = SendRequest::make(f.home.dir(), f.shell->programs(), ProgramKind::Normal,
                                                SendType::ProgramWithSettings, choice);
        request.settings.brightnessCode = QByteArray::fromHex("DC33");
        if (!drawnBefore)
            draw(40);
        const qsizetype before = f.sign.records().size();
        SignLink link(testPort(), std::make_unique<SystemClock>());
        PortChoice port;
        port.devicePath = f.sign.link;
        request.port = port;
        SendSession session;
        session.run(link, request);
        f.sign.settle();
        const QList<QJsonObject> records = f.sign.records().mid(before);
        for (const QJsonObject& record : records) {
            if (record.value(QStringLiteral("command")).toString() == QLatin1String("01"))
                return record.value(QStringLiteral("payload")).toString();
        }
        return QString();
    };
    const QString asFoundAtTheStart = sent(false);
    QVERIFY(!asFoundAtTheStart.isEmpty());
    QCOMPARE(sent(false), asFoundAtTheStart);
    // The picture drawn anew before the start does go out: the check above sees a change.
    QVERIFY(sent(true) != asFoundAtTheStart);
}

void TestSendWizard::closingDuringASendAsksToCancelIt()
{
    Fixture f({kServed}, {QStringLiteral("--fault"), QStringLiteral("silent")});
    QVERIFY(f.ready);
    f.addClockItem();
    f.startProgramSend();
    QTRY_VERIFY(f.status()->stepLabel()->text().contains(kServed));

    // The unsaved program is let go; then No: the send goes on and the editor stays.
    answer({QMessageBox::Discard, QMessageBox::No});
    QVERIFY(!f.shell->mainWindow()->close());
    QVERIFY(f.shell->sendWizard().isSending());
    QVERIFY(f.shell->mainWindow()->isVisible());
    // Yes: the send is cancelled and recorded so before the editor ends.
    answer({QMessageBox::Discard, QMessageBox::Yes});
    QVERIFY(f.shell->mainWindow()->close());
    QVERIFY(!f.shell->sendWizard().isSending());
    const auto history = f.history();
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.at(0).first.outcome, HistoryOutcome::Cancelled);
}

void TestSendWizard::windowCommandsWaitForTheSend()
{
    Fixture f({kServed}, {QStringLiteral("--fault"), QStringLiteral("silent")});
    QVERIFY(f.ready);
    f.addClockItem();
    f.startProgramSend();
    QTRY_VERIFY(f.status()->stepLabel()->text().contains(kServed));
    // A command from another program comes in the middle: it is run once the send has ended.
    f.shell->handleCommandText(QStringLiteral("HistoryShow"));
    QVERIFY(!f.shell->historyWindow()->isVisible());
    clickButton(f.status(), "btnCancel");
    QTRY_VERIFY(!f.shell->sendWizard().isSending());
    QVERIFY(f.shell->historyWindow()->isVisible());
}

void TestSendWizard::repeatedSendsKeepTheProgram()
{
    Fixture f;
    QVERIFY(f.ready);
    Ttpform* main = f.shell->mainWindow();
    main->show();

    // Every kind of item, each made by its button and committed: two texts
    // (START makes the first), a text2, an animation, a date, a clock and a temperature.
    clickButton(main, "btn11");
    QTest::keyClicks(control<QTextEdit>(main, "Memo2"), QStringLiteral("Hi"));
    clickButton(main, "OK");
    clickButton(main, "btn5");
    QTest::keyClicks(control<QTextEdit>(main, "Memo2"), QStringLiteral("Yo"));
    clickButton(main, "OK");
    clickButton(main, "btn6");
    QTest::keyClicks(control<QLineEdit>(main, "edt5"), QStringLiteral("AB"));
    QTest::keyClicks(control<QLineEdit>(main, "edt6"), QStringLiteral("12"));
    clickButton(main, "OK");
    for (const char* kind : {"btn1", "btn3", "btn2", "btn4"}) {
        clickButton(main, kind);
        clickButton(main, "OK");
    }
    ProgramStore& store = f.shell->programs();
    QCOMPARE(store.itemCount(ProgramKind::Normal), 7);

    // Saved, and opened again as a stored program is.
    const QString saved = f.dir.filePath(QStringLiteral("every-kind.db"));
    f.shell->programFiles().setChooser([&](QWidget*, const QString&, bool) { return saved; });
    QVERIFY(f.shell->programFiles().SaveNewDATA(f.shell->programFiles().folderOfEditing()));
    f.shell->editor().DelFive(true);
    QVERIFY(f.shell->programFiles().OpenNewDATA(QStringLiteral("Data1/XC")));
    QCOMPARE(store.itemCount(ProgramKind::Normal), 7);
    store.randomAnswer = 2; // answered by an earlier send

    constexpr int kSends = 5;
    for (int n = 1; n <= kSends; ++n) {
        WhenShown brightness(f.shell->brightnessWindow(), [&] { clickButton(f.shell->brightnessWindow(), "Button1"); });
        WhenShown hours(f.shell->workingHoursWindow(), [&] { clickButton(f.shell->workingHoursWindow(), "Button9"); });
        answer({QMessageBox::Yes /* save */, QMessageBox::Yes /* send */});
        QSignalSpy finished(&f.shell->sendWizard(), &SendWizard::sendFinished);
        clickButton(main, "button6");
        f.shell->sendWizard().waitForFinished();
        QCOMPARE(finished.count(), 1);
        QVERIFY2(finished.first().first().toBool(), qPrintable(f.shell->sendWizard().lastReport().summary()));
    }

    // Every copy the history keeps is the first one, column by column and picture by picture.
    QString error;
    const QDir temp(QDir(f.home.dir()).filePath(QStringLiteral("temp")));
    const auto first = ProgramFile::read(temp.filePath(QStringLiteral("1.db")), &error);
    QVERIFY2(first, qPrintable(error));
    QCOMPARE(first->size(), 7);
    for (int n = 2; n <= kSends; ++n) {
        const auto copy = ProgramFile::read(temp.filePath(QStringLiteral("%1.db").arg(n)), &error);
        QVERIFY2(copy, qPrintable(error));
        const QString difference = firstDifference(*first, *copy);
        QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("send %1: %2").arg(n).arg(difference)));
    }
}

void TestSendWizard::anAnimationGoesOutAsItsPreviewShowsIt()
{
    // Position 4 of an XA sign's list (7, 8, 1, 2, ...) is animation 2, the
    // heart. Before a sign is chosen the editor holds its start-up list, whose
    // position 4 is animation 4: the send must not take it from there.
    Fixture f;
    QVERIFY(f.ready);
    QVERIFY(f.ini().writeString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("ENGLISH")));
    TheAnimationItem heart = clockItem();
    heart.nameint = 4;
    heart.XBXCarray = 2;
    heart.datastring = QStringLiteral("Heart");
    QVERIFY(f.shell->programs().createPending(ProgramKind::Normal, heart, heart.datastring));
    QVERIFY(f.shell->programs().commitPending(ProgramKind::Normal));

    f.startProgramSend();
    QTRY_VERIFY(!f.shell->sendWizard().isSending());
    QString payload;
    for (const QJsonObject& record : f.sign.records()) {
        if (record.value(QStringLiteral("command")).toString() == QLatin1String("01"))
            payload = record.value(QStringLiteral("payload")).toString();
    }
    // The wire kind of an animation's record is its code: after the date
    // window (15), the time flag, four zeros, standby, the effects, speed, pause and label.
    const QByteArray bytes = QByteArray::fromHex(payload.toLatin1());
    QVERIFY2(bytes.size() > 26, qPrintable(payload));
    QCOMPARE(int(quint8(bytes.at(26))), 2);
    QCOMPARE(AnimationLibrary::itemAnimation(f.home.dir(), 2, false, 4, AnimationVariant::Moving)->code, quint8(2));
    // The preview plays the same animation.
    const QString gif = PreviewHome(f.home.dir(), &f.shell->animations()).animationFile(heart);
    QCOMPARE(QFileInfo(gif).fileName(), QStringLiteral("2.gif"));
}

QTEST_MAIN(TestSendWizard)
#include "TestSendWizard.moc"
