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
        QMetaObject::invokeMethod(this, &SessionThread::finish, Qt::QueuedConnection);
    });
    m_thread->setObjectName(name);
    m_thread->start();
    return true;
}

void SessionThread::waitForFinished()
{
    finish();
}

void SessionThread::finish()
{
    // Once, by the queued call or by waitForFinished(), whichever comes first.
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // What the job told before it ended reaches its receivers before its end does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    Q_EMIT ended();
}
