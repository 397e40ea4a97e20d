/*
 * Runs one exchange with a sign at a time. runTransaction marks the link busy, takes the port's
 * lock, pauses, opens and clears the port, and hands a LinkTransaction to a body; afterwards it
 * closes the port and drops the locks unless holdPort keeps them. The public Write, Send and Query
 * methods are such bodies, passed through run, which also decides what statusChanged reports.
 * LinkTransaction works directly on SignLink's private port, clock, poll-timer flags and
 * late-answer record. Every wait is a loop on the clock that processes events and checks the
 * cancel flag in short slices.
 */
#include "SignLink.h"

#include "CommandFrame.h"
#include "LinkClock.h"
#include "PortLock.h"
#include "SignPort.h"
#include "StuffedFrame.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcLink, "cross.link", QtInfoMsg)

namespace {

// How long one poll waits for bytes before it looks at the events again.
constexpr int kPollSlice = 5;

} // namespace

// The lock folder and note text start from PortLock's defaults; the setters replace them before
// the next lock is taken.
SignLink::SignLink(std::unique_ptr<SignPort> port, std::unique_ptr<LinkClock> clock, QObject* parent)
    : QObject(parent)
    , m_port(std::move(port))
    , m_clock(std::move(clock))
    , m_lockFolder(PortLock::defaultFolder())
    , m_commandText(PortLock::defaultCommand())
{
}

SignLink::~SignLink()
{
    if (m_port->isOpen())
        m_port->close();
}

// Emits refused before returning Busy. run counts Busy as already told, so no statusChanged
// follows.
LinkResult SignLink::refuse(Refusal reason, const QString& why, const QString& port, const QString& holder)
{
    Q_EMIT refused(reason, port, holder);
    return LinkResult::fail(LinkResult::Busy, why);
}

LinkResult SignLink::lockPort(const QString& path)
{
    // No device: the opening fails and says so.
    if (path.isEmpty())
        return LinkResult::ok();
    // Locks are compared by the port that portOf derives, so two paths naming one port share a
    // lock. A lock already held, for example from holdPort, lets the transaction through without a
    // second acquire.
    const QString port = PortLock::portOf(path);
    for (const auto& lock : m_locks) {
        if (lock->port() == port)
            return LinkResult::ok();
    }
    auto lock = std::make_unique<PortLock>(path, m_lockFolder);
    QString error;
    // The cancel flag is passed on so that a cancel also ends the wait of up to kPortLockWait.
    switch (lock->acquire(m_commandText, m_clock.get(), kPortLockWait, &error, m_cancel)) {
    case PortLock::Outcome::Taken:
        m_locks.push_back(std::move(lock));
        return LinkResult::ok();
    case PortLock::Outcome::NoLockFolder:
        // Better a send that nothing guards than none at all.
        qCWarning(lcLink) << error << "- the port is used without its lock";
        return LinkResult::ok();
    case PortLock::Outcome::HeldElsewhere:
        break;
    }
    // The wait may have ended because of a cancel. That case is reported as Cancelled, without the
    // refused signal.
    if (cancelRequested())
        return LinkResult::fail(LinkResult::Cancelled);
    qCInfo(lcLink) << "refused:" << error;
    const std::optional<PortLock::Holder> holder = lock->holder();
    return refuse(Refusal::PortHeldElsewhere,
                  error + QStringLiteral("; nothing was written, try again when it has ended."), lock->devicePath(),
                  holder ? holder->describe() : QString());
}

// While any holdPort is outstanding, the locks stay across transactions; otherwise every lock is
// dropped.
void SignLink::unlockPortsUnlessHeld()
{
    if (m_holds == 0)
        m_locks.clear();
}

