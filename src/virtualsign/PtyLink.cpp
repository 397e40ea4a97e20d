/*
 * Connects a VirtualSign to a pseudo-terminal whose slave side is named by a symbolic link, so the
 * editor can open it like a serial port. The read notifier drains the master side through
 * readMaster. Unpaced, bytes go straight to the engine; paced, each byte gets an arrival time one
 * byte time after the previous one, and feedArrived hands bytes over when they fall due. feed
 * passes answers, after any delay, to queueAnswer, which paces them the same way through sendDue
 * into flushOutput. An idle timer settles input after a second of quiet, and writeRecords logs
 * records and keeps whole files after each step.
 */
#include "PtyLink.h"

#include <chrono>
#include <thread>

#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcVirtualSign, "cross.virtualsign", QtInfoMsg)

namespace {

// A frame cut short or bytes outside frames are settled after this much quiet.
constexpr int kIdleMs = 1000;
constexpr qint64 kNsPerMs = 1000000;

#ifdef Q_OS_UNIX
// Reads errno at call time, so it must be called straight after the failing call.
QString systemError(const QString& step)
{
    return QStringLiteral("%1: %2").arg(step, QString::fromLocal8Bit(std::strerror(errno)));
}
#endif

} // namespace

PtyLink::PtyLink(VirtualSign* sign, QObject* parent)
    : QObject(parent)
    , m_sign(sign)
{
    m_clock.start();
    // Single-shot: each timer is armed again only when there is something to wait for.
    for (QTimer* timer : {&m_arrivalTimer, &m_sendTimer, &m_idleTimer, &m_readRetry}) {
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
    }
    m_idleTimer.setInterval(kIdleMs);
    m_readRetry.setInterval(50);
    connect(&m_arrivalTimer, &QTimer::timeout, this, &PtyLink::feedArrived);
    connect(&m_sendTimer, &QTimer::timeout, this, &PtyLink::sendDue);
    // Fires after a second with no bytes fed while input still waits, settling a frame cut short.
    connect(&m_idleTimer, &QTimer::timeout, this, [this] {
        m_sign->lineIdle();
        writeRecords();
    });
    // After a read error the notifier is off for 50 ms, so a lasting error does not keep the event
    // loop busy.
    connect(&m_readRetry, &QTimer::timeout, this, [this] {
        if (m_readNotifier)
            m_readNotifier->setEnabled(true);
    });
}

PtyLink::~PtyLink()
{
    close();
}

PtyLink::OpenResult PtyLink::open(const QString& linkPath, QString* error)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(linkPath);
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0) {
        *error = systemError(QStringLiteral("opening a pseudo-terminal"));
        return OpenResult::Failed;
    }
    const char* slave = nullptr;
    // ptsname runs only when granting and unlocking succeeded; it gives the slave's device name
    // for the link.
    if (::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 || !(slave = ::ptsname(m_master))) {
        *error = systemError(QStringLiteral("preparing the pseudo-terminal"));
        close();
        return OpenResult::Failed;
    }
    m_slaveName = QFile::decodeName(slave);
    // Held open for the whole run: when the editor closes its side between
    // transactions the terminal stays alive, so the master never sees a
    // hang-up and nothing written in the meantime is thrown away.
    m_slave = ::open(slave, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_slave < 0) {
        *error = systemError(QStringLiteral("opening %1").arg(m_slaveName));
        close();
        return OpenResult::Failed;
    }
    // Raw mode passes every byte through unchanged; CLOCAL ignores the modem lines and CREAD
    // enables receiving. If the settings cannot be read, they are left as they are.
    struct termios settings = {};
    if (::tcgetattr(m_slave, &settings) == 0) {
        ::cfmakeraw(&settings);
        settings.c_cflag |= CLOCAL | CREAD;
        ::cfsetispeed(&settings, B9600);
        ::cfsetospeed(&settings, B9600);
        ::tcsetattr(m_slave, TCSANOW, &settings);
    }
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);

    struct stat status = {};
    // lstat looks at the link itself, so a link whose target is gone still counts as existing and
    // is replaced.
    const bool exists = ::lstat(path.constData(), &status) == 0;
    if (exists && !S_ISLNK(status.st_mode)) {
        *error = QStringLiteral("%1 exists and is not a symbolic link; it is left as it is").arg(linkPath);
        close();
        return OpenResult::PathTaken;
    }
    // ENOENT means the link vanished between lstat and unlink, which is as good as removed.
    if (exists && ::unlink(path.constData()) != 0 && errno != ENOENT) {
        *error = systemError(QStringLiteral("replacing the link %1").arg(linkPath));
        close();
        return OpenResult::Failed;
    }
    if (::symlink(slave, path.constData()) != 0) {
        *error = systemError(QStringLiteral("linking %1 to %2").arg(linkPath, m_slaveName));
        close();
        return OpenResult::Failed;
    }
    m_linkPath = linkPath;

    m_readNotifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_readNotifier, &QSocketNotifier::activated, this, &PtyLink::readMaster);
    m_writeNotifier = new QSocketNotifier(m_master, QSocketNotifier::Write, this);
    // Enabled only while output is stuck; otherwise it would fire on every loop pass while the
    // master is writable.
    m_writeNotifier->setEnabled(false);
    connect(m_writeNotifier, &QSocketNotifier::activated, this, &PtyLink::flushOutput);
    qCDebug(lcVirtualSign) << "listening on" << m_slaveName << "linked as" << linkPath;
    return OpenResult::Opened;
