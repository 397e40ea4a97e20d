// The built programs as a user starts them: crossedit's single instance and
// shutdown, crossctl's front end.

#include "IniFile.h"
#include "SingleInstance.h"

#include "support/ProcessText.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif
#include <vector>

namespace {

// Folder of the built programs, fixed when the build is configured.
const QString kBin = QStringLiteral(CROSS_BIN_DIR);

// An editor process that is always ended, even when a check fails.
struct Editor
{
    // Held through a pointer so the QProcess outlives moves of Editor and stays at one address for
    // the destructor.
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();

    // Starts crossedit on the given home with the parameters after --home; the caller's
    // environment is copied and extended.
    Editor(const QString& home, const QStringList& parameters = {},
           QProcessEnvironment env = QProcessEnvironment::systemEnvironment())
    {
        // The offscreen platform lets the editor start where there is no display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        // The editor's stderr goes straight to the test's own, so its messages appear in the test
        // log.
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QDir(kBin).filePath(QStringLiteral("crossedit")),
                       QStringList{QStringLiteral("--home"), home} + parameters);
    }
    // Kills an editor still running and waits up to 5 seconds, so a failed check leaves no process
    // behind.
    ~Editor()
    {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    bool running() const { return process->state() == QProcess::Running; }
};

// True only when something accepts a connection on the home's single-instance server name within
// 100 milliseconds.
bool listening(const QString& home)
{
    QLocalSocket socket;
    socket.connectToServer(SingleInstance::serverName(home));
    return socket.waitForConnected(100);
}

// finished is false when crossctl had to be killed after the time limit; status is then whatever
// the killed process reports.
struct Result
{
    int status;
    QString out;
    QString err;
    bool finished;
};

QString crossctlPath()
{
    return QDir(kBin).filePath(QStringLiteral("crossctl"));
}

// Ended when it hangs, so that a hanging command fails the test instead of blocking it.
Result crossctl(const QStringList& arguments)
{
    QProcess process;
    process.start(crossctlPath(), arguments);
    // A command that does not end within 10 seconds is killed, and finished records that, so tests
    // can tell a hang from a failure.
    const bool finished = process.waitForFinished(10000);
    if (!finished) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitCode(), processText(process.readAllStandardOutput()),
            processText(process.readAllStandardError()), finished};
}

// A sign serial used in the tests.
const QString kSerial = QStringLiteral("XA010-0001");
// The serial used with --port demo: each command addresses it explicitly.
const QString kDemoSerial = QStringLiteral("XA099-9999");

// The settings commands of a home, sending to a device that does not exist:
// they store, then fail to send.
// With the demonstration sign, which acknowledges what it is sent.
QStringList atHomeWithDemo(const QTemporaryDir& home, const QStringList& command)
{
    // The global options come first and the command's own words follow them.
    return QStringList{QStringLiteral("--home"), home.path(), QStringLiteral("--port"), QStringLiteral("demo")} +
           command;
}

// In native separators because crossctl names the configuration that way in its errors, which the
// tests search.
QString nativeIniPath(const QTemporaryDir& home)
{
    return QDir::toNativeSeparators(home.filePath(QStringLiteral("vivizudu.ini")));
}

} // namespace

class TestPrograms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editorStartsMarksFontAndCleansUpOnClose();
    void editorWithoutADisplay_data();
    void editorWithoutADisplay();
    void secondStartHandsOverToTheFirst_data();
    void secondStartHandsOverToTheFirst();
    void crossctlKnownSigns();
    void crossctlSeedsTheHomeItOpensFirst();
    void windowCommandReachesTheRunningEditor();
    void burstOfWindowCommandsAllArrive();
    void anotherUsersLockOrSocketIsRefused_data();
    void anotherUsersLockOrSocketIsRefused();
    void crossctlFrontEnd_data();
    void crossctlFrontEnd();
    void crossctlQuietAndWithoutGuiUnlessItDraws_data();
    void crossctlQuietAndWithoutGuiUnlessItDraws();
    void settingCommandsSideBySideKeepBoth();
    void simultaneousStartsLeaveOneEditor();
    void killedEditorsLockIsTakenOver();
    void protectedConfigurationIsNeverWritten_data();
    void protectedConfigurationIsNeverWritten();
    void hostileConfigurationIsRefused_data();
    void hostileConfigurationIsRefused();
};

