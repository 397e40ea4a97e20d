/*
 * Gives every SystemClock milliseconds since its own construction from one shared monotonic timer
 * started on first use, and waits by running a nested event loop.
 */
#include "LinkClock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

namespace {
QElapsedTimer& monotonic()
{
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer;
}
} // namespace

SystemClock::SystemClock()
    : m_origin(monotonic().elapsed())
{
}

qint64 SystemClock::now()
{
    return monotonic().elapsed() - m_origin;
}

void SystemClock::processEvents(int maxMs)
{
    // Without an application nothing is processed; a maxMs of 0 or less makes one pass over
    // pending events.
    if (!QCoreApplication::instance() || maxMs <= 0) {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(maxMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}
