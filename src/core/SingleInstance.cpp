#include "SingleInstance.h"

#include "Logging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>

namespace {

constexpr int kMaxLineLength = 64 * 1024;

} // namespace

SingleInstance::SingleInstance(const QString& homeDir, QObject* parent)
    : QObject(parent)
    , m_name(serverName(homeDir))
{
}

SingleInstance::~SingleInstance() = default;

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
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(restoreRequestText().toUtf8() + '\n');
    socket.waitForBytesWritten(timeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen()
{
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_name)) {
        // A socket file left by a crashed instance: nobody answered on it, so remove it.
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name)) {
            qCWarning(lcShell) << "running without single-instance protection:" << m_server->errorString();
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    return true;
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
