// crossctl and the history against a virtual sign: every send listed with
// its outcome, a record sent again to its signs with its settings, the
// history cleared, an emptied history moved aside with its program copies,
// the leftovers of a killed send, a history that cannot be written stopping
// the send, and the window commands without an editor.

#include "Brightness.h"
#include "IniFile.h"
#include "ProgramFile.h"
#include "ProgramStore.h"
#include "TLedProgram.h"
#include "support/ProgramItems.h"
#include "support/TestFiles.h"
#include "support/VirtualSignProcess.h"
#include "support/ProcessText.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The one serial the virtual sign is started with in most tests; sends to it are expected to
// succeed and to leave records in the sign's log.
const QString kServed = QStringLiteral("XA010-0006");
// Never handed to the virtual sign, so a command to it gets no answer; that is what makes
// set-clock exit with status 1 and record a failure that names only this serial.
const QString kSilent = QStringLiteral("XA010-0009");

// The result of one crossctl run: the exit status and both output streams, decoded by processText
// once the process has finished or been killed.
struct Run
{
    int status = -1;
    QString out;
    QString err;
};

// A throwaway home that every crossctl run is pointed at with --home, so the history, its temp
// copies and the ini all go with the temporary folder; the English language file gives the "SET
// TIME" and "Normal program" captions the history rows are checked against.
struct Home
{
    QTemporaryDir dir;

    Home()
    {
        IniFile ini(dir.filePath(QStringLiteral("vivizudu.ini")));
        ini.writeString(QStringLiteral("AnimationList"), QStringLiteral("XAList"), QStringLiteral("3,4"));
        ini.writeString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("ENGLISH"));
        writeFile(dir.filePath(QStringLiteral("language/ENGLISH.ini")),
                  "[Translations]\ntpform.SETTIME1.Caption=SET TIME\n[NewMessage]\nProgramName=Normal program\n");
    }

    // A new IniFile on each call, so a read made after a crossctl run sees what that run wrote.
    IniFile ini() const { return IniFile(dir.filePath(QStringLiteral("vivizudu.ini"))); }

    // A program of `count` clock items.
    QString program(int count) const
    {
        ProgramStore store;
        for (int i = 0; i < count; ++i) {
            store.createPending(ProgramKind::Normal, clockItem(), QStringLiteral("Heure"));
            store.commitPending(ProgramKind::Normal);
        }
        // Each item count gets its own file name, so program(1) and program(3) in one home never
        // overwrite each other; a failed save only warns and still returns the path, so the send
        // that uses it fails with crossctl's own message.
        const QString path = dir.filePath(QStringLiteral("program%1.db").arg(count));
        ProgramFileContext context;
        context.home = dir.path();
        QString error;
        if (!ProgramFile::save(path, store, ProgramKind::Normal, context, &error))
            qWarning() << error;
        return path;
    }

    Run crossctl(const QStringList& arguments, const QString& port = QString()) const
    {
        QProcess process;
        // --home always comes first, so no run reaches a real installation; --port is added only
        // for the commands that must talk to the sign.
        QStringList all{QStringLiteral("--home"), dir.path()};
        if (!port.isEmpty())
            all << QStringLiteral("--port") << port;
        process.start(QDir(QStringLiteral(CROSS_BIN_DIR)).filePath(QStringLiteral("crossctl")), all + arguments);
        Run run;
        // Two minutes at most; a hung crossctl is killed so the test fails on its status and
        // output instead of blocking the whole suite.
        if (!process.waitForFinished(120000))
            process.kill();
        run.status = process.exitCode();
        run.out = processText(process.readAllStandardOutput());
        run.err = processText(process.readAllStandardError());
        return run;
    }

    // The lines of "crossctl history" split at the tabs.
    QList<QStringList> history(const QStringList& options = {}) const
    {
        QList<QStringList> rows;
        const Run run = crossctl(QStringList{QStringLiteral("history")} + options);
        // Empty lines are skipped, so an empty history gives an empty list, which
        // clearingEmptiesTheHistory compares with directly.
        for (const QString& line : run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            rows << line.split(QLatin1Char('\t'));
        return rows;
    }
};

