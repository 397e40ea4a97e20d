/*
 * Runs one send through a SignLink, either on the calling thread with run() or on a worker thread
 * with start(), and turns the transfer's report into an Outcome. run gives the link the session's
 * port choice, lock folder, command text and cancel flag. It builds a HomeTransferSource whose
 * callbacks forward discovery, steps, progress and the history record, runs the transfer, then
 * unhooks everything and finishes the history. start copies the request into the session and the
 * worker stores the outcome under the mutex; the worker's ended signal then hands it to
 * finished().
 */
#include "SendSession.h"

#include "HomeTransferSource.h"
#include "LinkClock.h"
#include "SendHistory.h"
#include "SignPort.h"

#include <QLoggingCategory>
#include <QMutexLocker>

Q_LOGGING_CATEGORY(lcSend, "cross.send")

SendSession::SendSession(QObject* parent)
    : QObject(parent)
{
    // finishStarted runs when the worker ends and is the only reader of m_outcome.
    connect(&m_worker, &SessionThread::ended, this, &SendSession::finishStarted);
}

SendSession::~SendSession()
{
    // The send ends within a poll slice; it uses this object until then.
    cancel();
    // join must follow cancel, because the worker's lambda calls run on this object and writes
    // m_outcome.
    m_worker.join();
}

SendSession::Outcome SendSession::run(SignLink& link, const SendRequest& request)
{
    Outcome outcome;
    link.setPortChoice(request.port);
    if (!m_lockFolder.isEmpty())
        link.setLockFolder(m_lockFolder);
    if (!m_commandText.isEmpty())
        link.setCommandText(m_commandText);
    // The link watches the session's flag so that cancel() reaches its waits. It is cleared after
    // the transfer because the flag belongs to this object.
    link.setCancelFlag(&m_cancel);

    HomeTransferSource source(request.animationCodes, request.randomLists);
    // A program goes out as its snapshot holds it, pictures included.
    source.pictures = request.pictures;
    // Only a send of settings alone, which has no snapshot, lets the source read the disk.
    source.readsDisk = !request.snapshot;
    source.onBeforeSign = [this, &link](const QString& serial) {
        // Discovery is skipped once a cancel has been asked.
        if (m_discovery && !isCancelled())
            m_discovery(serial, link);
    };
    source.onStep = [this](const QString& serial, const QString& step, int attempt) {
        Q_EMIT stepStarted(serial, step, attempt);
    };
    // The whole send's measure, not the current step's.
    source.onProgress = [this](int percent) { Q_EMIT progressChanged(percent); };
    const ProgramTransfer::Request transferRequest = request.transferRequest();
    SendHistory history(request.home);
    // Captured by reference: history and transferRequest live until run returns, which is after
    // the transfer.
    source.onRecordHistory = [&](QString* error) { return history.record(transferRequest, request.kept, error); };

    const QMetaObject::Connection openFailed =
        connect(&link, &SignLink::portOpenFailed, this, &SendSession::portOpenFailed, Qt::DirectConnection);
    const QMetaObject::Connection refusal =
        connect(&link, &SignLink::refused, this, &SendSession::refused, Qt::DirectConnection);

    ProgramTransfer transfer(link, source);
    outcome.report = transfer.SendRecord(transferRequest);

    disconnect(openFailed);
    disconnect(refusal);
    link.setCancelFlag(nullptr);

    outcome.bianhao = history.bianhao();
    outcome.notice = history.notice();
    // A failure to record the outcome is logged and kept in recordError; it does not turn the send
    // into a failure.
    if (!history.finish(outcome.report, &outcome.recordError))
        qCWarning(lcSend).noquote() << outcome.recordError;
    outcome.port = link.portChoice();
    if (outcome.report.ok())
        qCInfo(lcSend) << "Sent to" << request.targets;
    else
        qCWarning(lcSend).noquote() << "Send ended without success:\n" << outcome.report.summary();
    return outcome;
}

bool SendSession::start(SendRequest request, PortFactory ports)
{
    // A second start while one runs changes neither the request nor the cancel flag.
    if (m_worker.isRunning())
        return false;
    // Reset so that a cancel of the previous send does not stop this one.
    m_cancel.store(false);
    m_request = std::move(request);
    return m_worker.start(
        [this, ports = std::move(ports)] {
            // The link and its port belong to this thread: made and ended here.
            SignLink link(ports(), std::make_unique<SystemClock>());
            Outcome outcome = run(link, m_request);
            // The mutex pairs with finishStarted, which reads m_outcome on this object's thread.
            QMutexLocker lock(&m_mutex);
            m_outcome = std::move(outcome);
        },
        QStringLiteral("send"));
}

void SendSession::finishStarted()
{
    Outcome outcome;
    {
        QMutexLocker lock(&m_mutex);
        outcome = std::move(m_outcome);
    }
    Q_EMIT finished(outcome);
}
