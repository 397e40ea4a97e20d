// crossctl against the virtual sign on a pseudo-terminal: the exact bytes on
// the line, the answers, and what a technician reads when a sign fails.

#include "CommandFrame.h"
#include "IniFile.h"
#include "SignCommands.h"
#include "StuffedFrame.h"
#include "support/Hex.h"
#include "support/ProcessText.h"
#include "support/TestFiles.h"
#include "support/VirtualSignProcess.h"

#include <QTest>

namespace {

// Runs the crossctl binary against a virtual sign process on a pseudo-terminal and checks its exit
// status, standard output and standard error, plus the frames the sign records receiving.
// crossctl() starts the program with a home folder, an optional port and the test's arguments, and
// returns a Result; frameHex() builds the expected hex of one command frame. Each test starts its
// own VirtualSignProcess, waits for ready(), runs crossctl one or more times on sign.link, then
// reads sign.records() to see what reached the line. Some tests reuse one temporary home across
// runs, so the settings file written by one run is read by the next.
struct Result
{
    // Every crossctl() call replaces the -1 with QProcess::exitCode().
    int status = -1;
    QString out;
    QString err;
};

// Without a port, crossctl takes the one of the home's settings.
Result crossctl(const QString& port, const QStringList& arguments, const QString& homePath = {})
{
    // With no home given, a fresh temporary folder is used, so the run starts with no settings
    // file; the folder is removed when this function returns.
    QTemporaryDir temporary;
    const QString home = homePath.isEmpty() ? temporary.path() : homePath;
    QProcess process;
    // The binary is found in the folder named by the CROSS_BIN_DIR macro; --home always comes
    // first, --port only when port is non-empty, then the caller's arguments.
    process.start(QDir(QStringLiteral(CROSS_BIN_DIR)).filePath(QStringLiteral("crossctl")),
                  QStringList{QStringLiteral("--home"), home} +
                      (port.isEmpty() ? QStringList() : QStringList{QStringLiteral("--port"), port}) + arguments);
    // Waits at most 60 seconds for crossctl to exit before its output is read.
    process.waitForFinished(60000);
    // Both streams go through processText() so they compare as plain QStrings.
    return {process.exitCode(), processText(process.readAllStandardOutput()),
            processText(process.readAllStandardError())};
}

// Builds the whole frame from serial, command and payload with CommandFrame and renders it as
// upper-case hex, the form the sign's records use for received bytes.
QString frameHex(const char* serial, quint8 command, const QByteArray& payload)
{
    return upperHex(CommandFrame::frame(CommandFrame::body(QLatin1String(serial), command, payload)));
}

} // namespace

class TestLinkEndToEnd : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commands_data();
    void commands();
    void summerTimeSequence();
    void storesWhatTheWindowStores();
    void aLateAnswerIsNotTakenForTheNextSign();
    void aGoneDemonstrationsTerminalIsNeverOpened();
};