#else
    Q_UNUSED(linkPath)
    *error = QStringLiteral("the virtual sign needs a Unix pseudo-terminal");
    return OpenResult::Failed;
#endif
}

void PtyLink::close()
{
#ifdef Q_OS_UNIX
    delete m_readNotifier;
    m_readNotifier = nullptr;
    delete m_writeNotifier;
    m_writeNotifier = nullptr;
    if (!m_linkPath.isEmpty()) {
        // Only our own link: another virtual sign may have taken the path since.
        const QByteArray path = QFile::encodeName(m_linkPath);
        char target[4096];
        // readlink adds no terminator, so only size bytes are used; the link is removed only while
        // it still points at this slave.
        const ssize_t size = ::readlink(path.constData(), target, sizeof target - 1);
        if (size > 0 && QFile::decodeName(QByteArray(target, int(size))) == m_slaveName)
            ::unlink(path.constData());
        m_linkPath.clear();
    }
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_slave = m_master = -1;
#endif
    m_arrivalTimer.stop();
    m_sendTimer.stop();
    m_idleTimer.stop();
}

bool PtyLink::setLog(const QString& path, QString* error)
{
    return m_log.open(path, RecordLog::Mode::Truncate, error);
}

bool PtyLink::setKeepFolder(const QString& dir, QString* error)
{
    return m_kept.setFolder(dir, error);
}

// Example: 9600 baud gives 10 × 1,000,000,000 / 9600 = 1,041,666 ns, about 1.04 ms a byte.
void PtyLink::setBaud(int baud)
{
    // Ten bits a byte: start, eight data bits, stop.
    m_byteNs = baud > 0 ? qint64(10) * 1000000000 / baud : 0;
}

