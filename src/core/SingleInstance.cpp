#include "SingleInstance.h"

#include "HeldFileLock.h"
#include "Logging.h"
#include "PeerWindow.h"
#include "SharedWindowBlock.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

constexpr int kMaxLineLength = 64 * 1024;
// A burst of commands (a script starting many at once) waits in the queue
// while the editor is busy instead of being turned away.
constexpr int kBacklog = 256;
constexpr int kAttemptMs = 1000;
constexpr int kRetryPauseMs = 50;

QString baseName(const QString& homeDir)
{
    QString canonical = QDir(homeDir).canonicalPath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QDir(homeDir).absolutePath());
#ifdef Q_OS_WIN
    canonical = canonical.toLower();
#endif
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("crossedit-") + QString::fromLatin1(hash.left(20));
}

QString socketIn(const QString& folder, const QString& homeDir)
{
#ifdef Q_OS_UNIX
    return QDir(folder).filePath(baseName(homeDir));
#else
    Q_UNUSED(folder);
    return baseName(homeDir); // a pipe name, not a file
#endif
}

QString lockIn(const QString& folder, const QString& homeDir)
{
    return QDir(folder).filePath(baseName(homeDir) + QStringLiteral(".lock"));
}

// Only the user's own programs may command the editor.
bool peerIsThisUser(const QLocalSocket& socket)
{
#ifdef Q_OS_LINUX
    ucred peer{};
    socklen_t length = sizeof peer;
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0)
        return false;
    return peer.uid == ::geteuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

// The folder's problem, else that of the first of its entries that has one.
RuntimeFolder::Problem firstProblem(RuntimeFolder::Problem found, const QStringList& entries)
{
    for (const QString& entry : entries) {
        if (found.ok())
            found = RuntimeFolder::checkEntry(entry);
    }
    return found;
}

bool writeLine(QLocalSocket& socket, const QByteArray& line)
{
    socket.write(line);
    const bool written = socket.bytesToWrite() == 0 || socket.waitForBytesWritten(kAttemptMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kAttemptMs);
    return written;
}

} // namespace

SingleInstance::SingleInstance(const QString& homeDir, QObject* parent)
    : QObject(parent)
    , m_folder(RuntimeFolder::location())
    , m_name(socketIn(m_folder, homeDir))
    , m_lockPath(lockIn(m_folder, homeDir))
{
}

SingleInstance::~SingleInstance()
{
    // Closing removes the socket file: it must go before the lock does, or
    // it could be the file of the next instance.
    delete m_server;
    m_lock.reset();
}

QString SingleInstance::serverName(const QString& homeDir)
{
    return socketIn(RuntimeFolder::location(), homeDir);
}

QString SingleInstance::instanceName(const QString& homeDir)
{
    return baseName(homeDir);
}

QString SingleInstance::lockPath(const QString& homeDir)
{
    return lockIn(RuntimeFolder::location(), homeDir);
}

QString SingleInstance::restoreRequestText()
{
    // Not a command text any sender could mean: it starts with a control character.
    return QStringLiteral("\x01restore");
}

