#pragma once

#include "PortChoice.h"
#include "SessionThread.h"
#include "UpgradeCheck.h"
#include "UpgradeRun.h"

#include <QMutex>
#include <QObject>
#include <atomic>
#include <functional>
#include <memory>

class SignLink;
class SignPort;

// The "LOAD" run of an upgrade as one session, the same for the upgrade
// window and crossctl: the editor starts it on a thread of its own with a
// port of its own, so that the window never waits for the line; crossctl
// runs it where it stands. A cancel ends every wait within a poll slice.
class UpgradeSession : public QObject
{
    Q_OBJECT
public:
    using PortFactory = std::function<std::unique_ptr<SignPort>()>;
    // Finds the port of a sign before its blocks; runs on the run's thread with its link.
    using Discovery = std::function<void(const QString& serial, SignLink& link)>;

    struct Request
    {
        QString homeDir;
        QString packageFolder;  // unpacked and checked
        QList<UpgradeRow> rows; // each compared with the package
        UpgradeRun::Waits waits;
        PortChoice port;
        QString lockFolder;  // the link's default when empty
        QString commandText; // the link's default when empty
    };

    explicit UpgradeSession(QObject* parent = nullptr);
    // Cancels a run still going and waits for its thread.
    ~UpgradeSession() override;

    void setDiscovery(Discovery discovery) { m_discovery = std::move(discovery); }

    // The run on the calling thread through `link`, with the same signals.
    UpgradeRun::Result run(SignLink& link, const Request& request);
    // The run on a thread of its own on a link over a port from `ports`;
    // finished() on this object's thread says how it went. False while one runs.
    bool start(Request request, PortFactory ports);
    bool isRunning() const { return m_worker.isRunning(); }
    void waitForFinished() { m_worker.waitForFinished(); }

    void cancel() { m_cancel.store(true); }
    bool isCancelled() const { return m_cancel.load(); }
    std::atomic_bool& cancelFlag() { return m_cancel; }

Q_SIGNALS:
    void progressChanged(int percent);
    // A firmware (E2) or animation (E7) block about to go out.
    void frameSent(int command, const QByteArray& frame);
    // The run turned to the sign of this row.
    void signReached(int row);
    void finished(const UpgradeRun::Result& result);

private:
    void finishStarted();

    Discovery m_discovery;
    std::atomic_bool m_cancel{false};
    Request m_request;
    SessionThread m_worker;
    QMutex m_mutex;
    UpgradeRun::Result m_result;
};