// The items of a program file; -1, with the reason, when it cannot be read.
int itemsIn(const QString& path)
{
    QString error;
    const auto items = ProgramFile::read(path, &error);
    if (!items)
        qWarning().noquote() << error;
    return items ? int(items->size()) : -1;
}

} // namespace

class TestHistoryCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sendsAreListedWithTheirOutcome();
    void aRecordIsSentAgainWithItsSettings();
    void clearingEmptiesTheHistory();
    void anEmptiedHistoryKeepsItsCopies();
    void leftoversOfAKilledSendAreRemoved();
    void aHistoryThatCannotBeWrittenStopsTheSend();
    void windowCommandWithoutAnEditor();
    void badArguments_data();
    void badArguments();
};

void TestHistoryCommands::sendsAreListedWithTheirOutcome()
{
    SKIP_WITHOUT_PSEUDO_TERMINAL();
    Home home;
    VirtualSignProcess sign({kServed});
    QVERIFY(sign.ready());
    Run run = home.crossctl({"send", "--random", "no", home.program(1), kServed}, sign.link);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // One served and one silent sign: a single unanswered sign is enough for status 1 and a
    // "failed" outcome for the whole record.
    run = home.crossctl({"set-clock", kServed, kSilent}, sign.link);
    QCOMPARE(run.status, 1);

    // Newest first, so row 0 is the set-clock and row 1 the first send; the columns are number,
    // time, kind, caption, the signs joined by one space, and the outcome.
    const QList<QStringList> rows = home.history();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0).mid(2, 3), (QStringList{"clock", "SET TIME", kServed + " " + kSilent}));
    // The failure text names the silent sign and the command that got no answer; the served sign
    // must not appear in it.
    QVERIFY2(rows.at(0).at(5).startsWith(QStringLiteral("failed: XA010-0009: clock (DA)")),
             qPrintable(rows.at(0).at(5)));
    QVERIFY(!rows.at(0).at(5).contains(kServed));
    QCOMPARE(rows.at(1).at(0), QStringLiteral("1"));
    QCOMPARE(rows.at(1).mid(2), (QStringList{"normal-program", "Normal program", kServed, "ok"}));
    QVERIFY(QDateTime::fromString(rows.at(1).at(1), QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid());
    // Each record keeps a copy of the program it sent as temp/<number>.db, here the copy of record
    // 1.
    QVERIFY(QFileInfo::exists(home.dir.filePath(QStringLiteral("temp/1.db"))));

    QCOMPARE(home.history({"--limit", "1"}).size(), 1);

    // For scripts, the same as JSON.
    const QJsonArray records = QJsonDocument::fromJson(home.crossctl({"--json", "history"}).out.toUtf8()).array();
    QCOMPARE(records.size(), 2);
    const QJsonObject failed = records.at(0).toObject();
    QCOMPARE(failed.value("kind").toString(), QStringLiteral("clock"));
    QCOMPARE(failed.value("signs").toArray(), QJsonArray({kServed, kSilent}));
    QCOMPARE(failed.value("outcome").toString(), QStringLiteral("failed"));
    QVERIFY(failed.value("failures").toArray().first().toString().startsWith(kSilent + ": clock (DA)"));
    QCOMPARE(records.at(1).toObject().value("number").toInt(), 1);
    QCOMPARE(records.at(1).toObject().value("outcome").toString(), QStringLiteral("ok"));
}