SingleInstance::Delivery SingleInstance::sendText(const QString& homeDir, const QString& text, int busyWaitMs,
                                                  QString* problem)
{
#ifdef Q_OS_WIN
    // Peers on Windows reach the editor through the shared window block; the
    // home's socket serves an editor that has none, or the editor of another
    // home that the block names.
    const PeerWindow peer(SharedWindowBlock::runningEditor());
    switch (peer.title() == baseName(homeDir) ? peer.sendText(text, busyWaitMs) : PeerWindow::Delivery::Gone) {
    case PeerWindow::Delivery::Sent:
        return Delivery::Sent;
    case PeerWindow::Delivery::Busy:
        return Delivery::Busy;
    case PeerWindow::Delivery::Refused:
        if (problem)
            *problem = QStringLiteral("the running editor did not take the command");
        return Delivery::Refused;
    case PeerWindow::Delivery::Gone:
        break;
    }
#endif
    const QString folder = RuntimeFolder::location();
    const QString name = socketIn(folder, homeDir);
    const QString lock = lockIn(folder, homeDir);
    const RuntimeFolder::Problem found = firstProblem(RuntimeFolder::checkFolder(folder), {lock, name});
    if (found.kind == RuntimeFolder::Problem::Unusable)
        return Delivery::NoEditor; // no editor ever made the folder
    if (!found.ok()) {
        if (problem)
            *problem = found.message();
        return Delivery::Refused;
    }
    QString line = text;
    line.remove(QLatin1Char('\n'));
    const QByteArray bytes = line.toUtf8() + '\n';
    const QDeadlineTimer deadline(busyWaitMs);
    while (true) {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(kAttemptMs) && writeLine(socket, bytes))
            return Delivery::Sent;
        socket.abort();
        // A socket left by an editor that died refuses connections just as a busy one does.
        if (!HeldFileLock::isHeld(lock))
            return Delivery::NoEditor;
        if (deadline.hasExpired())
            return Delivery::Busy;
        QThread::msleep(kRetryPauseMs);
    }
}

bool SingleInstance::askRunningInstanceToRestore(int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    while (true) {
        socket.connectToServer(m_name);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        // The first instance listens right after taking the lock: try again until it does.
        const bool notYet = socket.error() == QLocalSocket::ServerNotFoundError ||
                            socket.error() == QLocalSocket::ConnectionRefusedError;
        socket.abort();
        if (!notYet || deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    socket.write(restoreRequestText().toUtf8() + '\n');
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

SingleInstance::Claim SingleInstance::claim()
{
    if (m_server)
        return m_server->isListening() ? Claim::First : Claim::Unprotected;
    m_problem = firstProblem(RuntimeFolder::prepare(m_folder), {m_lockPath, m_name});
    if (m_problem.untrusted())
        return Claim::Refused; // the caller says so: a box, not only a log line
    if (!m_problem.ok()) {
        qCWarning(lcShell).noquote() << "running without single-instance protection:" << m_problem.message();
        return Claim::Unprotected;
    }
    auto lock = std::make_unique<HeldFileLock>(m_lockPath);
    switch (lock->tryLock()) {
    case HeldFileLock::Result::Taken:
        break;
    case HeldFileLock::Result::HeldElsewhere:
        return Claim::AnotherRuns;
    case HeldFileLock::Result::Failed:
        qCWarning(lcShell).noquote() << "running without single-instance protection: cannot lock" << m_lockPath
                                     << lock->errorString();
        return Claim::Unprotected;
    }
    m_lock = std::move(lock);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setListenBacklogSize(kBacklog);
    m_server->setMaxPendingConnections(kBacklog);
    // Whoever holds the lock owns the name: a socket file still there was left
    // by an instance that died.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name)) {
        qCWarning(lcShell) << "running without single-instance protection:" << m_server->errorString();
        return Claim::Unprotected;
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return Claim::First;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!peerIsThisUser(*socket)) {
            qCWarning(lcShell) << "refused a command connection from another user";
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto drain = [this, socket] {
            while (socket->canReadLine()) {
                const QString line = QString::fromUtf8(socket->readLine()).remove(QLatin1Char('\n'));
                if (line == restoreRequestText())
                    Q_EMIT restoreRequested();
                else
                    Q_EMIT textReceived(line);
            }
            if (socket->bytesAvailable() > kMaxLineLength)
                socket->abort();
        };
        connect(socket, &QLocalSocket::readyRead, this, drain);
        connect(socket, &QLocalSocket::disconnected, this, [socket, drain] {
            drain();
            socket->deleteLater();
        });
        // Lines may have arrived with the connection itself.
        QMetaObject::invokeMethod(
            this,
            [guard = QPointer<QLocalSocket>(socket), drain] {
                if (guard)
                    drain();
            },
            Qt::QueuedConnection);
    }
}