// Each row gives crossctl's arguments, the virtual sign's options, the exit status, the frames the
// sign must receive in order, the exact standard output and a text that standard error must
// contain; an empty errHas matches any error output.
void TestLinkEndToEnd::commands_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("signOptions");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("frames"); // what the sign received, in order
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("errHas");

    using namespace SignCommands;
    // Spelled out in full so the row fixes the exact bytes on the line, not only what CommandFrame
    // builds.
    const QString outline = QStringLiteral("55FF55FF0058413031302D30303036E00101FF28");
    const QString syncRandom = QStringLiteral("55FF55FF0058413031302D30303036AD010102FF28");
    // One outline command with --sync and --random sends two frames: the outline first, then
    // synchronise and random.
    QTest::newRow("outline with synchronise and random")
        << QStringList{"outline", "XA010-0006", "1", "--sync", "1", "--random", "1"} << QStringList() << 0
        << QStringList{outline, syncRandom} << ""
        << "";
    // The version query uses a frame form of its own, and its answer is printed as four fields on
    // one line.
    QTest::newRow("version") << QStringList{"version", "XA010-0007"} << QStringList() << 0
                             << QStringList{"7E0158413031302D30303037E400007DE1277E"}
                             << "190123.5 6.2.10 190123 6210.190123\n"
                             << "";
    // The lower-case serial produces the same frame and output as the upper-case one.
    QTest::newRow("version, serial typed in lower case")
        << QStringList{"version", "xa010-0007"} << QStringList() << 0
        << QStringList{"7E0158413031302D30303037E400007DE1277E"} << "190123.5 6.2.10 190123 6210.190123\n"
        << "";
    // With --json the answer becomes an object with sorted keys and four-space indentation instead
    // of the plain line.
    QTest::newRow("version as JSON")
        << QStringList{"--json", "version", "XA010-0007"} << QStringList() << 0
        << QStringList{"7E0158413031302D30303037E400007DE1277E"}
        << "{\n    \"comparable\": 6210.190123,\n    \"label\": \"6.2.10 190123\",\n    \"serial\": \"XA010-0007\",\n"
           "    \"version\": \"190123.5\"\n}\n"
        << "";
    // -3 goes out as its two's-complement byte FD, written twice.
    QTest::newRow("temperature -3") << QStringList{"temperature", "XA010-0006", "-3"} << QStringList() << 0
                                    << QStringList{frameHex("XA010-0006", TemperatureCorrection, "\xFD\xFD")} << ""
                                    << "";
    QTest::newRow("driver style") << QStringList{"driver-style", "XA010-0006", "1"} << QStringList() << 0
                                  << QStringList{frameHex("XA010-0006", DriverStyle, "\x02\x02")} << ""
                                  << "";
    // The typed choice 2 is not the byte sent: it travels as 03.
    QTest::newRow("rotation 2 travels as 3") << QStringList{"rotation", "XA010-0006", "2"} << QStringList() << 0
                                             << QStringList{frameHex("XA010-0006", Rotation, "\x03\x03")} << ""
                                             << "";
    // Each frame sets a value of its own: the second goes even when the first failed.
    QTest::newRow("silent sign") << QStringList{"outline", "XA010-0006", "0", "--sync", "0", "--random", "0"}
                                 << QStringList{"--fault", "silent"} << 1
                                 << QStringList{frameHex("XA010-0006", Outline, QByteArray("\x00\x00", 2)),
                                                frameHex("XA010-0006", SynchroniseRandom, QByteArray(3, '\0'))}
                                 << ""
                                 << "XA010-0006: synchronise and random (AD) failed: no answer";
    // The first answer is refused, so the error names the outline step, its command E0 and the
    // byte received; the second frame still goes out, with payload 01 00 01 for sync on and random
    // off.
    QTest::newRow("wrong echo names the step")
        << QStringList{"outline", "XA010-0006", "1", "--sync", "1", "--random", "0"}
        << QStringList{"--fault", "wrong-echo"} << 1
        << QStringList{outline, frameHex("XA010-0006", SynchroniseRandom, QByteArray("\x01\x00\x01", 3))} << ""
        << "XA010-0006: outline (E0) failed: wrong answer (received AB)";
    // No virtual sign serves XA010-0009, so the clock command gets no answer; the frame list stays
    // empty because commands() only counts what was received for this row.
    QTest::newRow("sign of another serial stays silent")
        << QStringList{"set-clock", "XA010-0009"} << QStringList() << 1 << QStringList() << ""
        << "XA010-0009: clock (DA): no answer";
    // A silent sign still receives the version query exactly once; no second frame is expected.
    QTest::newRow("silent version query") << QStringList{"version", "XA010-0007"} << QStringList{"--fault", "silent"}
                                          << 1 << QStringList{"7E0158413031302D30303037E400007DE1277E"} << ""
                                          << "XA010-0007: version query (E4) failed: no answer";
}

void TestLinkEndToEnd::commands()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, signOptions);
    QFETCH(int, status);
    QFETCH(QStringList, frames);
    QFETCH(QString, out);
    QFETCH(QString, errHas);

    // The sign serves both serials used by the rows, so only XA010-0009 goes unanswered.
    VirtualSignProcess sign({QStringLiteral("XA010-0006"), QStringLiteral("XA010-0007")}, signOptions);
    QVERIFY(sign.ready());
    const Result result = crossctl(sign.link, arguments);
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, out);
    QVERIFY2(result.err.contains(errHas), qPrintable(result.err));

    QStringList received;
    // Records whose type is raw are left out; the others carry each received frame as hex under
    // bytes.
    for (const QJsonObject& record : sign.records()) {
        if (record.value(QStringLiteral("type")).toString() != QLatin1String("raw"))
            received << record.value(QStringLiteral("bytes")).toString();
    }
    // This row lists no frames, so the single received frame is counted instead of compared.
    if (QTest::currentDataTag() == QByteArray("sign of another serial stays silent")) {
        QCOMPARE(received.size(), 1); // heard, but not answered
        return;
    }
    QCOMPARE(received, frames);
}