void PtyLink::readMaster()
{
#ifdef Q_OS_UNIX
    QByteArray received;
    char chunk[4096];
    // The master is non-blocking, so the loop reads until EAGAIN and takes everything the terminal
    // holds in one call.
    for (;;) {
        const ssize_t count = ::read(m_master, chunk, sizeof chunk);
        if (count > 0) {
            received.append(chunk, int(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // EIO comes only when no slave is open; ours always is, but never spin on it.
        qCWarning(lcVirtualSign) << "reading the pseudo-terminal:" << std::strerror(errno);
        m_readNotifier->setEnabled(false);
        m_readRetry.start();
        break;
    }
    if (received.isEmpty())
        return;
    if (m_byteNs == 0) {
        feed(received);
        return;
    }
    const qint64 now = m_clock.nsecsElapsed();
    // A byte has arrived once its last bit has: one byte time after it left.
    for (const char byte : received) {
        // Example: at 1.04 ms a byte, three bytes read at 10 ms on an idle line are due at 11.04,
        // 12.08 and 13.12 ms. A burst read while earlier bytes are still due continues after the
        // last of them.
        m_lastArrivalNs = qMax(now, m_lastArrivalNs) + m_byteNs;
        m_arriving.push_back({m_lastArrivalNs, byte});
    }
    feedArrived();
#endif
}

int PtyLink::settle()
{
    // Bytes still in the terminal are read first; then every paced byte is fed at once, whatever
    // its due time.
    readMaster();
    QByteArray arrived;
    for (const TimedByte& timed : m_arriving)
        arrived.append(timed.byte);
    m_arriving.clear();
    m_arrivalTimer.stop();
    if (!arrived.isEmpty())
        feed(arrived);
    // The idle timer is stopped because lineIdle settles the line right now.
    m_idleTimer.stop();
    m_sign->lineIdle();
    writeRecords();
    return m_log.count();
}

void PtyLink::feedArrived()
{
    for (;;) {
        const qint64 now = m_clock.nsecsElapsed();
        QByteArray arrived;
        while (!m_arriving.empty() && m_arriving.front().dueNs <= now) {
            arrived.append(m_arriving.front().byte);
            m_arriving.pop_front();
        }
        if (!arrived.isEmpty())
            feed(arrived);
        // waitBriefly returns true after sleeping the last stretch itself, so the loop feeds
        // again; false means it armed the timer, which will call back.
        if (m_arriving.empty() || !waitBriefly(m_arrivalTimer, m_arriving.front().dueNs))
            return;
    }
}

void PtyLink::feed(const QByteArray& bytes)
{
    const QList<VirtualSign::Answer> answers = m_sign->feed(bytes);
    writeRecords();
    for (const VirtualSign::Answer& answer : answers) {
        // The lambda holds its own copy of the bytes, with this as context so it does not run
        // after the link is gone.
        if (answer.delayMs > 0)
            QTimer::singleShot(answer.delayMs, Qt::PreciseTimer, this,
                               [this, bytes = answer.bytes] { queueAnswer(bytes); });
        else
            queueAnswer(answer.bytes);
    }
    // Because it restarts on each feed, the idle timer fires kIdleMs after the last bytes, not the
    // first.
    if (m_sign->hasPendingInput())
        m_idleTimer.start();
    else
        m_idleTimer.stop();
}

void PtyLink::queueAnswer(const QByteArray& bytes)
{
    if (m_byteNs == 0) {
        m_unwritten.append(bytes);
        flushOutput();
        return;
    }
    const qint64 now = m_clock.nsecsElapsed();
    for (const char byte : bytes) {
        // Each byte is due one byte time after the later of now and the last byte queued, so
        // answers queued close together follow each other rather than overlapping.
        m_lastSendNs = qMax(now, m_lastSendNs) + m_byteNs;
        m_sending.push_back({m_lastSendNs, byte});
    }
    sendDue();
}

void PtyLink::sendDue()
{
    for (;;) {
        const qint64 now = m_clock.nsecsElapsed();
        while (!m_sending.empty() && m_sending.front().dueNs <= now) {
            m_unwritten.append(m_sending.front().byte);
            m_sending.pop_front();
        }
        flushOutput();
        if (m_sending.empty() || !waitBriefly(m_sendTimer, m_sending.front().dueNs))
            return;
    }
}

bool PtyLink::waitBriefly(QTimer& timer, qint64 dueNs)
{
    // Timers tick in whole milliseconds; the line's byte time is about one.
    // The last stretch is slept exactly, so the pacing holds to the microsecond.
    constexpr qint64 kFineNs = 2 * kNsPerMs;
    const qint64 wait = dueNs - m_clock.nsecsElapsed();
    if (wait > kFineNs) {
        // Example: a byte due 5.5 ms away arms the timer for int(3.5) = 3 ms; once 2 ms or less
        // remain, the thread sleeps the rest.
        timer.start(int((wait - kFineNs) / kNsPerMs));
        return false;
    }
    if (wait > 0)
        std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
    return true;
}

void PtyLink::flushOutput()
{
#ifdef Q_OS_UNIX
    while (!m_unwritten.isEmpty() && m_master >= 0) {
        const ssize_t count = ::write(m_master, m_unwritten.constData(), size_t(m_unwritten.size()));
        if (count > 0) {
            // A partial write leaves the rest for the next pass or for the write notifier.
            m_unwritten.remove(0, count);
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
            qCWarning(lcVirtualSign) << "writing the pseudo-terminal:" << std::strerror(errno);
            // Any other error drops what is unwritten, so the same write is not tried again.
            m_unwritten.clear();
        }
        break;
    }
    // A full terminal queue (nobody reading): go on when it drains.
    if (m_writeNotifier)
        m_writeNotifier->setEnabled(!m_unwritten.isEmpty());
#endif
}

void PtyLink::writeRecords()
{
    // Files are taken on every step, whether or not a folder is set.
    m_kept.keep(m_sign->takeReceived());
    for (const VirtualSign::Record& record : m_sign->takeRecords()) {
        // Times are milliseconds since the link was constructed.
        const QByteArray line = m_log.add(record, m_clock.elapsed());
        qCDebug(lcVirtualSign).noquote() << line;
    }
}