void TestPrograms::editorWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    // Each row gives the arguments, the exit status and a text that stdout and stderr must each
    // contain; an empty text always matches.
    QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage:"
                          << "";
    QTest::newRow("version") << QStringList{"--version"} << 0 << "crossedit " CROSS_VERSION << "";
    // With no display variables the window cannot open, so the editor must exit with 1 and say
    // why.
    QTest::newRow("the window") << QStringList{} << 1 << ""
                                << "no display";
}

void TestPrograms::editorWithoutADisplay()
{
#ifdef Q_OS_WIN
    QSKIP("not on Windows: a missing display is a Linux desktop's matter");
#endif
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing all three variables leaves the editor no platform to pick.
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        env.remove(QLatin1String(name));
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QDir(kBin).filePath(QStringLiteral("crossedit")),
                  QStringList{QStringLiteral("--home"), home.path()} + arguments);
    // The editor must exit on its own within 20 seconds, with a normal exit and the expected
    // status.
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), status);
    const QString stdOut = processText(process.readAllStandardOutput());
    const QString stdErr = processText(process.readAllStandardError());
    QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
}

void TestPrograms::editorStartsMarksFontAndCleansUpOnClose()
{
#ifdef Q_OS_WIN
    QSKIP("not on Windows: offscreen, the editor has no window for a close to reach; "
          "the installer test closes one on a display");
#endif
    QTemporaryDir home;
    Editor editor(home.path());
    QVERIFY(editor.process->waitForStarted());
    const IniFile ini(QDir(home.path()).filePath(QStringLiteral("vivizudu.ini")));
    // The editor writes font=1 into the home's configuration on start; polling for up to 15
    // seconds waits for that write.
    QTRY_COMPARE_WITH_TIMEOUT(ini.readInt(QStringLiteral("system"), QStringLiteral("font"), 0), 1, 15000);
    // Listening on the single-instance server shows the editor finished starting, before files are
    // planted.
    QTRY_VERIFY_WITH_TIMEOUT(listening(home.path()), 15000);

    QDir dir(home.path());
    dir.mkpath(QStringLiteral("Data1"));
    // Two bitmaps at the top of the home and one in a subfolder: closing must remove only the
    // top-level ones.
    for (const char* name : {"1.bmp", "Texte.0_XA0.bmp", "Data1/kept.bmp"}) {
        QFile file(dir.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    editor.process->terminate(); // closes the main window as its Exit menu does
    QVERIFY(editor.process->waitForFinished(15000));
    QCOMPARE(editor.process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(editor.process->exitCode(), 0);
    // Every bitmap at the top level is gone, yet the one in Data1 remains.
    QVERIFY(dir.entryList({QStringLiteral("*.bmp")}, QDir::Files).isEmpty());
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("Data1/kept.bmp"))));
}

void TestPrograms::secondStartHandsOverToTheFirst_data()
{
    QTest::addColumn<QStringList>("parameters");
    QTest::addColumn<bool>("keepsRunning");
    // Without parameters the second start must end at once with status 0; with HistoryShow it must
    // keep running beside the first.
    QTest::newRow("no parameter: ends") << QStringList() << false;
    QTest::newRow("HistoryShow: runs beside the first") << QStringList({"HistoryShow"}) << true;
}

