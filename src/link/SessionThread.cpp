#include "SessionThread.h"

#include <QCoreApplication>
#include <QThread>

SessionThread::SessionThread(QObject* parent)
    : QObject(parent)
{
}

SessionThread::~SessionThread()
{
    join();
}

void SessionThread::join()
{
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

bool SessionThread::start(std::function<void()> job, const QString& name)
{
    if (m_thread)
        return false;
    m_thread = QThread::create([this, job = std::move(job)] {
        job();
        // Posted after everything the job told on the way, so it comes after them.
        QMetaObject::invokeMethod(
            this, [this] { finish(false); }, Qt::QueuedConnection);
    });
    m_thread->setObjectName(name);
    m_thread->start();
    return true;
}

void SessionThread::waitForFinished()
{
    finish(true);
}

void SessionThread::finish(bool deliverTold)
{
    // Once, by the queued call or by waitForFinished(), whichever comes first.
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // Waited for: what the job told before it ended reaches its receivers
    // before its end does. (Queued, the end comes after them by itself, and
    // calls queued by others stay for their turn.)
    if (deliverTold)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    Q_EMIT ended();
}