LinkResult SignLink::holdPort()
{
    if (m_busy)
        return refuse(Refusal::LinkBusy,
                      QStringLiteral("an exchange with a sign is already running; try again when it has ended."));
    // The count rises before locking so that a nested hold finds the lock already in m_locks. A
    // failed lock undoes the count through releasePort.
    ++m_holds;
    // Nothing else may start while the lock is awaited: the wait processes events.
    m_busy = true;
    const LinkResult locked = lockPort(devicePath());
    m_busy = false;
    if (!locked)
        releasePort();
    return locked;
}

void SignLink::releasePort()
{
    if (m_holds > 0)
        --m_holds;
    // During a running transaction the unlock waits; runTransaction calls unlockPortsUnlessHeld
    // when it ends.
    if (!m_busy)
        unlockPortsUnlessHeld();
}

bool SignLink::holdsPort(const QString& devicePath) const
{
    const QString port = PortLock::portOf(devicePath);
    for (const auto& lock : m_locks) {
        if (lock->port() == port)
            return true;
    }
    return false;
}

SignLink::PortHold::PortHold(SignLink& link)
    : m_link(link)
    , m_result(link.holdPort())
{
}

SignLink::PortHold::~PortHold()
{
    // Releases only a hold that succeeded, because a failed holdPort has already undone its count.
    if (m_result)
        m_link.releasePort();
}

void SignLink::PauseWithMessages(int ms)
{
    // Slices are at most kPollSlice * 10 = 50 ms, and the elapsed time is read from the clock each
    // round. A 200 ms pause is therefore about four slices; a zero or negative ms processes no
    // events.
    const qint64 start = m_clock->now();
    // In slices, so that a cancel ends the pause soon.
    for (qint64 elapsed = 0; elapsed < ms && !cancelRequested(); elapsed = m_clock->now() - start)
        m_clock->processEvents(int(qMin<qint64>(ms - elapsed, kPollSlice * 10)));
}

LinkResult SignLink::run(Clear clear, const std::function<LinkResult(LinkTransaction&)>& body, Report report)
{
    const LinkResult result = runTransaction(clear, body);
    // Cancelled, and the two failures whose signals came earlier, never produce statusChanged.
    // With Report::Nothing it is never emitted.
    const bool toldAlready = result.code == LinkResult::PortUnavailable || result.code == LinkResult::Busy ||
                             result.code == LinkResult::Cancelled;
    if (report == Report::Outcome && !toldAlready)
        Q_EMIT statusChanged(result ? Status::Succeeded : Status::Failed);
    else if (report == Report::FailureOnly && !toldAlready && !result)
        Q_EMIT statusChanged(Status::Failed);
    return result;
}

LinkResult SignLink::runTransaction(Clear clear, const std::function<LinkResult(LinkTransaction&)>& body)
{
    if (m_busy)
        return refuse(Refusal::LinkBusy,
                      QStringLiteral("an exchange with a sign is already running; try again when it has ended."));
    if (cancelRequested())
        return LinkResult::fail(LinkResult::Cancelled);
    // Busy is set before locking because the lock wait processes events, and an exchange started
    // meanwhile must be refused.
    m_busy = true;
    const QString path = devicePath();
    const LinkResult locked = lockPort(path);
    if (!locked) {
        m_busy = false;
        return locked;
    }
    // The pause comes after the lock and before the open. A cancel during the pause unlocks
    // without opening.
    PauseWithMessages(kOpenPause);
    if (cancelRequested()) {
        m_busy = false;
        unlockPortsUnlessHeld();
        return LinkResult::fail(LinkResult::Cancelled);
    }
    QString error;
    if (!m_port->open(path, &error)) {
        m_busy = false;
        unlockPortsUnlessHeld();
        qCWarning(lcLink) << "cannot open" << path << error;
        LinkResult failed = LinkResult::fail(LinkResult::PortUnavailable, error);
        failed.portProblem = m_port->openProblem();
        Q_EMIT portOpenFailed(path, error, failed.portProblem);
        return failed;
    }
    // Marks the port open so that closePort closes it once, even if the body has closed it
    // already.
    m_portOpen = true;
    LinkTransaction transaction(*this);
    // AbortThenClear clears with aborted reads first, then clears again the ordinary way.
    if (clear == Clear::AbortThenClear)
        transaction.clear(true);
    transaction.clear(false);
    LinkResult result = body(transaction);
    // Whatever a cancelled exchange ended with, it ended because of the cancel.
    if (!result && cancelRequested())
        result = LinkResult::fail(LinkResult::Cancelled);
    transaction.stopPollTimer();
    transaction.closePort();
    m_busy = false;
    unlockPortsUnlessHeld();
    return result;
}