void TestPrograms::secondStartHandsOverToTheFirst()
{
    QFETCH(QStringList, parameters);
    QFETCH(bool, keepsRunning);

    QTemporaryDir home;
    Editor first(home.path());
    // The first must be listening before the second starts, otherwise both could race for the
    // single instance.
    QTRY_VERIFY_WITH_TIMEOUT(listening(home.path()), 15000);

    Editor second(home.path(), parameters);
    QVERIFY(second.process->waitForStarted());
    if (keepsRunning) {
        // Still running after 2 seconds counts as running beside the first.
        QVERIFY(!second.process->waitForFinished(2000));
        QVERIFY(second.running());
    } else {
        QVERIFY2(second.process->waitForFinished(2000), "a second start without parameters must end at once");
        QCOMPARE(second.process->exitCode(), 0);
    }
    // Either way the first editor stays and keeps its server.
    QVERIFY(first.running());
    QVERIFY(listening(home.path()));
}

void TestPrograms::windowCommandReachesTheRunningEditor()
{
    QTemporaryDir home;
    const QStringList command{QStringLiteral("--home"), home.path(), QStringLiteral("window-command"),
                              QStringLiteral("CurrenShow0")};
    // With no editor running the command has nowhere to go and must exit with 1.
    Result result = crossctl(command);
    QCOMPARE(result.status, 1);
    Editor editor(home.path());
    QTRY_VERIFY_WITH_TIMEOUT(listening(home.path()), 15000);
    // The same command succeeds once the editor listens, and the editor survives it.
    result = crossctl(command);
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QVERIFY(editor.running());
}

// A script starting many commands at once: each waits its turn.
void TestPrograms::burstOfWindowCommandsAllArrive()
{
    constexpr int kCommands = 100;
    QTemporaryDir home;
    Editor editor(home.path());
    QTRY_VERIFY_WITH_TIMEOUT(listening(home.path()), 15000);
    std::vector<std::unique_ptr<QProcess>> commands;
    for (int i = 0; i < kCommands; ++i) {
        commands.push_back(std::make_unique<QProcess>());
        // A hundred crossctl processes started without waiting, alternating CurrenShow0 and
        // CurrenShow1 by the parity of i.
        commands.back()->start(crossctlPath(), {QStringLiteral("--home"), home.path(), QStringLiteral("window-command"),
                                                QStringLiteral("CurrenShow%1").arg(i % 2)});
    }
    int sent = 0;
    QString failures;
    for (const auto& command : commands) {
        // Each command may wait its turn for up to 60 seconds.
        QVERIFY(command->waitForFinished(60000));
        if (command->exitCode() == 0)
            ++sent;
        else
            failures += processText(command->readAllStandardError());
    }
    // Every command must succeed; the stderr of those that failed becomes the failure message.
    QVERIFY2(sent == kCommands, qPrintable(failures));
    QVERIFY(editor.running());
}

void TestPrograms::anotherUsersLockOrSocketIsRefused_data()
{
    QTest::addColumn<bool>("socket");
    QTest::newRow("lock") << false;
    QTest::newRow("listening socket") << true;
}