void TestHistoryCommands::aRecordIsSentAgainWithItsSettings()
{
    SKIP_WITHOUT_PSEUDO_TERMINAL();
    Home home;
    VirtualSignProcess sign({kServed, QStringLiteral("XA010-0007")});
    QVERIFY(sign.ready());
    IniFile ini = home.ini();
    Brightness strong;
    strong.autoValue = 2;
    strong.level = 3;
    // Strong brightness is saved for normal programs before the first send, so record 1 is made
    // with it.
    QVERIFY(strong.save(ini, ProgramKind::Normal));
    // Record 1: three clock items to both signs.
    Run run = home.crossctl({"send", "--random", "no", home.program(3), kServed, "XA010-0007"}, sign.link);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Later sends change the settings and the program.
    QVERIFY(Brightness().save(ini, ProgramKind::Normal));
    run = home.crossctl({"send", "--random", "no", home.program(1), kServed}, sign.link);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // The number of records the sign has logged so far; only those after it belong to the resend.
    const int before = sign.settle();

    run = home.crossctl({"history-resend", "--random", "no", "1"}, sign.link);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    sign.settle();
    const QList<QJsonObject> again = sign.records().mid(before);
    QStringList toOther;
    int items = 0;
    QString brightness;
    // Gathers the commands that reached XA010-0007, counts the item records that reached kServed,
    // and keeps the payload of the last DC command seen.
    for (const QJsonObject& r : again) {
        if (r.value(QStringLiteral("serial")).toString() == QLatin1String("XA010-0007"))
            toOther << r.value(QStringLiteral("command")).toString();
        if (r.contains(QStringLiteral("item")) && r.value(QStringLiteral("serial")).toString() == kServed)
            ++items;
        if (r.value(QStringLiteral("command")).toString() == QLatin1String("DC"))
            brightness = r.value(QStringLiteral("payload")).toString();
    }
    // Both recorded signs, the recorded program of three items, the recorded strong brightness.
    QVERIFY2(toOther.contains(QStringLiteral("DC")), qPrintable(toOther.join(' ')));
    QCOMPARE(items, 3);
    QCOMPARE(brightness, QStringLiteral("33"));
    // After the resend, the ini again holds the brightness of record 1.
    QCOMPARE(Brightness::load(home.ini(), ProgramKind::Normal).index(), 3);
    // The repeated send is recorded too.
    const QList<QStringList> rows = home.history();
    QCOMPARE(rows.size(), 3);
    // The resend is now the newest row and lists both signs of record 1.
    QCOMPARE(rows.at(0).at(4), kServed + QStringLiteral(" XA010-0007"));
}

void TestHistoryCommands::clearingEmptiesTheHistory()
{
    SKIP_WITHOUT_PSEUDO_TERMINAL();
    Home home;
    VirtualSignProcess sign({kServed});
    QVERIFY(sign.ready());
    QCOMPARE(home.crossctl({"send", "--random", "no", home.program(1), kServed}, sign.link).status, 0);
    // history-clear talks to no sign, so it runs without a port.
    QCOMPARE(home.crossctl({"history-clear"}).status, 0);
    QCOMPARE(home.history(), QList<QStringList>());
    // Clearing keeps the temp folder but removes every copy in it.
    QVERIFY(QFileInfo(home.dir.filePath(QStringLiteral("temp"))).isDir());
    QCOMPARE(QDir(home.dir.filePath(QStringLiteral("temp"))).entryList(QDir::Files), QStringList());
    // A record cleared away cannot be sent again.
    QCOMPARE(home.crossctl({"history-resend", "1"}, sign.link).status, 2);
}

void TestHistoryCommands::anEmptiedHistoryKeepsItsCopies()
{
    SKIP_WITHOUT_PSEUDO_TERMINAL();
    Home home;
    VirtualSignProcess sign({kServed});
    QVERIFY(sign.ready());
    const QDir temp(home.dir.filePath(QStringLiteral("temp")));
    for (int items : {1, 2}) {
        const Run run = home.crossctl({"send", "--random", "no", home.program(items), kServed}, sign.link);
        QVERIFY2(run.status == 0, qPrintable(run.err));
    }
    // The copies of records 1 and 2, kept to compare with what is found after the move.
    const QByteArray first = readFile(temp.filePath(QStringLiteral("1.db")));
    const QByteArray second = readFile(temp.filePath(QStringLiteral("2.db")));
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    // history.mdb is emptied while temp still holds 1.db and 2.db; the next send numbers its
    // record 1 again, so its copy would collide with the old 1.db.
    writeFile(home.dir.filePath(QStringLiteral("history.mdb")));

    const Run run = home.crossctl({"send", "--random", "no", home.program(3), kServed}, sign.link);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    const QString aside = home.dir.filePath(QStringLiteral("temp.old"));
    // stderr names the folder the old copies were moved to, in native separators.
    QVERIFY2(run.err.contains(QDir::toNativeSeparators(aside)), qPrintable(run.err));
    QCOMPARE(readFile(QDir(aside).filePath(QStringLiteral("1.db"))), first);
    QCOMPARE(readFile(QDir(aside).filePath(QStringLiteral("2.db"))), second);
    // The new history has the one send, with its own copy.
    const QList<QStringList> rows = home.history();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().first(), QStringLiteral("1"));
    // Only the new record's copy is left in temp, and it holds the three-item program, not the old
    // one-item copy.
    QCOMPARE(temp.entryList(QDir::Files), QStringList{"1.db"});
    QCOMPARE(itemsIn(temp.filePath(QStringLiteral("1.db"))), 3);
}