LinkResult SignLink::WriteRaw(const QByteArray& bytes)
{
    return run(Clear::Once, [&](LinkTransaction& t) {
        // A write that stopped because of a cancel also returns false here. runTransaction then
        // turns the PortLost into Cancelled.
        return t.write(bytes, true) ? LinkResult::ok() : LinkResult::fail(LinkResult::PortLost);
    });
}

LinkResult SignLink::WriteFrameNoAnswer(const QByteArray& frame)
{
    return run(Clear::Once, [&](LinkTransaction& t) {
        return t.write(frame, false) ? LinkResult::ok() : LinkResult::fail(LinkResult::PortLost);
    });
}

LinkResult SignLink::SendFrameAwaitFour(const QByteArray& frame, const QByteArray& expected)
{
    return run(Clear::Once, [&](LinkTransaction& t) {
        if (!t.write(frame, false))
            return LinkResult::fail(LinkResult::PortLost);
        // The remaining time shrinks with each group. A wrong group is remembered and reading goes
        // on; if a later read fails, the result is WrongAnswer with that group rather than the
        // read's own failure.
        const qint64 start = m_clock->now();
        QByteArray last;
        while (m_clock->now() - start < kLongWait) {
            const LinkResult group = t.readExactly(4, int(kLongWait - (m_clock->now() - start)));
            if (group.code != LinkResult::Ok)
                return last.isEmpty() ? group : LinkResult::fail(LinkResult::WrongAnswer, {}, last);
            if (group.answer == expected)
                return LinkResult::ok(group.answer);
            last = group.answer; // not the bytes written: the next group may be
        }
        return last.isEmpty() ? LinkResult::fail(LinkResult::NoAnswer)
                              : LinkResult::fail(LinkResult::WrongAnswer, {}, last);
    });
}

LinkResult SignLink::SendFrameAwaitAck(const QByteArray& body)
{
    return run(
        Clear::AbortThenClear,
        [&](LinkTransaction& t) {
            // Bytes are paced with the F0 pause, and progress is reported once the frame is out.
            // The poll timer is then armed, so runPollTimer may take the AA during
            // awaitAnswerByte's wait.
            if (!t.write(CommandFrame::frame(body), true))
                return LinkResult::fail(LinkResult::PortLost);
            t.setProgress(100);
            m_ackFlag = false;
            t.enablePollTimer();
            return t.awaitAnswerByte(CommandFrame::kAck);
        },
        Report::Outcome);
}

LinkResult SignLink::SendFrameAwaitEcho(const QByteArray& body)
{
    return run(
        Clear::Once,
        [&](LinkTransaction& t) {
            if (!t.write(CommandFrame::frame(body), true))
                return LinkResult::fail(LinkResult::PortLost);
            t.setProgress(100);
            // No poll timer here: only awaitAnswerByte reads the echo byte.
            return t.awaitAnswerByte(CommandFrame::expectedEcho(body));
        },
        Report::Outcome);
}

LinkResult SignLink::ExchangeStuffedFrame(const QByteArray& frame, quint8 command, double* version)
{
    return run(Clear::Once, [&](LinkTransaction& t) { return t.exchangeStuffed(frame, command, version); });
}

