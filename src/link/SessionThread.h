#pragma once

#include <QObject>
#include <functional>

class QThread;

// One long job (a send, an upgrade) on a thread of its own, so that the
// window's thread never waits for the line. ended() comes on the owner's
// thread once the job has returned and everything it told on the way
// (queued signals) has been delivered.
class SessionThread : public QObject
{
    Q_OBJECT
public:
    explicit SessionThread(QObject* parent = nullptr);
    // Joins a job still running: its owner cancels it first.
    ~SessionThread() override;

    // False, and nothing started, while a job runs.
    bool start(std::function<void()> job, const QString& name);
    bool isRunning() const { return m_thread != nullptr; }
    // Blocks until the job has returned, then emits ended() here.
    void waitForFinished();
    // Blocks until the job has returned, and tells nobody: for an owner
    // that is going away (it cancels the job first).
    void join();

Q_SIGNALS:
    void ended();

private:
    void finish(bool deliverTold);

    QThread* m_thread = nullptr;
};