// What another user plants where the editor keeps its lock and socket
// neither stops the editor silently nor receives the commands.
void TestPrograms::anotherUsersLockOrSocketIsRefused()
{
#ifndef Q_OS_UNIX
    QSKIP("not on Windows: a Unix runtime folder and its files' owners");
#else
    QFETCH(bool, socket);
    // lchown below needs root; other users skip the test.
    if (::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir home;
    QTemporaryDir runtime;
    // The runtime folder is the test's own and closed to others, so only the planted file belongs
    // to another owner.
    QVERIFY(QFile::setPermissions(runtime.path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // The planted file takes the last component of the home's server name, the socket itself or
    // its name plus .lock.
    const QString name = QFileInfo(SingleInstance::serverName(home.path())).fileName();
    const QString planted = runtime.filePath(socket ? name : name + QStringLiteral(".lock"));
    QLocalServer other;
    if (socket) {
        QVERIFY(other.listen(planted));
    } else {
        QFile lock(planted);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        // Some lock content, so the file is not empty.
        lock.write("1\ncrossedit\nhost\n");
    }
    // Hands the planted file, not a link target, to another user and group id.
    QVERIFY(::lchown(QFile::encodeName(planted).constData(), 65534, 65534) == 0);

    QProcess command;
    command.setProcessEnvironment(env);
    command.start(crossctlPath(), {QStringLiteral("--home"), home.path(), QStringLiteral("window-command"),
                                   QStringLiteral("CurrenShow1")});
    QVERIFY(command.waitForFinished(10000));
    const QString commandErr = processText(command.readAllStandardError());
    // The command refuses with 2, naming the planted path and its owner, and prints nothing on
    // stdout.
    QCOMPARE(command.exitCode(), 2);
    QVERIFY2(commandErr.contains(planted) && commandErr.contains(QLatin1String("nobody")), qPrintable(commandErr));
    QVERIFY(command.readAllStandardOutput().isEmpty());
    // The planted server must have received no connection: the command never talked to it.
    QVERIFY(!other.waitForNewConnection(0));

    // The editor says so in a box, which stays until it is answered: its
    // words on stderr show it refused, and it never listens.
    QProcess editor;
    // The same runtime folder, now with the offscreen platform so the editor can start.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    editor.setProcessEnvironment(env);
    editor.start(QDir(kBin).filePath(QStringLiteral("crossedit")), {QStringLiteral("--home"), home.path()});
    QString editorErr;
    // Each poll drains stderr, so the text is accumulated across polls until the planted path
    // appears.
    QTRY_VERIFY_WITH_TIMEOUT((editorErr += processText(editor.readAllStandardError())).contains(planted), 15000);
    QVERIFY2(editorErr.contains(QLatin1String("nobody")), qPrintable(editorErr));
    // The editor too must not have connected to the planted server.
    QVERIFY(!other.waitForNewConnection(0));
    // The editor left the planted file's owner as it was.
    QCOMPARE(QFileInfo(planted).ownerId(), 65534u);
    editor.kill();
    editor.waitForFinished(5000);
#endif
}

void TestPrograms::crossctlSeedsTheHomeItOpensFirst()
{
    // Several at once on a home nobody opened: each file of the shipped data
    // arrives whole, once, and nothing half-made stays.
    QTemporaryDir parent;
    // A home path with a space that does not exist yet, so each run must create and seed it.
    const QString home = parent.filePath(QStringLiteral("never opened"));
    std::vector<std::unique_ptr<QProcess>> runs;
    // Four runs at once compete to seed the same home.
    for (int i = 0; i < 4; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(crossctlPath(), {QStringLiteral("--home"), home, QStringLiteral("signs")});
    }
    for (const auto& run : runs) {
        QVERIFY(run->waitForFinished(30000));
        QCOMPARE(run->exitCode(), 0);
        // Seeding must succeed quietly in every run.
        QCOMPARE(run->readAllStandardError(), QByteArray());
    }
    // Every shipped file must be present in the home with the same bytes.
    const QString shipped = QDir(kBin).filePath(QStringLiteral("share"));
    QDirIterator it(shipped, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = QDir(home).filePath(QDir(shipped).relativeFilePath(from));
        QFile a(from), b(to);
        QVERIFY2(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly), qPrintable(to));
        QVERIFY2(a.readAll() == b.readAll(), qPrintable(to));
        ++files;
    }
    QVERIFY(files > 0);
    // No .tmp file may remain anywhere in the home, hidden files included; the failure message
    // names the first one found.
    QDirIterator left(home, {QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QVERIFY2(!left.hasNext(), qPrintable(left.hasNext() ? left.next() : QString()));
    // What the user changed stays: a seed only adds what is missing.
    QVERIFY(IniFile(QDir(home).filePath(QStringLiteral("vivizudu.ini")))
                .writeString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("ENGLISH")));
    // A changed setting and a deleted shipped file test what the next seed does to each.
    QVERIFY(QFile::remove(QDir(home).filePath(QStringLiteral("language/ITALIANO.ini"))));
    // After reseeding, the user's value stays and the removed file is back.
    QCOMPARE(crossctl({QStringLiteral("--home"), home, QStringLiteral("signs")}).status, 0);
    QCOMPARE(IniFile(QDir(home).filePath(QStringLiteral("vivizudu.ini")))
                 .readString(QStringLiteral("Language"), QStringLiteral("Language")),
             QStringLiteral("ENGLISH"));
    QVERIFY(QFileInfo::exists(QDir(home).filePath(QStringLiteral("language/ITALIANO.ini"))));
}

void TestPrograms::crossctlKnownSigns()
{
    QTemporaryDir home;
    const QStringList atHome = {QStringLiteral("--home"), home.path()};
    // A serial that climbs out of the folder is refused with status 2 and leaves Regedit without
    // any entry.
    Result refused = crossctl(atHome + QStringList{"add-sign", "../evil"});
    QCOMPARE(refused.status, 2);
    QVERIFY(refused.err.contains(QStringLiteral("not a sign serial number")));
    QVERIFY(QDir(home.filePath("Regedit")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    QCOMPARE(crossctl(atHome + QStringList{"add-sign", "XB010-0001"}).status, 0);
    QCOMPARE(crossctl(atHome + QStringList{"add-sign", "XA010-0006"}).status, 0);
    // Listed in serial order although XB010-0001 was added first, one tab-separated line per sign.
    QCOMPARE(crossctl(atHome + QStringList{"signs"}).out, QStringLiteral("XA010-0006\tclass 2\nXB010-0001\tclass 1\n"));
    // For scripts: the same as JSON.
    QJsonParseError parsed;
    const QJsonDocument json =
        QJsonDocument::fromJson(crossctl(QStringList{"--json"} + atHome + QStringList{"signs"}).out.toUtf8(), &parsed);
    // The JSON output must parse without error and hold the same signs as objects.
    QCOMPARE(parsed.error, QJsonParseError::NoError);
    QCOMPARE(json.array(), QJsonArray({QJsonObject{{"serial", "XA010-0006"}, {"class", 2}},
                                       QJsonObject{{"serial", "XB010-0001"}, {"class", 1}}}));
    QCOMPARE(crossctl(atHome + QStringList{"remove-sign", "XB010-0001"}).status, 0);
    QCOMPARE(crossctl(atHome + QStringList{"signs"}).out, QStringLiteral("XA010-0006\tclass 2\n"));

    // A serial typed in lower case is the same sign, stored in upper case.
    QCOMPARE(crossctl(atHome + QStringList{"add-sign", "xa010-0006"}).status, 0);
    QCOMPARE(crossctl(atHome + QStringList{"add-sign", "xc210-0001"}).status, 0);
    QCOMPARE(crossctl(atHome + QStringList{"signs"}).out, QStringLiteral("XA010-0006\tclass 2\nXC210-0001\tclass 2\n"));
    QVERIFY(QFile::exists(home.filePath("Regedit/XC210-0001.ini")));
    // An entry written by hand in lower case is found and removed as well.
    QVERIFY(QFile::rename(home.filePath("Regedit/XC210-0001.ini"), home.filePath("Regedit/xc210-0001.ini")));
    QCOMPARE(crossctl(atHome + QStringList{"signs"}).out, QStringLiteral("XA010-0006\tclass 2\nXC210-0001\tclass 2\n"));
    QCOMPARE(crossctl(atHome + QStringList{"remove-sign", "XC210-0001"}).status, 0);
    QCOMPARE(crossctl(atHome + QStringList{"signs"}).out, QStringLiteral("XA010-0006\tclass 2\n"));

    // A file name cannot forge lines or reach the terminal. Windows allows
    // neither in a file name.
#ifndef Q_OS_WIN
    QFile forged(home.filePath("Regedit/XA010-0007\nXZ999-9999 \x1b[2J.ini"));
    QVERIFY(forged.open(QIODevice::WriteOnly));
    forged.close();
    const QString listed = crossctl(atHome + QStringList{"signs"}).out;
    // Two lines means the forged name, newline included, is printed as one line with the known
    // sign.
    QCOMPARE(listed.count('\n'), 2);
    // The escape character is shown as the text \x1b and the newline as \n, so nothing reaches the
    // terminal raw.
    QVERIFY2(!listed.contains(QChar(0x1b)) && listed.contains("\\nXZ999-9999 \\x1b[2J"), qPrintable(listed));
#endif
}

void TestPrograms::crossctlFrontEnd_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("stdoutHas");
    QTest::addColumn<QString>("stderrHas");

    QTest::newRow("help") << QStringList({"--help"}) << 0 << "Usage: crossctl"
                          << "";
    QTest::newRow("version") << QStringList({"--version"}) << 0 << "crossctl " CROSS_VERSION << "";
    // Each row gives the arguments, the expected exit status and a text that stdout and stderr
    // must each contain; status 2 marks a usage error.
    QTest::newRow("no command") << QStringList() << 2 << ""
                                << "Usage: crossctl";
    QTest::newRow("unknown command") << QStringList({"--home", "/tmp", "frobnicate"}) << 2 << ""
                                     << "unknown command frobnicate";
    QTest::newRow("option without value") << QStringList({"--port"}) << 2 << ""
                                          << "--port needs a value";
    QTest::newRow("unknown option") << QStringList({"--fast"}) << 2 << ""
                                    << "unknown option --fast";
    QTest::newRow("home given twice") << QStringList({"--home", "/tmp", "--home=/var", "signs"}) << 2 << ""
                                      << "--home is given twice";
    // The count of repetitions is named in the message, for flags and for options with values
    // alike.
    QTest::newRow("random given twice") << QStringList({"--home", "/nonexistent", "send", "--random", "no", "--random",
                                                        "yes", "p.db", "XA010-0006"})
                                        << 2 << ""
                                        << "--random is given 2 times";
    QTest::newRow("sync flag given twice")
        << QStringList({"--home", "/nonexistent", "send", "--sync", "--sync", "p.db", "XA010-0006"}) << 2 << ""
        << "--sync is given 2 times";
    QTest::newRow("outline option given twice")
        << QStringList({"--home", "/nonexistent", "outline", "XA010-0006", "1", "--sync", "0", "--sync", "1"}) << 2
        << ""
        << "--sync is given 2 times";
}

void TestPrograms::crossctlFrontEnd()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, stdoutHas);
    QFETCH(QString, stderrHas);
    // crossctl runs without a home or port beyond what the row passes, so the front end's checks
    // come before anything else.
    const Result result = crossctl(arguments);
    QCOMPARE(result.status, status);
    QVERIFY2(result.out.contains(stdoutHas), qPrintable(result.out));
    QVERIFY2(result.err.contains(stderrHas), qPrintable(result.err));
}

void TestPrograms::crossctlQuietAndWithoutGuiUnlessItDraws_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<bool>("drawing");
    QTest::newRow("help") << QStringList({"--help"}) << false;
    QTest::newRow("version") << QStringList({"--version"}) << false;
    QTest::newRow("signs") << QStringList({"signs"}) << false;
    QTest::newRow("add-sign") << QStringList({"add-sign", "XA010-0006"}) << false;
    // Only render draws, and so only render may need the GUI layer.
    QTest::newRow("render") << QStringList({"render", "--family", "XA0", "Hello", "h.bmp"}) << true;
}

void TestPrograms::crossctlQuietAndWithoutGuiUnlessItDraws()
{
    QFETCH(QStringList, command);
    QFETCH(bool, drawing);
    QTemporaryDir home;
    // As from a scheduled job: no runtime folder. A platform that does not
    // exist stops any program that starts the GUI layer.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing the runtime folder gives the conditions of a scheduled job.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    // Runs the command with the given platform; the environment is captured by reference, so each
    // call replaces the platform.
    auto run = [&](const QString& platform) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(home.path());
        process.start(crossctlPath(), QStringList({"--home", home.path()}) + command);
        process.waitForFinished(20000);
        // A crash is turned into -1, so it cannot pass as status 0.
        return std::pair{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                         processText(process.readAllStandardError())};
    };
    const auto [status, err] = run(QStringLiteral("offscreen"));
    QCOMPARE(status, 0);
    // Success with offscreen must also be silent on stderr.
    QVERIFY2(err.isEmpty(), qPrintable(err));
    // A command that does not draw must still succeed when the platform cannot exist, showing it
    // never started the GUI layer.
    if (!drawing)
        QCOMPARE(run(QStringLiteral("no-such-platform")).first, 0);
}

