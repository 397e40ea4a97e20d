#pragma once

#include "KeptFiles.h"
#include "RecordLog.h"
#include "VirtualSign.h"

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>
#include <functional>
#include <map>
#include <memory>

// A virtual sign inside this program, for ports on any thread
// (InProcessSignPort): one engine behind a mutex, its answers held until
// their delay has passed on a monotonic clock, every record appended to a
// log. What a pty gives the virtualsign program, this gives a port in memory:
// one line, shared by whichever port is open.
//
// A frame cut short is settled once the line has been quiet for kIdleMs, as
// on the pty; here that happens at the next use of the line, or at settle()
// and stop().
class InProcessSign
{
public:
    // The clock the answers are due on, and how a port waits for them.
    // Tests put in a time that moves only when a port waits.
    struct Time
    {
        std::function<qint64()> nowMs; // monotonic
        // Waits on condition (mutex locked) until woken or ms have passed.
        std::function<void(QWaitCondition& condition, QMutex& mutex, qint64 ms)> wait;

        static Time system();
    };

    static constexpr int kIdleMs = 1000;

    InProcessSign(const QStringList& serials, const VirtualSign::Options& options = {}, Time time = Time::system());
    ~InProcessSign();
    InProcessSign(const InProcessSign&) = delete;
    InProcessSign& operator=(const InProcessSign&) = delete;

    // Starts a fresh engine, as a sign just switched on; its records are
    // appended to logPath (no log when empty). Starting a running sign
    // changes nothing.
    bool start(const QString& logPath, QString* error);
    // Every file a sign receives whole goes to DIR/SERIAL/NAME from now on,
    // for a test to compare with what was sent; otherwise it is dropped.
    bool setKeepFolder(const QString& dir, QString* error);
    // Settles and logs what waits, then switches off: ports still open go
    // unhealthy, as on an unplugged line.
    void stop();
    bool isRunning() const;
    QStringList serials() const { return m_serials; }

    // Takes every byte received so far as complete, settles what waits for
    // quiet (a frame cut short, raw bytes) and logs it. The number of records
    // logged since the start.
    int settle();

    // The line, for the ports. A session is one run of the sign; 0 when it
    // is not running. Calls for a session that has ended do nothing.
    quint64 session() const;
    bool isLive(quint64 session) const;
    bool write(quint64 session, char byte);
    qint64 bytesAvailable(quint64 session);
    QByteArray read(quint64 session, qint64 maxSize);
    void clear(quint64 session);
    // Returns as soon as bytes are readable, the session ends or ms have
    // passed, whichever comes first.
    void waitForData(quint64 session, int ms);

private:
    // Under m_mutex.
    bool liveLocked(quint64 session) const { return session != 0 && session == m_session; }
    void settleIfQuiet(qint64 now);
    void moveDue(qint64 now);
    void logRecords(qint64 now);

    const QStringList m_serials;
    const VirtualSign::Options m_options;
    const Time m_time;

    mutable QMutex m_mutex;
    QWaitCondition m_changed;
    std::unique_ptr<VirtualSign> m_sign;
    quint64 m_session = 0;
    quint64 m_lastSession = 0;
    qint64 m_startMs = 0;
    qint64 m_lastByteMs = 0;
    // Answers not yet due, by the time they are; equal times in the order given.
    std::multimap<qint64, QByteArray> m_pending;
    QByteArray m_readable;
    RecordLog m_log;
    KeptFiles m_kept;
};