void TestHistoryCommands::leftoversOfAKilledSendAreRemoved()
{
    SKIP_WITHOUT_PSEUDO_TERMINAL();
    Home home;
    VirtualSignProcess sign({kServed});
    QVERIFY(sign.ready());
    QCOMPARE(home.crossctl({"send", "--random", "no", home.program(1), kServed}, sign.link).status, 0);
    // A send killed at its copy's rename, another at its commit.
    const QDir temp(home.dir.filePath(QStringLiteral("temp")));
    // A temporary file beside a record's copy, as a killed rename leaves it, and a 2.db with no
    // record 2 in the history.
    writeFile(temp.filePath(QStringLiteral("2.db.Q7x2Lm.tmp")), "partial");
    writeFile(temp.filePath(QStringLiteral("2.db")), "no record");

    // Just listing the history removes both leftovers: before any further send, only record 1's
    // copy remains.
    QCOMPARE(home.history().size(), 1);
    QCOMPARE(temp.entryList(QDir::Files), QStringList{"1.db"});
    const Run run = home.crossctl({"send", "--random", "no", home.program(2), kServed}, sign.link);
    QVERIFY2(run.status == 0, qPrintable(run.err));
    // Number 2 is used again by the next send, and its copy holds that send's two items, not the
    // leftover text.
    QCOMPARE(temp.entryList(QDir::Files), (QStringList{"1.db", "2.db"}));
    QCOMPARE(itemsIn(temp.filePath(QStringLiteral("2.db"))), 2);
}

void TestHistoryCommands::aHistoryThatCannotBeWrittenStopsTheSend()
{
    SKIP_WITHOUT_PSEUDO_TERMINAL();
    Home home;
    VirtualSignProcess sign({kServed});
    QVERIFY(sign.ready());
    // A plain file where the temp folder must go, so no program copy can be written.
    writeFile(home.dir.filePath(QStringLiteral("temp")), "not a folder");
    const Run run = home.crossctl({"brightness", kServed}, sign.link);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.err.contains(QStringLiteral("temp")), qPrintable(run.err));
    // settle() counts the sign's log records, as at the start of the resend test; zero means the
    // brightness command never reached the sign.
    QCOMPARE(sign.settle(), 0);
}

void TestHistoryCommands::windowCommandWithoutAnEditor()
{
    // No pseudo terminal and no sign are needed: the command fails before anything is sent.
    Home home;
    const Run run = home.crossctl({"window-command", "CurrenShow0"});
    // Status 1 with "no editor" on stderr, unlike the status 2 that badArguments expects.
    QCOMPARE(run.status, 1);
    QVERIFY2(run.err.contains(QStringLiteral("no editor")), qPrintable(run.err));
}

void TestHistoryCommands::badArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("history with a word") << QStringList{"history", "all"};
    QTest::newRow("negative limit") << QStringList{"history", "--limit", "-2"};
    QTest::newRow("resend without a number") << QStringList{"history-resend"};
    QTest::newRow("resend of no number") << QStringList{"history-resend", "x"};
    // Record 9 in a fresh home, where the history is empty.
    QTest::newRow("resend of a missing record") << QStringList{"history-resend", "9"};
    QTest::newRow("clear with a word") << QStringList{"history-clear", "now"};
    QTest::newRow("window command without text") << QStringList{"window-command"};
}

// Run without a port: each row must be refused with status 2 and a message on stderr.
void TestHistoryCommands::badArguments()
{
    QFETCH(QStringList, arguments);
    Home home;
    const Run run = home.crossctl(arguments);
    QCOMPARE(run.status, 2);
    QVERIFY(!run.err.isEmpty());
}

QTEST_GUILESS_MAIN(TestHistoryCommands)
#include "TestHistoryCommands.moc"