// Two programs storing different keys of one configuration at the same
// moment: each keeps the other's update.
void TestPrograms::settingCommandsSideBySideKeepBoth()
{
    QTemporaryDir home;
    const IniFile ini(home.filePath(QStringLiteral("vivizudu.ini")));
    // Ten rounds with values that change from round to round, so a lost update shows; round 4, for
    // instance, sends rotation 1 and style 0.
    for (int round = 1; round <= 10; ++round) {
        const QString rotation = QString::number(round % 3);
        const QString style = QString::number(round % 2);
        QProcess rotating;
        QProcess styling;
        // Both commands start before either is waited for, so their writes to the configuration
        // overlap.
        rotating.start(crossctlPath(), atHomeWithDemo(home, {QStringLiteral("rotation"), kDemoSerial, rotation}));
        styling.start(crossctlPath(), atHomeWithDemo(home, {QStringLiteral("driver-style"), kDemoSerial, style}));
        QVERIFY(rotating.waitForFinished(10000));
        QVERIFY(styling.waitForFinished(10000));
        // Each key must hold the value its own command sent this round.
        QCOMPARE(ini.readString(QStringLiteral("system"), QStringLiteral("CustomAngle")), rotation);
        QCOMPARE(ini.readString(QStringLiteral("system"), QStringLiteral("HardStyle")), style);
    }
    // After all rounds no lock file remains beside the configuration.
    QVERIFY(!QFile::exists(IniFile::lockPath(ini.path())));
}