LinkResult SignLink::QueryVersion(const QByteArray& frame, double* version)
{
    using namespace StuffedFrame;
    return run(Clear::Once, [&](LinkTransaction& t) {
        if (!t.write(frame, false))
            return LinkResult::fail(LinkResult::PortLost);
        const qint64 start = m_clock->now();
        LinkResult last = LinkResult::fail(LinkResult::NoAnswer);
        // Answers that are not stuffed, or that answer another frame, are skipped and kept in
        // last. A read failure returns last if it carried bytes, otherwise the failure itself; an
        // answer without a version ends at once.
        while (m_clock->now() - start < kVersionQueryWait) {
            const LinkResult read = t.readExactly(kVersionReadSize, int(kVersionQueryWait - (m_clock->now() - start)));
            if (!read)
                return last.answer.isEmpty() ? read : last;
            if (read.answer.at(0) != kDelimiter) {
                last = LinkResult::fail(LinkResult::WrongAnswer, QStringLiteral("not a stuffed frame"), read.answer);
                continue;
            }
            if (!AnswersFrame(read.answer, frame)) {
                last =
                    LinkResult::fail(LinkResult::WrongAnswer,
                                     QStringLiteral("the answer of another sign or to another command"), read.answer);
                continue;
            }
            const VersionAnswer decoded = DecodeVersion(read.answer);
            if (decoded.status != VersionAnswer::Ok)
                return LinkResult::fail(LinkResult::WrongAnswer, QStringLiteral("no version in the answer"),
                                        read.answer);
            if (version)
                *version = decoded.version;
            return LinkResult::ok(read.answer);
        }
        return last;
    });
}

void SignLink::runPollTimer()
{
    // Runs only when armed and due, once every kPollTimerInterval (50 ms), from awaitAnswerByte's
    // loop.
    if (!m_pollTimerEnabled || m_clock->now() < m_pollTimerNext)
        return;
    m_pollTimerEnabled = false;
    const qint64 queued = m_port->bytesAvailable();
    // A queue of 63 bytes or more is thrown away and the timer is rearmed. One to 62 bytes: one
    // byte is consumed, and the timer stays off whether or not it was AA.
    if (queued >= 63) {
        m_port->clear(false);
    } else if (queued > 0) {
        const QByteArray byte = m_port->read(1);
        m_ackFlag = !byte.isEmpty() && quint8(byte.at(0)) == CommandFrame::kAck;
        m_pollTimerTookAck = m_ackFlag;
        return; // stays off once it has taken a byte
    }
    m_pollTimerEnabled = true;
    m_pollTimerNext = m_clock->now() + kPollTimerInterval;
}

LinkTransaction::LinkTransaction(SignLink& link)
    : m_link(link)
{
}

bool LinkTransaction::portLost() const
{
    return !m_link.m_port->isHealthy();
}

bool LinkTransaction::write(const QByteArray& bytes, bool pauseBeforeF0)
{
    // Waits out the late-answer grace before anything of a different frame goes out.
    letLateAnswerPass(bytes);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // A cancel is checked before every byte, so a frame can stop partway and return false.
        if (m_link.cancelRequested())
            return false;
        const char byte = bytes.at(i);
        if (pauseBeforeF0 && quint8(byte) == 0xF0)
            m_link.PauseWithMessages(SignLink::kF0Pause);
        // The sign answers a frame only once it has its last byte: anything
        // received until then belongs to something earlier.
        if (i == bytes.size() - 1)
            clear(false);
        if (!m_link.m_port->writeByte(byte))
            return false;
    }
    // Recorded only once every byte has gone out, so noteUnanswered always names a complete frame.
    // An empty write records an empty frame and clears nothing.
    m_lastWritten = bytes;
    return true;
}

void LinkTransaction::noteUnanswered()
{
    m_link.m_unansweredFrame = m_lastWritten;
    // Example: noted at 1000 ms, a different frame written at 2500 ms listens for the remaining
    // 500 ms.
    m_link.m_lateAnswerUntil = m_link.m_clock->now() + SignLink::kLateAnswerGrace;
}

