// The editor's lock and command socket in the user's runtime folder, as Unix
// keeps them: folder modes, owners and the peers' credentials. Windows keeps
// neither modes nor Unix sockets; its single instance has tests of its own.

#include "HeldFileLock.h"
#include "SingleInstance.h"

#include "support/DeadLockFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

Q_DECLARE_METATYPE(RuntimeFolder::Problem::Kind)
Q_DECLARE_METATYPE(SingleInstance::Delivery)

namespace {

constexpr uid_t kOtherUser = 65534; // nobody

// Points the runtime folder of this process at a folder of the test.
struct RuntimeFolderOverride
{
    // Member initialisers run before the constructor body, so these capture the variable as it was
    // before the override. The destructor puts that value back, or unsets the variable if it was
    // absent, so one test row's folder does not carry over into the next.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");

    explicit RuntimeFolderOverride(const QString& folder) { qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder)); }
    ~RuntimeFolderOverride()
    {
        if (wasSet)
            qputenv("XDG_RUNTIME_DIR", saved);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
};

// lchown changes the owner of a symbolic link itself and leaves its target alone, which the
// "foreign link" row relies on. This needs root and returns false when the change is refused.
bool giveToOtherUser(const QString& path)
{
    return ::lchown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser) == 0;
}

// A Unix socket that listens but never accepts, its queue full: an editor too
// busy to take a connection. Closed, it leaves its file behind as an editor
// that died does.
class QueueFullListener
{
public:
    explicit QueueFullListener(const QString& path)
    {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
        m_listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // A backlog of 0 keeps the kernel's queue of pending connections as short as it allows.
        // Nothing ever calls accept, so the clients below stay pending.
        m_bound = ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  ::listen(m_listener, 0) == 0;
        // Fills the queue: connections pile up until one is turned away.
        while (m_bound && m_waiting.size() < 16) {
            // The client is non-blocking, so connecting to a full queue fails at once instead of
            // waiting for room. That failure is what ends the loop.
            const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK, 0);
            if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                ::close(client);
                break;
            }
            m_waiting.push_back(client);
        }
    }
    ~QueueFullListener()
    {
        close();
        for (int client : m_waiting)
            ::close(client);
    }
    // True only if at least one client got queued and the loop stopped on a refusal before
    // reaching 16. If 16 clients got in, the queue never filled and the busy case would prove
    // nothing.
    bool ok() const { return m_bound && !m_waiting.empty() && m_waiting.size() < 16; }
    // Closes only the listening descriptor and never unlinks the socket's path, so the file stays
    // on disk. Setting -1 makes a second call, such as the one in the destructor, do nothing.
    void close()
    {
        if (m_listener >= 0)
            ::close(m_listener);
        m_listener = -1;
    }

private:
    int m_listener = -1;
    bool m_bound = false;
    std::vector<int> m_waiting;
};

// Connects to path as another user and sends one line, in a child process.
bool sendAsOtherUser(const QString& path, const QByteArray& line)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path);
    // Privileges are dropped only in the child, so the parent keeps root for the rest of the test.
    // The child leaves with _exit so it runs none of the parent's exit handlers.
    const pid_t child = ::fork();
    if (child == 0) {
        // The group is changed first, because once the user id is dropped the process may no
        // longer change its group.
        if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
            ::_exit(2);
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(3);
        const bool written = ::write(socket, line.constData(), size_t(line.size())) == line.size();
        ::_exit(written ? 0 : 4);
    }
    int status = 0;
    // Success means the child connected and wrote every byte. It says nothing about whether the
    // listener acted on the line.
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

class TestUnixRuntimeFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runtimeFolderIsPrivate_data();
    void runtimeFolderIsPrivate();
    void untrustedLockOrSocketIsRefused_data();
    void untrustedLockOrSocketIsRefused();
    void commandsFromAnotherUserAreIgnored();
    void busyEditorIsNotAnAbsentOne_data();
    void busyEditorIsNotAnAbsentOne();
};

// The setup strings that start with '0' are octal modes. "missing" matches no setup branch, so the
// folder is absent and prepare has to create it.
void TestUnixRuntimeFolder::runtimeFolderIsPrivate_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<RuntimeFolder::Problem::Kind>("expected");
    QTest::newRow("missing: created") << "missing" << RuntimeFolder::Problem::None;
    QTest::newRow("ours, closed") << "0700" << RuntimeFolder::Problem::None;
    QTest::newRow("open to the group") << "0750" << RuntimeFolder::Problem::OpenToOthers;
    QTest::newRow("writable by all") << "0777" << RuntimeFolder::Problem::OpenToOthers;
    QTest::newRow("another user's") << "foreign" << RuntimeFolder::Problem::ForeignOwner;
    QTest::newRow("another user's link to ours") << "foreign link" << RuntimeFolder::Problem::ForeignOwner;
    QTest::newRow("a file") << "file" << RuntimeFolder::Problem::Unusable;
}