void TestPrograms::simultaneousStartsLeaveOneEditor()
{
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir home;
        Editor a(home.path());
        Editor b(home.path());
        QVERIFY(a.process->waitForStarted());
        QVERIFY(b.process->waitForStarted());
        // Two starts on one home: wait until one of them ends, then until the survivor listens.
        QTRY_VERIFY_WITH_TIMEOUT(!a.running() || !b.running(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(listening(home.path()), 15000);
        // Exactly one must still run, and the one that ended must have ended normally with 0.
        QVERIFY2(a.running() != b.running(), "exactly one editor keeps running");
        const Editor& ended = a.running() ? b : a;
        QCOMPARE(ended.process->exitStatus(), QProcess::NormalExit);
        QCOMPARE(ended.process->exitCode(), 0);
    }
}

void TestPrograms::killedEditorsLockIsTakenOver()
{
    QTemporaryDir home;
    {
        Editor killed(home.path());
        QTRY_VERIFY_WITH_TIMEOUT(listening(home.path()), 15000);
        // Killing stops the editor without its cleanup, so its lock file stays behind.
        killed.process->kill();
        QVERIFY(killed.process->waitForFinished(5000));
    }
    // The lock file is still there when the next editor starts.
    QVERIFY(QFile::exists(SingleInstance::lockPath(home.path())));
    Editor next(home.path());
    // The next editor takes over the stale lock and listens.
    QTRY_VERIFY_WITH_TIMEOUT(listening(home.path()), 15000);
    QVERIFY(next.running());
}

void TestPrograms::protectedConfigurationIsNeverWritten_data()
{
    QTest::addColumn<QString>("protection");
    QTest::addColumn<QStringList>("command");

    // Each row protects the configuration either by making it read-only or by putting a folder
    // where the file should be.
    QTest::newRow("outline, read-only") << "read-only" << QStringList({"outline", kDemoSerial, "1"});
    QTest::newRow("summer-time, read-only") << "read-only" << QStringList({"summer-time", kDemoSerial, "off"});
    QTest::newRow("rotation, read-only") << "read-only" << QStringList({"rotation", kDemoSerial, "2"});
    QTest::newRow("outline, a folder in its place") << "folder" << QStringList({"outline", kDemoSerial, "1"});
}

// The command goes on with its values and says that none was stored.
void TestPrograms::protectedConfigurationIsNeverWritten()
{
    QFETCH(QString, protection);
    QFETCH(QStringList, command);

    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("vivizudu.ini"));
    // The known earlier content, in CRLF lines, which must remain byte for byte.
    const QByteArray before("[system]\r\nOutline=0\r\nDST=1\r\nCustomAngle=0\r\n");
    if (protection == QLatin1String("read-only")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
        file.close();
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser));
    } else {
        // mkpath creates a folder at the configuration's own path.
        QVERIFY(QDir().mkpath(path));
    }
    // Recorded so the test can show that crossctl did not change them.
    const auto permissions = QFile::permissions(path);

    // What the sign acknowledged would be stored.
    const Result result = crossctl(atHomeWithDemo(home, command));
    // The command must end on its own and say both that nothing was stored and where.
    QVERIFY(result.finished);
    QVERIFY2(result.err.contains(QStringLiteral("nothing was stored")), qPrintable(result.err));
    QVERIFY2(result.err.contains(nativeIniPath(home)), qPrintable(result.err));
    // Permissions and content, or the folder, stay exactly as they were.
    QCOMPARE(QFile::permissions(path), permissions);
    if (protection == QLatin1String("read-only")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    } else {
        QVERIFY(QFileInfo(path).isDir());
    }
}