void LinkTransaction::letLateAnswerPass(const QByteArray& next)
{
    SignLink& link = m_link;
    // Nothing pending, or a repeat of the same frame, returns at once. The record stays in that
    // case, so a later different frame still honours the deadline.
    if (link.m_unansweredFrame.isEmpty() || next == link.m_unansweredFrame)
        return;
    // Throws away whatever arrives, in waits of at most 5 ms, until the deadline, a lost port or a
    // cancel.
    for (qint64 left = link.m_lateAnswerUntil - link.m_clock->now(); left > 0;
         left = link.m_lateAnswerUntil - link.m_clock->now()) {
        link.m_clock->processEvents(0);
        if (portLost() || link.cancelRequested())
            break;
        clear(false);
        link.m_port->waitForData(int(qMin<qint64>(kPollSlice, left)));
    }
    // Clears once more and forgets the frame even when the deadline has already passed.
    clear(false);
    link.m_unansweredFrame.clear();
}

void LinkTransaction::clear(bool abortReads)
{
    m_link.m_port->clear(abortReads);
}

LinkResult LinkTransaction::awaitAnswerByte(quint8 expected, int timeoutMs)
{
    SignLink& link = m_link;
    link.m_ackFlag = false;
    link.m_pollTimerTookAck = false;
    const qint64 start = link.m_clock->now();
    while (link.m_clock->now() - start < timeoutMs) {
        link.m_clock->processEvents(0);
        link.runPollTimer();
        if (link.cancelRequested()) {
            stopPollTimer();
            return LinkResult::fail(LinkResult::Cancelled);
        }
        // An AA the poll timer took counts only when AA is what is awaited.
        if (link.m_pollTimerTookAck && expected == CommandFrame::kAck) {
            // The timer took the acknowledgement: the answer is in, nothing more will come.
            stopPollTimer();
            return LinkResult::ok(QByteArray(1, char(CommandFrame::kAck)));
        }
        if (portLost()) {
            closePort();
            return LinkResult::fail(LinkResult::PortLost);
        }
        const qint64 queued = link.m_port->bytesAvailable();
        // More than 11 queued bytes count as an overflow: the first 11 are kept, and the rest is
        // cleared before the port closes.
        if (queued > SignLink::kMaxAnswerBytes) {
            const QByteArray seen = link.m_port->read(SignLink::kMaxAnswerBytes);
            clear(false);
            closePort();
            stopPollTimer();
            return LinkResult::fail(LinkResult::Overflow, {}, seen);
        }
        if (queued > 0) {
            // Only the first byte is judged: AA 00 01 awaiting AA succeeds with all three bytes as
            // the answer. m_ackFlag records that match for echoes too.
            const QByteArray answer = link.m_port->read(SignLink::kMaxAnswerBytes);
            link.m_ackFlag = quint8(answer.at(0)) == expected;
            stopPollTimer();
            return link.m_ackFlag ? LinkResult::ok(answer) : LinkResult::fail(LinkResult::WrongAnswer, {}, answer);
        }
        link.m_port->waitForData(int(qMin<qint64>(kPollSlice, timeoutMs - (link.m_clock->now() - start))));
    }
    stopPollTimer();
    // The timeout marks the frame unanswered, so the next different frame waits out
    // kLateAnswerGrace.
    noteUnanswered();
    return LinkResult::fail(LinkResult::NoAnswer, QStringLiteral("nothing within %1 ms").arg(timeoutMs));
}

