#pragma once

#include "LinkResult.h"
#include "PortChoice.h"

#include <QObject>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class LinkClock;
class SignPort;
class LinkTransaction;
class PortLock;

// The link to the signs: one port, opened for each transaction and closed
// after it, and the transactions every part of the program talks through.
// Transactions are synchronous but keep processing events while they wait;
// only one runs at a time, and a second one asked for meanwhile is refused.
// Each takes the port's lock (PortLock) so that no other program writes to
// the transmitter in the middle; a whole send holds it across its transactions.
class SignLink : public QObject
{
    Q_OBJECT
public:
    enum class Status { Succeeded, Failed };
    Q_ENUM(Status)
    // Why an exchange was refused before anything was written.
    enum class Refusal { LinkBusy, PortHeldElsewhere };
    Q_ENUM(Refusal)

    // Waits of the transactions, in milliseconds.
    static constexpr int kOpenPause = 200;
    static constexpr int kF0Pause = 5;
    static constexpr int kAnswerByteWait = 5000;
    static constexpr int kLongWait = 8000;
    static constexpr int kVersionQueryWait = 5000;
    static constexpr int kPollTimerInterval = 50;
    static constexpr int kMaxAnswerBytes = 11;
    // How long an exchange waits for another program's send to end before it refuses.
    static constexpr int kPortLockWait = 3000;
    // After a wait that ended without an answer, how long the sign is given
    // to answer late before a different frame goes out (see LinkTransaction::write).
    static constexpr int kLateAnswerGrace = 2000;

    SignLink(std::unique_ptr<SignPort> port, std::unique_ptr<LinkClock> clock, QObject* parent = nullptr);
    ~SignLink() override;

    const PortChoice& portChoice() const { return m_choice; }
    void setPortChoice(const PortChoice& choice) { m_choice = choice; }
    QString devicePath() const { return m_choice.path(); }

    LinkClock& clock() { return *m_clock; }
    bool AckFlag() const { return m_ackFlag; }
    bool isBusy() const { return m_busy; }

    void PauseWithMessages(int ms);

    // A flag another thread (or a signal handler) sets to stop the exchange:
    // every wait ends within a poll slice, nothing more is written, and the
    // exchange under way ends as Cancelled. Owned by the caller; null for none.
    void setCancelFlag(const std::atomic_bool* flag) { m_cancel = flag; }
    const std::atomic_bool* cancelFlag() const { return m_cancel; }
    bool cancelRequested() const { return m_cancel && m_cancel->load(); }

    // Where the port locks lie (PortLock::defaultFolder unless a test chooses).
    void setLockFolder(const QString& folder) { m_lockFolder = folder; }
    QString lockFolder() const { return m_lockFolder; }
    // What the lock's note says this program is doing (its command line by default).
    void setCommandText(const QString& text) { m_commandText = text; }
    QString commandText() const { return m_commandText; }

    // Keeps the port locked from now until the matching releasePort(), across
    // all the transactions between: a send holds it from its first frame to
    // its last. Waits up to kPortLockWait while another program holds the
    // port, then refuses (Busy, naming that program) without writing anything.
    LinkResult holdPort();
    void releasePort();
    // Whether this link holds the lock of the port devicePath names.
    bool holdsPort(const QString& devicePath) const;

    // holdPort() for the life of a scope.
    class PortHold
    {
    public:
        explicit PortHold(SignLink& link);
        ~PortHold();
        PortHold(const PortHold&) = delete;
        PortHold& operator=(const PortHold&) = delete;
        const LinkResult& result() const { return m_result; }
        explicit operator bool() const { return bool(m_result); }

    private:
        SignLink& m_link;
        LinkResult m_result;
    };

    // Raw bytes without framing or answer ("Startdisplay", the radio service sequence).
    LinkResult WriteRaw(const QByteArray& bytes);
    LinkResult WriteFrameNoAnswer(const QByteArray& frame);
    // Reads four-byte groups until one equals expected or 8000 ms pass.
    LinkResult SendFrameAwaitFour(const QByteArray& frame, const QByteArray& expected);
    // A body (FF 00, address, command, payload) acknowledged with AA.
    LinkResult SendFrameAwaitAck(const QByteArray& body);
    // A body acknowledged with the echo its command asks for (CommandFrame::expectedEcho).
    LinkResult SendFrameAwaitEcho(const QByteArray& body);
    // A stuffed query or upgrade command; the version of an E4 answer goes to *version.
    LinkResult ExchangeStuffedFrame(const QByteArray& frame, quint8 command, double* version = nullptr);
    // The upgrade window's version query: a shorter wait, and answers that do
    // not start with 7E are skipped instead of failing.
    LinkResult QueryVersion(const QByteArray& frame, double* version);