void TestPrograms::hostileConfigurationIsRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // A 50 MB file, a link to a device and a pipe must each be refused with the given reason.
    QTest::newRow("50 MB") << "large"
                           << "larger than";
#ifdef Q_OS_UNIX
    QTest::newRow("link to /dev/zero") << "device"
                                       << "not a regular file";
    QTest::newRow("pipe") << "pipe"
                          << "not a regular file";
#endif
}

// Neither exhausted, nor blocked, nor silent: the command names the file and
// stores nothing.
void TestPrograms::hostileConfigurationIsRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);

    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("vivizudu.ini"));
    if (kind == QLatin1String("large")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[system]\nCustomAngle=1\n");
        // resize extends the file to 52,428,800 bytes after the small valid start.
        QVERIFY(file.resize(50 * 1024 * 1024));
    } else if (kind == QLatin1String("device")) {
        // A symbolic link at the configuration's path whose target is a device, not a regular
        // file.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    } else {
        // mkfifo makes a named pipe in the configuration's place; reading one can wait for a
        // writer that never comes.
        QVERIFY(QProcess::execute(QStringLiteral("mkfifo"), {path}) == 0);
    }
    // Taken before the command so size and link status can be compared after it.
    const QFileInfo before(path);

    const Result result =
        crossctl(atHomeWithDemo(home, {QStringLiteral("rotation"), kDemoSerial, QStringLiteral("2")}));
    QVERIFY2(result.finished, "the command must not hang on the file");
    // The command must say both that it cannot read the configuration, with the reason, and that
    // it cannot write it.
    QVERIFY2(result.err.contains(QStringLiteral("Cannot read ") + nativeIniPath(home)), qPrintable(result.err));
    QVERIFY2(result.err.contains(reason), qPrintable(result.err));
    QVERIFY2(result.err.contains(QStringLiteral("Cannot write ") + nativeIniPath(home)), qPrintable(result.err));
    const QFileInfo after(path);
    // Neither size nor link status may change: nothing was written through the file or in its
    // place.
    QCOMPARE(after.size(), before.size());
    QCOMPARE(after.isSymLink(), before.isSymLink());
}

QTEST_GUILESS_MAIN(TestPrograms)
#include "TestPrograms.moc"