void TestLinkEndToEnd::summerTimeSequence()
{
    // Options 00 01 02 06 and the counter at 3000: summer time on with 31 months.
    VirtualSignProcess sign({QStringLiteral("XA010-0006")}, {QStringLiteral("--counter"), QStringLiteral("3000")});
    QVERIFY(sign.ready());
    // From summer time off, turning it on sends A9, then A2, then A8, and the last frame's payload
    // carries the new state.
    const Result on =
        crossctl(sign.link, {QStringLiteral("summer-time"), QStringLiteral("XA010-0006"), QStringLiteral("on")});
    QVERIFY2(on.status == 0, qPrintable(on.err));
    QStringList commands;
    for (const QJsonObject& record : sign.records())
        commands << record.value(QStringLiteral("command")).toString();
    QCOMPARE(commands, QStringList({"A9", "A2", "A8"}));
    QCOMPARE(sign.records().last().value(QStringLiteral("payload")).toString(), QStringLiteral("0101021F23"));

    // Already on: only the query.
    const Result again =
        crossctl(sign.link, {QStringLiteral("summer-time"), QStringLiteral("XA010-0006"), QStringLiteral("on")});
    QCOMPARE(again.status, 0);
    // Records add up across runs on the same sign: three from the first run plus the single A9
    // query make four.
    QCOMPARE(sign.records().size(), 4);
    QCOMPARE(sign.records().last().value(QStringLiteral("command")).toString(), QStringLiteral("A9"));
}

// Runs several commands against one shared home and checks that each success writes its keys in
// the system section of vivizudu.ini, and that each failure leaves the file byte for byte
// unchanged.
void TestLinkEndToEnd::storesWhatTheWindowStores()
{
    VirtualSignProcess sign({QStringLiteral("XA010-0006")});
    QVERIFY(sign.ready());
    QTemporaryDir home;
    const IniFile ini(home.filePath(QStringLiteral("vivizudu.ini")));
    QCOMPARE(crossctl(sign.link, {"outline", "XA010-0006", "1", "--sync", "1", "--random", "0"}, home.path()).status,
             0);
    // --sync 1 and --random 0 are stored as the BBMode keys, and the serial acted on is stored as
    // HardSN.
    QCOMPARE(ini.readInt("system", "Outline", -1), 1);
    QCOMPARE(ini.readInt("system", "BBMode_SYNCHRONISE", -1), 1);
    QCOMPARE(ini.readInt("system", "BBMode_RANDOM", -1), 0);
    QCOMPARE(ini.readString("system", "HardSN"), QStringLiteral("XA010-0006"));
    // The port chosen for this run is not kept as the editor's port.
    QVERIFY(!ini.contains("system", "commpath"));

    QCOMPARE(crossctl(sign.link, {"temperature", "XA010-0006", "-3"}, home.path()).status, 0);
    // The fallback 99 lies outside the values tested, so a missing key can't pass as -3.
    QCOMPARE(ini.readInt("system", "regulateTem", 99), -3);
    QCOMPARE(crossctl(sign.link, {"driver-style", "XA010-0006", "1"}, home.path()).status, 0);
    QCOMPARE(ini.readInt("system", "HardStyle", -1), 1);
    QCOMPARE(crossctl(sign.link, {"rotation", "XA010-0006", "2"}, home.path()).status, 0);
    // CustomAngle keeps the typed choice 2, although 03 travels on the line.
    QCOMPARE(ini.readInt("system", "CustomAngle", -1), 2);
    // Outline values not given keep what is stored, and so does every key the outline does not change.
    QCOMPARE(crossctl(sign.link, {"outline", "XA010-0006", "1"}, home.path()).status, 0);
    // Only the outline was given, so sync 1 and random 0 come from the file, giving the
    // synchronise-and-random payload 01 00 01.
    QCOMPARE(sign.records().last().value(QStringLiteral("payload")).toString(), QStringLiteral("010001"));
    QCOMPARE(ini.readInt("system", "regulateTem", 99), -3);

    // Nothing is kept that did not reach the sign.
    VirtualSignProcess silent({QStringLiteral("XA010-0006")}, {QStringLiteral("--fault"), QStringLiteral("silent")});
    QVERIFY(silent.ready());
    // Snapshot after the successful runs; each failing command below must leave exactly these
    // bytes.
    const QByteArray before = readFile(home.filePath(QStringLiteral("vivizudu.ini")));
    // Every command that stores something, summer-time off included, is tried against the silent
    // sign, so each must exit with 1.
    for (const QStringList& command :
         {QStringList{"rotation", "XA010-0006", "1"}, QStringList{"temperature", "XA010-0006", "5"},
          QStringList{"driver-style", "XA010-0006", "0"}, QStringList{"outline", "XA010-0006", "0"},
          QStringList{"summer-time", "XA010-0006", "off"}}) {
        QCOMPARE(crossctl(silent.link, command, home.path()).status, 1);
        QCOMPARE(readFile(home.filePath(QStringLiteral("vivizudu.ini"))), before);
    }
}