void TestUnixRuntimeFolder::runtimeFolderIsPrivate()
{
    QFETCH(QString, setup);
    QFETCH(RuntimeFolder::Problem::Kind, expected);
    if (setup.startsWith(QLatin1String("foreign")) && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("runtime"));
    if (setup.startsWith(QLatin1Char('0'))) {
        QVERIFY(QDir().mkdir(folder));
        // Parses the row name in base 8: "0750" gives 488, which is rwxr-x---.
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(setup.toUInt(nullptr, 8))) == 0);
    } else if (setup == QLatin1String("foreign")) {
        QVERIFY(::mkdir(QFile::encodeName(folder).constData(), 0700) == 0);
        QVERIFY(giveToOtherUser(folder));
    } else if (setup == QLatin1String("foreign link")) {
        QVERIFY(::mkdir(QFile::encodeName(dir.filePath(QStringLiteral("ours"))).constData(), 0700) == 0);
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("ours")), folder));
        // Only the link becomes foreign; its target "ours" keeps our owner. The row still expects
        // ForeignOwner.
        QVERIFY(giveToOtherUser(folder));
    } else if (setup == QLatin1String("file")) {
        writeFile(folder);
    }

    const RuntimeFolder::Problem problem = RuntimeFolder::prepare(folder);
    QCOMPARE(problem.kind, expected);
    struct stat info;
    // lstat rather than stat, so the link row inspects the link and not the folder it points to.
    QVERIFY(::lstat(QFile::encodeName(folder).constData(), &info) == 0);
    if (expected == RuntimeFolder::Problem::None) {
        QCOMPARE(info.st_mode & 0777, mode_t(0700));
        QCOMPARE(info.st_uid, ::geteuid());
        return;
    }
    QVERIFY2(problem.message().contains(folder), qPrintable(problem.message()));
    if (expected == RuntimeFolder::Problem::ForeignOwner)
        QVERIFY2(problem.message().contains(QLatin1String("65534")), qPrintable(problem.message()));
    // Nothing is repaired behind the user's back.
    if (setup.startsWith(QLatin1Char('0')))
        QCOMPARE(info.st_mode & 0777, mode_t(setup.toUInt(nullptr, 8)));
}

void TestUnixRuntimeFolder::untrustedLockOrSocketIsRefused_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("a lock of another user") << "lock";
    QTest::newRow("a listening socket of another user") << "socket";
    QTest::newRow("the folder of another user") << "folder";
    QTest::newRow("a folder open to others") << "open folder";
}

// Planted where the editor keeps its lock and socket: the editor does not
// start, and no command is sent there.
void TestUnixRuntimeFolder::untrustedLockOrSocketIsRefused()
{
    QFETCH(QString, planted);
    // The "open folder" row only changes the mode of our own folder, so it runs without root.
    if (::geteuid() != 0 && planted != QLatin1String("open folder"))
        QSKIP("giving a file to another user needs root");
    QTemporaryDir home;
    QTemporaryDir runtime;
    const RuntimeFolderOverride override(runtime.path());
    // Makes the runtime folder itself pass the checks, so in the lock and socket rows only the
    // planted item is at fault.
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
    const QString lockPath = SingleInstance::lockPath(home.path());
    const QString socketPath = SingleInstance::serverName(home.path());
    // If the paths lay outside the overridden folder, planting files there would test nothing.
    QVERIFY(lockPath.startsWith(runtime.path()));
    QVERIFY(socketPath.startsWith(runtime.path()));

    // The "folder" and "open folder" rows keep this default and spoil the runtime folder itself.
    QString untrusted = runtime.path();
    QLocalServer other;
    if (planted == QLatin1String("lock")) {
        writeFile(lockPath, "1\ncrossedit\nhost\n");
        untrusted = lockPath;
    } else if (planted == QLatin1String("socket")) {
        QVERIFY(other.listen(socketPath));
        untrusted = socketPath;
    }
    if (planted == QLatin1String("open folder"))
        QVERIFY(::chmod(QFile::encodeName(untrusted).constData(), 0755) == 0);
    else
        QVERIFY(giveToOtherUser(untrusted));

    SingleInstance instance(home.path());
    QCOMPARE(instance.claim(), SingleInstance::Claim::Refused);
    QVERIFY(!instance.isListening());
    QVERIFY2(instance.problem().message().contains(untrusted), qPrintable(instance.problem().message()));
    QString problem;
    QCOMPARE(SingleInstance::sendText(home.path(), QStringLiteral("CurrenShow1"), 0, &problem),
             SingleInstance::Delivery::Refused);
    QVERIFY2(problem.contains(untrusted), qPrintable(problem));
    // A listener that never sees a connection shows that sendText refused before connecting.
    QVERIFY(!other.waitForNewConnection(0));
    if (planted != QLatin1String("open folder"))
        QVERIFY2(problem.contains(QLatin1String("65534")), qPrintable(problem));
    if (planted == QLatin1String("lock") || planted == QLatin1String("socket"))
        QVERIFY(QFileInfo::exists(untrusted)); // neither taken over nor removed
}

