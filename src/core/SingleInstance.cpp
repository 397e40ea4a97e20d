#include "SingleInstance.h"

#include "Logging.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QThread>

namespace {

constexpr int kMaxLineLength = 64 * 1024;

} // namespace

SingleInstance::SingleInstance(const QString& homeDir, QObject* parent)
    : QObject(parent)
    , m_name(serverName(homeDir))
    , m_lockPath(lockPath(homeDir))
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
    QString canonical = QDir(homeDir).canonicalPath();
    if (canonical.isEmpty())
        canonical = QDir::cleanPath(QDir(homeDir).absolutePath());
#ifdef Q_OS_WIN
    canonical = canonical.toLower();
#endif
    const QByteArray hash = QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("crossedit-") + QString::fromLatin1(hash.left(20));
}

QString SingleInstance::lockPath(const QString& homeDir)
{
    return QDir(QDir::tempPath()).filePath(serverName(homeDir) + QStringLiteral(".lock"));
}

QString SingleInstance::restoreRequestText()
{
    // Not a command text any sender could mean: it starts with a control character.
    return QStringLiteral("\x01restore");
}

bool SingleInstance::sendText(const QString& homeDir, const QString& text, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName(homeDir));
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QString line = text;
    line.remove(QLatin1Char('\n'));
    socket.write(line.toUtf8() + '\n');
    const bool written = socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(timeoutMs);
    return written;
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
    auto lock = std::make_unique<QLockFile>(m_lockPath);
    // An editor runs for days: only a lock whose process is gone is stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) {
        if (lock->error() == QLockFile::LockFailedError)
            return Claim::AnotherRuns;
        qCWarning(lcShell) << "running without single-instance protection: cannot create" << m_lockPath;
        return Claim::Unprotected;
    }
    m_lock = std::move(lock);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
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
