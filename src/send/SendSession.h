#pragma once

#include "PortChoice.h"
#include "ProgramTransfer.h"
#include "SendRequest.h"
#include "SessionThread.h"
#include "SignLink.h"

#include <QMutex>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

class SignPort;

// One send from its start to its recorded outcome, the same for the editor
// and crossctl: the history record written before the first frame, the
// transfer of the request's snapshot, and the outcome recorded once the last
// sign is done. Every question has been answered before: nothing here asks.
//
// The editor starts it on a thread of its own with a port of its own, so
// the windows never wait for the line; crossctl runs it where it stands.
// A cancel ends every wait within a poll slice; the signs not done are
// reported and recorded as cancelled.
class SendSession : public QObject
{
    Q_OBJECT
public:
    using PortFactory = std::function<std::unique_ptr<SignPort>()>;
    // Finds the port of a sign before its steps; runs on the send's thread with its link.
    using Discovery = std::function<void(const QString& serial, SignLink& link)>;

    struct Outcome
    {
        TransferReport report;
        int bianhao = 0;     // the history record; 0 when none was written
        QString notice;      // an unreadable history was moved aside on the way
        QString recordError; // the outcome could not be written to the history
        PortChoice port;     // where the send ended: discovery may have moved it
    };

    explicit SendSession(QObject* parent = nullptr);
    // Cancels a send still running and waits for its thread.
    ~SendSession() override;

    void setDiscovery(Discovery discovery) { m_discovery = std::move(discovery); }
    // Where the port locks lie and what their note says (the link's defaults otherwise).
    void setLockFolder(const QString& folder) { m_lockFolder = folder; }
    void setCommandText(const QString& text) { m_commandText = text; }

    // The send on the calling thread, through `link`; progress as signals, as
    // from start(). The link's port choice is the request's at the start.
    Outcome run(SignLink& link, const SendRequest& request);

    // The send on a thread of its own, on a link over a port from `ports`;
    // finished() on this object's thread says how it went. False, and
    // nothing started, while another send of this session runs.
    bool start(SendRequest request, PortFactory ports);
    bool isRunning() const { return m_worker.isRunning(); }
    // Blocks until a started send has ended and finished() was emitted.
    void waitForFinished() { m_worker.waitForFinished(); }
    // The request of the send running or last run.
    const SendRequest& request() const { return m_request; }

    // From any thread, and from a signal handler through cancelFlag().
    void cancel() { m_cancel.store(true); }
    bool isCancelled() const { return m_cancel.load(); }
    const std::atomic_bool& cancelFlag() const { return m_cancel; }
    std::atomic_bool& cancelFlag() { return m_cancel; }

Q_SIGNALS:
    // The sign and the step now on the line ("program item 3/7, page 2/3"), with its attempt.
    void stepStarted(const QString& serial, const QString& step, int attempt);
    void progressChanged(int percent);
    // As the link says them (SignLink::portOpenFailed, SignLink::refused).
    void portOpenFailed(const QString& devicePath, const QString& error, LinkResult::PortProblem problem);
    void refused(SignLink::Refusal reason, const QString& port, const QString& holder);
    void finished(const SendSession::Outcome& outcome);

private:
    void finishStarted();

    Discovery m_discovery;
    QString m_lockFolder;
    QString m_commandText;
    std::atomic_bool m_cancel{false};
    SendRequest m_request;
    SessionThread m_worker;
    QMutex m_mutex;
    Outcome m_outcome; // written by the send's thread, read once it has ended
};