// Were the socket reachable, another user's connection is still turned away.
void TestUnixRuntimeFolder::commandsFromAnotherUserAreIgnored()
{
    if (::geteuid() != 0)
        QSKIP("acting as another user needs root");
    QTemporaryDir home;
    QTemporaryDir runtime;
    const RuntimeFolderOverride override(runtime.path());
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
    SingleInstance instance(home.path());
    QCOMPARE(instance.claim(), SingleInstance::Claim::First);
    QSignalSpy texts(&instance, &SingleInstance::textReceived);

    const QByteArray folder = QFile::encodeName(runtime.path());
    const QByteArray socket = QFile::encodeName(SingleInstance::serverName(home.path()));
    // Execute-only access on the folder lets the other user reach the socket by name, and mode
    // 0777 lets it connect. This leaves only the check of the peer's credentials between that user
    // and the editor.
    QVERIFY(::chmod(folder.constData(), 0711) == 0 && ::chmod(socket.constData(), 0777) == 0);
    QVERIFY(sendAsOtherUser(SingleInstance::serverName(home.path()), "CurrenShow1\n"));
    // Closes the folder again so our own sendText finds it private, as the checks require.
    QVERIFY(::chmod(folder.constData(), 0700) == 0);
    // Ours comes after the other user's: once it is in, the other's was dealt with.
    QCOMPARE(SingleInstance::sendText(home.path(), QStringLiteral("HistoryShow")), SingleInstance::Delivery::Sent);
    // QTRY_COMPARE runs the event loop until the instance has handled both connections. A count of
    // exactly 1 shows the other user's line was dropped.
    QTRY_COMPARE(texts.count(), 1);
    QCOMPARE(texts.at(0).at(0).toString(), QStringLiteral("HistoryShow"));
}

void TestUnixRuntimeFolder::busyEditorIsNotAnAbsentOne_data()
{
    QTest::addColumn<bool>("editorAlive");
    QTest::addColumn<SingleInstance::Delivery>("expected");
    QTest::newRow("running, never accepts: busy") << true << SingleInstance::Delivery::Busy;
    QTest::newRow("died, its socket left: none runs") << false << SingleInstance::Delivery::NoEditor;
}

void TestUnixRuntimeFolder::busyEditorIsNotAnAbsentOne()
{
    QFETCH(bool, editorAlive);
    QFETCH(SingleInstance::Delivery, expected);
    QTemporaryDir home;
    QTemporaryDir runtime;
    const RuntimeFolderOverride override(runtime.path());
    QVERIFY(::chmod(QFile::encodeName(runtime.path()).constData(), 0700) == 0);
    // The lock and the socket both sit where a running editor would keep them. The row then
    // decides whether an editor holds them.
    HeldFileLock lock(SingleInstance::lockPath(home.path()));
    QueueFullListener listener(SingleInstance::serverName(home.path()));
    QVERIFY(listener.ok());
    if (editorAlive) {
        // Holding the lock makes this process look like the running editor, whose socket never
        // accepts.
        QCOMPARE(lock.tryLock(), HeldFileLock::Result::Taken); // this process is the editor
    } else {
        leaveLockOfDeadProcess(SingleInstance::lockPath(home.path()));
        // The socket file stays behind with no listener, so a connection to it is refused instead
        // of queued.
        listener.close();
    }
    // An absent editor is told at once, however long a busy one is waited for.
    const int busyWaitMs = editorAlive ? 300 : 60000;
    // With a 60000 ms budget, an answer that waited out the budget would show as a test that takes
    // a minute.
    QCOMPARE(SingleInstance::sendText(home.path(), QStringLiteral("CurrenShow1"), busyWaitMs), expected);
}

// Runs the tests under a QCoreApplication, which supplies the event loop that QLocalServer and
// QTRY_COMPARE need without any GUI.
QTEST_GUILESS_MAIN(TestUnixRuntimeFolder)
#include "TestUnixRuntimeFolder.moc"