    enum class Clear { Once, AbortThenClear };
    // What the status window is told of a transaction's end (statusChanged):
    // nothing, its outcome, or only a failure. A port that could not be
    // opened or a link busy elsewhere is never told: the user has been told
    // already (portOpenFailed, refused).
    enum class Report { Nothing, Outcome, FailureOnly };
    // Runs an exchange of several frames with the port held open: pauses,
    // opens the port, clears it, runs body, and closes the port whatever
    // happens; then reports as asked.
    LinkResult run(Clear clear, const std::function<LinkResult(LinkTransaction&)>& body,
                   Report report = Report::Nothing);

Q_SIGNALS:
    // The outcome a transaction shows: the "SendingOk" or the "AnswerError" text.
    void statusChanged(SignLink::Status status);
    void progressChanged(int percent);
    // The port could not be opened or configured: the status window closes and
    // the port error window comes up.
    void portOpenFailed(const QString& devicePath, const QString& error, LinkResult::PortProblem problem);
    // An exchange was refused: this link was busy with another one, or
    // another program holds the port (its device path, and the holder's
    // process and command when its note could be read).
    void refused(SignLink::Refusal reason, const QString& port, const QString& holder);

private:
    friend class LinkTransaction;
    LinkResult runTransaction(Clear clear, const std::function<LinkResult(LinkTransaction&)>& body);
    void runPollTimer();
    LinkResult lockPort(const QString& path);
    void unlockPortsUnlessHeld();
    // Busy, and the refused() signal with the reason.
    LinkResult refuse(Refusal reason, const QString& why, const QString& port = {}, const QString& holder = {});

    std::unique_ptr<SignPort> m_port;
    std::unique_ptr<LinkClock> m_clock;
    PortChoice m_choice;
    bool m_ackFlag = false;
    bool m_busy = false;
    bool m_portOpen = false;
    // The poll timer (Timer1): may take the answer byte while a transaction waits.
    bool m_pollTimerEnabled = false;
    qint64 m_pollTimerNext = 0;
    bool m_pollTimerTookAck = false;
    // The last frame whose answer did not come, and until when it may still come.
    QByteArray m_unansweredFrame;
    qint64 m_lateAnswerUntil = 0;
    QString m_lockFolder;
    QString m_commandText;
    const std::atomic_bool* m_cancel = nullptr;
    int m_holds = 0;
    std::vector<std::unique_ptr<PortLock>> m_locks;
};

// A transaction in progress: the port is open until the transaction ends.
//
// Answers that belong to an earlier frame are kept from counting as this
// frame's answer as far as the line allows:
// - whatever arrives before the last byte of a frame is written is thrown
//   away: no sign answers a frame it has not received whole;
// - after a wait that ended without an answer, a different frame goes out
//   only once the sign has had kLateAnswerGrace more to answer, and what
//   arrives meanwhile is thrown away (a repetition of the same frame goes at
//   once: a late answer to it is its own);
// - stuffed answers must carry the address and command of the frame sent.
// What the line cannot tell: a one-byte acknowledgement (AA) or checksum echo
// that comes later still, after the next frame is written, is the same byte
// as that frame's own answer and is taken as it; likewise an echo of an
// earlier frame with the same checksum, the counter (A2) and options (A9)
// answers, and a late status answer to an earlier block of the same upgrade
// command. A program that ends right after an unanswered wait cannot warn the
// next one either.
class LinkTransaction
{
public:
    explicit LinkTransaction(SignLink& link);

    SignLink& link() { return m_link; }
    // Writes byte by byte; with pauseBeforeF0 a 5 ms pause precedes each F0.
    // Received bytes are thrown away before the last byte goes out.
    bool write(const QByteArray& bytes, bool pauseBeforeF0);
    void clear(bool abortReads);
    // Waits for one answer byte; true when the first byte read equals expected.
    LinkResult awaitAnswerByte(quint8 expected, int timeoutMs = SignLink::kAnswerByteWait);
    // Waits until count bytes are queued and reads exactly that many.
    LinkResult readExactly(int count, int timeoutMs);
    // A stuffed query or upgrade command and its answer (SignLink::ExchangeStuffedFrame).
    LinkResult exchangeStuffed(const QByteArray& frame, quint8 command, double* version = nullptr);
    // Runs one attempt (numbered from 1) up to `attempts` times, until one
    // succeeds or the port is lost; the result of the last one.
    LinkResult retry(int attempts, const std::function<LinkResult(int attempt)>& attempt);
    void enablePollTimer();
    void stopPollTimer();
    void closePort();
    void setProgress(int percent);

private:
    bool portLost() const;
    // The answer to the last frame written did not come within the wait.
    void noteUnanswered();
    // Before a frame other than the unanswered one: listens out the grace.
    void letLateAnswerPass(const QByteArray& next);

    SignLink& m_link;
    QByteArray m_lastWritten;
};
