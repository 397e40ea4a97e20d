/*
 * Runs a VirtualSign engine in memory as one serial line shared by ports on any thread. Every
 * public call takes m_mutex and checks that the caller's session is the current run. Input that
 * has been quiet for kIdleMs is settled at the next use of the line, not by a timer. Written bytes
 * go to the engine one at a time. Its answers wait in m_pending, keyed by due time, and move to
 * m_readable once the clock passes that time; read and clear take them from there. After each
 * step, records go to the log and whole files to the kept folder.
 */
#include "InProcessSign.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutexLocker>

InProcessSign::Time InProcessSign::Time::system()
{
    Time time;
    // One origin is shared by every Time that system() makes and is started on the first call, so
    // all readings are milliseconds on the same monotonic clock.
    time.nowMs = [] {
        static const QElapsedTimer origin = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return origin.elapsed();
    };
    time.wait = [](QWaitCondition& condition, QMutex& mutex, qint64 ms) {
        // QWaitCondition::wait releases the mutex while it waits and takes it back before
        // returning, so writers can run meanwhile and wake the waiter.
        condition.wait(&mutex, QDeadlineTimer(ms, Qt::PreciseTimer));
    };
    return time;
}

InProcessSign::InProcessSign(const QStringList& serials, const VirtualSign::Options& options, Time time)
    : m_serials(serials)
    , m_options(options)
    , m_time(std::move(time))
{
}

InProcessSign::~InProcessSign()
{
    stop();
}

bool InProcessSign::start(const QString& logPath, QString* error)
{
    const QMutexLocker lock(&m_mutex);
    if (m_session != 0)
        return true;
    m_log.close();
    // Appended: what an earlier run received stays readable after a restart.
    if (!logPath.isEmpty() && !m_log.open(logPath, RecordLog::Mode::Append, error))
        return false;
    m_sign = std::make_unique<VirtualSign>(m_serials, m_options);
    // Each run gets a new nonzero number, so a port opened on an earlier run stays dead even after
    // a restart.
    m_session = ++m_lastSession;
    m_startMs = m_time.nowMs();
    m_lastByteMs = m_startMs;
    m_pending.clear();
    m_readable.clear();
    return true;
}

bool InProcessSign::setKeepFolder(const QString& dir, QString* error)
{
    const QMutexLocker lock(&m_mutex);
    return m_kept.setFolder(dir, error);
}

void InProcessSign::stop()
{
    const QMutexLocker lock(&m_mutex);
    if (m_session == 0)
        return;
    // Quiet input is settled first so it is logged at its own moment; lineIdle then settles
    // whatever is left as of now.
    settleIfQuiet(m_time.nowMs());
    m_sign->lineIdle();
    logRecords(m_time.nowMs());
    m_log.close();
    m_sign.reset();
    m_session = 0;
    m_pending.clear();
    m_readable.clear();
    // A port waiting for an answer hears that none will come.
    m_changed.wakeAll();
}

bool InProcessSign::isRunning() const
{
    const QMutexLocker lock(&m_mutex);
    return m_session != 0;
}

int InProcessSign::settle()
{
    const QMutexLocker lock(&m_mutex);
    if (m_session != 0) {
        settleIfQuiet(m_time.nowMs());
        m_sign->lineIdle();
        logRecords(m_time.nowMs());
    }
    return m_log.count();
}

quint64 InProcessSign::session() const
{
    const QMutexLocker lock(&m_mutex);
    return m_session;
}

bool InProcessSign::isLive(quint64 session) const
{
    const QMutexLocker lock(&m_mutex);
    return liveLocked(session);
}

bool InProcessSign::write(quint64 session, char byte)
{
    const QMutexLocker lock(&m_mutex);
    if (!liveLocked(session))
        return false;
    const qint64 now = m_time.nowMs();
    // This runs before the byte goes in, so a frame cut short a while ago is closed and this byte
    // starts a new one.
    settleIfQuiet(now);
    const QList<VirtualSign::Answer> answers = m_sign->feed(QByteArray(1, byte));
    for (const VirtualSign::Answer& answer : answers)
        m_pending.emplace(now + answer.delayMs, answer.bytes);
    m_lastByteMs = now;
    logRecords(now);
    if (!answers.isEmpty())
        m_changed.wakeAll();
    return true;
}

qint64 InProcessSign::bytesAvailable(quint64 session)
{
    const QMutexLocker lock(&m_mutex);
    if (!liveLocked(session))
        return 0;
    moveDue(m_time.nowMs());
    return m_readable.size();
}

QByteArray InProcessSign::read(quint64 session, qint64 maxSize)
{
    const QMutexLocker lock(&m_mutex);
    if (!liveLocked(session) || maxSize <= 0)
        return {};
    moveDue(m_time.nowMs());
    const QByteArray bytes = m_readable.left(maxSize);
    m_readable.remove(0, bytes.size());
    return bytes;
}

void InProcessSign::clear(quint64 session)
{
    const QMutexLocker lock(&m_mutex);
    if (!liveLocked(session))
        return;
    // What has arrived goes; an answer still on its way arrives later, as on a real line.
    moveDue(m_time.nowMs());
    m_readable.clear();
}

void InProcessSign::waitForData(quint64 session, int ms)
{
    const QMutexLocker lock(&m_mutex);
    const qint64 end = m_time.nowMs() + qMax(0, ms);
    // The session is checked on every pass: stop() wakes the waiter, and the loop ends because the
    // run is over.
    while (liveLocked(session)) {
        const qint64 now = m_time.nowMs();
        settleIfQuiet(now);
        moveDue(now);
        if (!m_readable.isEmpty())
            return;
        qint64 wait = end - now;
        if (wait <= 0)
            return;
        // Woken early for the next answer that falls due.
        if (!m_pending.empty())
            wait = qMin(wait, m_pending.begin()->first - now);
        m_time.wait(m_changed, m_mutex, wait);
    }
}

void InProcessSign::settleIfQuiet(qint64 now)
{
    // Example: with the last byte at 2000 and kIdleMs 1000, input is settled from 3000 on; at 2500
    // nothing happens.
    if (!m_sign->hasPendingInput() || now - m_lastByteMs < kIdleMs)
        return;
    m_sign->lineIdle();
    // Logged at the moment the line went quiet, not when it was noticed.
    logRecords(m_lastByteMs + kIdleMs);
}

void InProcessSign::moveDue(qint64 now)
{
    while (!m_pending.empty() && m_pending.begin()->first <= now) {
        m_readable.append(m_pending.begin()->second);
        m_pending.erase(m_pending.begin());
    }
}

void InProcessSign::logRecords(qint64 now)
{
    for (const VirtualSign::Record& record : m_sign->takeRecords())
        m_log.add(record, now - m_startMs);
    // Taken even when nobody keeps them: they must not pile up.
    m_kept.keep(m_sign->takeReceived());
}