LinkResult LinkTransaction::readExactly(int count, int timeoutMs)
{
    SignLink& link = m_link;
    const qint64 start = link.m_clock->now();
    while (link.m_clock->now() - start < timeoutMs) {
        link.m_clock->processEvents(0);
        if (link.cancelRequested())
            return LinkResult::fail(LinkResult::Cancelled);
        if (portLost())
            return LinkResult::fail(LinkResult::PortLost);
        // Reads exactly count bytes; any surplus stays queued for the next read.
        if (link.m_port->bytesAvailable() >= count)
            return LinkResult::ok(link.m_port->read(count));
        link.m_port->waitForData(int(qMin<qint64>(kPollSlice, timeoutMs - (link.m_clock->now() - start))));
    }
    // On timeout, what arrived is taken as partial. Empty gives NoAnswer, anything else
    // WrongAnswer, and either way the frame is marked unanswered.
    const QByteArray partial = link.m_port->read(count);
    noteUnanswered();
    return LinkResult::fail(partial.isEmpty() ? LinkResult::NoAnswer : LinkResult::WrongAnswer,
                            QStringLiteral("nothing complete within %1 ms").arg(timeoutMs), partial);
}

LinkResult LinkTransaction::exchangeStuffed(const QByteArray& frame, quint8 command, double* version)
{
    using namespace StuffedFrame;
    if (!write(frame, false))
        return LinkResult::fail(LinkResult::PortLost);
    // A version query reads kVersionReadSize bytes, and every other command kStatusAnswerSize.
    // readExactly waits up to kLongWait (8000 ms).
    const int size = command == kVersion ? kVersionReadSize : kStatusAnswerSize;
    const LinkResult read = readExactly(size, SignLink::kLongWait);
    if (!read)
        return read;
    const QByteArray& answer = read.answer;
    if (answer.at(0) != kDelimiter)
        return LinkResult::fail(LinkResult::WrongAnswer, QStringLiteral("not a stuffed frame"), answer);
    if (!AnswersFrame(answer, frame))
        return LinkResult::fail(LinkResult::WrongAnswer,
                                QStringLiteral("the answer of another sign or to another command"), answer);
    switch (command) {
    case kUpgradeStart:
    case kUpgradeData:
    case kUpgradeEnd:
    case kUpgradeE7:
        return IsStatusAccepted(answer)
                   ? LinkResult::ok(answer)
                   : LinkResult::fail(LinkResult::WrongAnswer, QStringLiteral("the sign refused the command"), answer);
    case kVersion: {
        const VersionAnswer decoded = DecodeVersion(answer);
        if (decoded.status == VersionAnswer::Ok) {
            if (version)
                *version = decoded.version;
            return LinkResult::ok(answer);
        }
        // An Unreadable version sets *version to 0; any other failed status leaves it untouched.
        if (decoded.status == VersionAnswer::Unreadable && version)
            *version = 0;
        return LinkResult::fail(LinkResult::WrongAnswer, QStringLiteral("no version in the answer"), answer);
    }
    default:
        // A command byte outside the upgrade and version cases ends as WrongAnswer carrying the
        // answer.
        return LinkResult::fail(LinkResult::WrongAnswer, {}, answer);
    }
}

LinkResult LinkTransaction::retry(int attempts, const std::function<LinkResult(int attempt)>& attempt)
{
    // With zero or fewer attempts, nothing runs and the result is NoAnswer.
    LinkResult last = LinkResult::fail(LinkResult::NoAnswer);
    for (int n = 1; n <= attempts; ++n) {
        last = attempt(n);
        // A cancel also ends the attempts, as do success and a lost port.
        if (last || last.code == LinkResult::PortLost || last.code == LinkResult::Cancelled)
            break;
    }
    return last;
}

void LinkTransaction::enablePollTimer()
{
    m_link.m_pollTimerEnabled = true;
    // The first check of the timer comes 50 ms after arming.
    m_link.m_pollTimerNext = m_link.m_clock->now() + SignLink::kPollTimerInterval;
}

void LinkTransaction::stopPollTimer()
{
    // Only disarms the timer; awaitAnswerByte resets m_pollTimerTookAck when it starts.
    m_link.m_pollTimerEnabled = false;
}

void LinkTransaction::closePort()
{
    if (m_link.m_portOpen) {
        m_link.m_port->close();
        m_link.m_portOpen = false;
    }
}

void LinkTransaction::setProgress(int percent)
{
    Q_EMIT m_link.progressChanged(percent);
}