// Sends the clock to two serials in one call while every answer arrives too late, so each sign's
// step fails on its own.
void TestLinkEndToEnd::aLateAnswerIsNotTakenForTheNextSign()
{
    // Every answer comes a second after the wait is over: the first sign's AA
    // arrives while the link would wait for the second sign's.
    VirtualSignProcess sign({QStringLiteral("XA010-0006"), QStringLiteral("XA010-0007")},
                            {QStringLiteral("--fault"), QStringLiteral("late")});
    QVERIFY(sign.ready());
    const Result result = crossctl(sign.link, {"set-clock", "XA010-0006", "XA010-0007"});
    QCOMPARE(result.status, 1);
    // The final error lists both failed steps, separated by a semicolon, after a single crossctl
    // prefix.
    QVERIFY2(result.err.contains(QStringLiteral("crossctl: failed: XA010-0006: clock (DA); XA010-0007: clock (DA)")),
             qPrintable(result.err));
    // Both clocks went out, each whole.
    QStringList serials;
    // Exactly one record per serial shows that each clock frame went out once and whole, with no
    // resend.
    for (const QJsonObject& record : sign.records())
        serials << record.value(QStringLiteral("serial")).toString();
    QCOMPARE(serials, QStringList({"XA010-0006", "XA010-0007"}));
}

// Checks that a commpath pointing to the old Demo/sign link, or to a demo: name, makes crossctl
// refuse to run instead of opening the path.
void TestLinkEndToEnd::aGoneDemonstrationsTerminalIsNeverOpened()
{
    // Earlier versions linked "Demo/sign" to the demonstration's terminal;
    // that sign is gone, and another program holds the terminal now.
    VirtualSignProcess other({QStringLiteral("XA010-0006")});
    QVERIFY(other.ready());
    QTemporaryDir home;
    QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Demo")));
    const QString left = home.filePath(QStringLiteral("Demo/sign"));
    // The link points at a live virtual sign, so any open and write would show up in its records.
    QVERIFY(QFile::link(other.link, left));
    QVERIFY(IniFile(home.filePath(QStringLiteral("vivizudu.ini"))).writeString("system", "commpath", left));
    // Both forms, a path under Demo/sign and a demo: name, must end with the same message.
    for (const QString& path : {left, QStringLiteral("demo:XA099-9999")}) {
        QVERIFY(IniFile(home.filePath(QStringLiteral("vivizudu.ini"))).writeString("system", "commpath", path));
        // No --port is passed, so crossctl has only commpath from the home's settings to go by.
        const Result result = crossctl(QString(), {"version", "XA010-0006"}, home.path());
        QCOMPARE(result.status, 1);
        QVERIFY2(result.err.contains(QStringLiteral("demonstration sign runs inside the editor only")),
                 qPrintable(result.err));
    }
    // Zero records after settle() show that nothing reached the program holding the terminal.
    other.settle();
    QCOMPARE(other.records().size(), 0);
}

// QTEST_GUILESS_MAIN runs the tests with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestLinkEndToEnd)
#include "TestLinkEndToEnd.moc"
