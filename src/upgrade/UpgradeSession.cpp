/*
 * Runs one upgrade load, either on the caller's thread through run() or on a worker thread through
 * start(). Both paths set up a SignLink from the Request, give it the session's cancel flag, and
 * pass the UpgradeRun callbacks on as Qt signals. start() keeps the request in m_request for the
 * worker. The worker stores its result in m_result under m_mutex. When the worker ends,
 * finishStarted() moves that result out and emits finished().
 */
#include "UpgradeSession.h"

#include "LinkClock.h"
#include "SignLink.h"
#include "SignPort.h"
#include "UpgradePackage.h"

#include <QMutexLocker>

UpgradeSession::UpgradeSession(QObject* parent)
    : QObject(parent)
{
    // Only this connection reaches finished() for a started run, and it fires after the worker has
    // stored m_result.
    connect(&m_worker, &SessionThread::ended, this, &UpgradeSession::finishStarted);
}

UpgradeSession::~UpgradeSession()
{
    // The run ends within a poll slice; it uses this object until then.
    cancel();
    m_worker.join();
}

UpgradeRun::Result UpgradeSession::run(SignLink& link, const Request& request)
{
    link.setPortChoice(request.port);
    if (!request.lockFolder.isEmpty())
        link.setLockFolder(request.lockFolder);
    if (!request.commandText.isEmpty())
        link.setCommandText(request.commandText);
    // The link polls this flag during its waits; it is cleared after the load so a link the caller
    // keeps points into no session.
    link.setCancelFlag(&m_cancel);
    UpgradeRun upgrade(link, request.homeDir, UpgradePackage(request.packageFolder));
    upgrade.setWaits(request.waits);
    upgrade.onProgress = [this](int percent) { Q_EMIT progressChanged(percent); };
    upgrade.onFrame = [this](quint8 command, const QByteArray& frame) { Q_EMIT frameSent(command, frame); };
    upgrade.onSign = [this](int row) { Q_EMIT signReached(row); };
    // The link is captured by reference, which is valid only while load() runs.
    upgrade.beforeSign = [this, &link](const QString& serial) {
        if (m_discovery)
            m_discovery(serial, link);
    };
    const UpgradeRun::Result result = upgrade.load(request.rows);
    link.setCancelFlag(nullptr);
    return result;
}

bool UpgradeSession::start(Request request, PortFactory ports)
{
    // m_request and m_result are single slots, so a second run is refused while one is going.
    if (m_worker.isRunning())
        return false;
    // Resets the flag so a cancel left from an earlier run does not end this one at once.
    m_cancel.store(false);
    m_request = std::move(request);
    return m_worker.start(
        [this, ports = std::move(ports)] {
            // The link and its port belong to this thread: made and ended here.
            SignLink link(ports(), std::make_unique<SystemClock>());
            UpgradeRun::Result result = run(link, m_request);
            // finishStarted() reads m_result from another thread, so the store is guarded.
            QMutexLocker lock(&m_mutex);
            m_result = std::move(result);
        },
        QStringLiteral("upgrade"));
}

void UpgradeSession::finishStarted()
{
    UpgradeRun::Result result;
    {
        QMutexLocker lock(&m_mutex);
        // The move leaves m_result empty for the next start().
        result = std::move(m_result);
    }
    Q_EMIT finished(result);
}
