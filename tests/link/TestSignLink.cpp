// The transactions of the link over an in-memory port and a clock that moves
// only while the link waits: what is written, how long each wait lasts, and
// how every kind of answer is judged.

#include "CommandFrame.h"
#include "PortLock.h"
#include "SignCommands.h"
#include "SignLink.h"
#include "StuffedFrame.h"
#include "support/DeadLockFile.h"
#include "support/Hex.h"
#include "support/MemoryLink.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <memory>

namespace {

// Every command body in these tests is addressed to this serial.
const QString kSerial = QStringLiteral("XA010-0006");

// A link over a memory port; the test scripts the sign's answers.
struct Fixture : MemoryLink
{
    using MemoryLink::MemoryLink;
};

// The stock frame for most tests: an Outline command with payload 1. Its written frame ends with
// the bytes FF 28, and the onWrite hooks below wait for that ending to know that the frame is
// complete.
QByteArray outlineBody()
{
    return CommandFrame::body(kSerial, SignCommands::Outline, SignCommands::outlinePayload(1));
}

} // namespace

// Registered so that result codes can be a data column.
Q_DECLARE_METATYPE(LinkResult::Code)

class TestSignLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ackExchangeWritesTheFrameByteByByte();
    void answers_data();
    void answers();
    void pauseBeforeEveryF0();
    void pollTimerAckEndsTheWaitAtOnce();
    void pollTimerTakesAWrongByte();
    void secondTransactionIsRefused();
    void anotherProgramHoldsThePort_data();
    void anotherProgramHoldsThePort();
    void aDeadHoldersLockIsTakenOver();
    void aHoldSpansTransactions();
    void staleAnswersAreNotTaken_data();
    void staleAnswersAreNotTaken();
    void portThatCannotBeOpened();
    void transmitterUnpluggedDuringTheWait();
    void awaitFourSkipsGroupsThatDoNotMatch();
    void stuffedExchanges_data();
    void stuffedExchanges();
    void upgradeVersionQuerySkipsForeignAnswers();
    void rawWritesHaveNoAnswer();
};

void TestSignLink::ackExchangeWritesTheFrameByteByByte()
{
    Fixture f;
    // The scripted answer is AA, the acknowledgement this transaction waits for.
    f.answer(hex("AA"));
    QSignalSpy status(&f.link, &SignLink::statusChanged);
    QSignalSpy progress(&f.link, &SignLink::progressChanged);

    const LinkResult result = f.link.SendFrameAwaitAck(outlineBody());
    QVERIFY2(result, qPrintable(result.message()));
    // The whole frame is written exactly, twenty bytes with no extra bytes around it.
    QCOMPARE(f.port->written(), hex("55 FF 55 FF 00 58 41 30 31 30 2D 30 30 30 36 E0 01 01 FF 28"));
    QCOMPARE(f.port->writes.size(), 20); // one write call per byte
    // Nothing is written until kOpenPause has passed on the clock since the transaction began.
    QVERIFY(f.port->writes.first().at >= SignLink::kOpenPause);
    // The port is opened once at the default path and closed once when the transaction ends.
    QCOMPARE(f.port->openedPaths, QStringList({MemoryLink::defaultDevicePath()}));
    QCOMPARE(f.port->closeCount, 1);
    QVERIFY(!f.port->isOpen());
    QVERIFY(f.link.AckFlag());
    // A single status signal, Succeeded, reports the result, and the last progress value is 100.
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.first().first().value<SignLink::Status>(), SignLink::Status::Succeeded);
    QCOMPARE(progress.last().first().toInt(), 100);
}

void TestSignLink::answers_data()
{
    QTest::addColumn<bool>("echo"); // SendFrameAwaitEcho, else SendFrameAwaitAck
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("answer"); // empty: the sign stays silent
    QTest::addColumn<LinkResult::Code>("code");
    // The latest clock value allowed when the call returns; 400 for rows where the answer comes
    // promptly.
    QTest::addColumn<qint64>("endsBy"); // the clock when the transaction has ended, at the latest

    // From the rows below, the expected answer to this body is the single byte 02, which the rows
    // call the frame's checksum.
    const QByteArray ad = CommandFrame::body(kSerial, SignCommands::SynchroniseRandom,
                                             SignCommands::synchroniseRandomPayload(true, true));
    QTest::newRow("ack") << false << outlineBody() << hex("AA") << LinkResult::Ok << qint64(400);
    QTest::newRow("ack: wrong byte") << false << outlineBody() << hex("55") << LinkResult::WrongAnswer << qint64(400);
    // The bound allows the 200 ms that answers() also adds to kAnswerByteWait as the earliest end,
    // plus the 5000 ms wait and 10 ms of slack.
    QTest::newRow("ack: silent sign waits 5000 ms, not more")
        << false << outlineBody() << QByteArray() << LinkResult::NoAnswer << qint64(200 + 5000 + 10);
    // Together with the next row, up to eleven bytes are accepted; a twelfth is an overflow even
    // when the first byte is AA.
    QTest::newRow("ack: twelve bytes overflow even if the first is right")
        << false << outlineBody() << hex("AA 00 00 00 00 00 00 00 00 00 00 00") << LinkResult::Overflow << qint64(400);
    QTest::newRow("ack: eleven bytes are an answer")
        << false << outlineBody() << hex("AA 00 00 00 00 00 00 00 00 00 00") << LinkResult::Ok << qint64(400);
    QTest::newRow("echo of the checksum") << true << ad << hex("02") << LinkResult::Ok << qint64(400);
    QTest::newRow("echo: AA is wrong here") << true << ad << hex("AA") << LinkResult::WrongAnswer << qint64(400);
    // A body that has no echo is answered with AA even when the echo is awaited.
    QTest::newRow("echo: AA for a body without echo")
        << true << outlineBody() << hex("AA") << LinkResult::Ok << qint64(400);
    QTest::newRow("echo: silent") << true << ad << QByteArray() << LinkResult::NoAnswer << qint64(200 + 5000 + 10);
}

void TestSignLink::answers()
{
    QFETCH(bool, echo);
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, answer);
    QFETCH(LinkResult::Code, code);
    QFETCH(qint64, endsBy);

    Fixture f;
    // An empty answer schedules nothing, so the sign stays silent.
    if (!answer.isEmpty())
        f.answer(answer);
    QSignalSpy status(&f.link, &SignLink::statusChanged);
    const LinkResult result = echo ? f.link.SendFrameAwaitEcho(body) : f.link.SendFrameAwaitAck(body);
    QCOMPARE(result.code, code);
    QVERIFY2(f.clock->now() <= endsBy, qPrintable(QString::number(f.clock->now())));
    // A silent sign must have been waited for over the whole answer wait, not given up on early.
    if (code == LinkResult::NoAnswer)
        QVERIFY(f.clock->now() >= 200 + SignLink::kAnswerByteWait);
    // Exactly one close happens on every path, overflow included.
    QCOMPARE(f.port->closeCount, 1); // closed once, also after an overflow
    // AckFlag is set only when the result is Ok.
    QCOMPARE(f.link.AckFlag(), code == LinkResult::Ok);
    QCOMPARE(status.count(), 1);
    QCOMPARE(status.first().first().value<SignLink::Status>(),
             code == LinkResult::Ok ? SignLink::Status::Succeeded : SignLink::Status::Failed);
}

void TestSignLink::pauseBeforeEveryF0()
{
    Fixture f;
    f.answer(hex("AA"));
    // Three F0 bytes, two of them next to each other, check the pause in front of each one and not
    // only at the first.
    const QByteArray payload = hex("F0 01 F0 F0");
    const QByteArray body = CommandFrame::body(kSerial, 0x05, payload);
    QVERIFY(f.link.SendFrameAwaitAck(body));
    // Equality with the plain frame shows that the pause is time only, with nothing written in its
    // place.
    QCOMPARE(f.port->written(), CommandFrame::frame(body));
    const auto& writes = f.port->writes;
    // The clock moves only while the link waits, so every F0 byte must follow its predecessor by
    // at least kF0Pause, and every other byte by exactly 0 ms.
    for (int i = 1; i < writes.size(); ++i) {
        const qint64 gap = writes.at(i).at - writes.at(i - 1).at;
        if (quint8(writes.at(i).byte) == 0xF0)
            QVERIFY2(gap >= SignLink::kF0Pause, qPrintable(QStringLiteral("byte %1 after %2 ms").arg(i).arg(gap)));
        else
            QCOMPARE(gap, qint64(0));
    }
    // Stuffed frames and the upgrade's plain frames are written without the pause.
    Fixture g;
    // A fresh fixture starts the write log empty; the first and last writes share one time, so no
    // byte of this frame waited.
    QVERIFY(g.link.WriteFrameNoAnswer(CommandFrame::frame(body)));
    QCOMPARE(g.port->writes.last().at, g.port->writes.first().at);
}

void TestSignLink::pollTimerAckEndsTheWaitAtOnce()
{
    Fixture f;
    // The acknowledgement arrives just as the poll timer's first tick is due,
    // so the timer takes it before the transaction looks at the port.
    f.answer(hex("AA"), SignLink::kPollTimerInterval);
    const LinkResult result = f.link.SendFrameAwaitAck(outlineBody());
    QVERIFY2(result, qPrintable(result.message()));
    QVERIFY(f.link.AckFlag());
    // Finishing before 1000 ms shows that the timer's read ended the wait, rather than the whole
    // answer wait running out.
    QVERIFY2(f.clock->now() < 1000, qPrintable(QString::number(f.clock->now())));
}

void TestSignLink::pollTimerTakesAWrongByte()
{
    Fixture f;
    // The timer takes a wrong byte; the acknowledgement that follows still counts.
    f.port->onWrite = [&f](const QByteArray& written) {
        if (written.endsWith(hex("FF 28"))) {
            // The wrong byte 00 is fed at the first poll tick and AA 30 ms later; the test passes
            // only if the AA still counts after the 00.
            f.clock->schedule(SignLink::kPollTimerInterval, [&f] { f.port->feed(hex("00")); });
            f.clock->schedule(SignLink::kPollTimerInterval + 30, [&f] { f.port->feed(hex("AA")); });
        }
    };
    QVERIFY(f.link.SendFrameAwaitAck(outlineBody()));
}

void TestSignLink::secondTransactionIsRefused()
{
    Fixture f;
    // The AA comes 100 ms after the frame, so the nested call at 250 falls inside the first
    // transaction's wait.
    f.answer(hex("AA"), 100);
    QSignalSpy refused(&f.link, &SignLink::refused);
    LinkResult nested;
    // Something clicked while the first transaction waits for its answer.
    f.clock->schedule(250, [&] { nested = f.link.SendFrameAwaitAck(outlineBody()); });
    const LinkResult first = f.link.SendFrameAwaitAck(outlineBody());
    QVERIFY2(first, qPrintable(first.message()));
    // The nested call returns Busy and emits refused once; the port is opened only once and its
    // bytes never mix with the first frame.
    QCOMPARE(nested.code, LinkResult::Busy);
    QCOMPARE(refused.count(), 1);
    QCOMPARE(f.port->openedPaths.size(), 1);
    QCOMPARE(f.port->written(), CommandFrame::frame(outlineBody())); // nothing interleaved
    // Once it has ended, the next one runs.
    QVERIFY(f.link.SendFrameAwaitAck(outlineBody()));
}

void TestSignLink::anotherProgramHoldsThePort_data()
{
    QTest::addColumn<QString>("held");      // the path the other program opened
    QTest::addColumn<qint64>("releasedAt"); // when it ends its send; -1 never
    QTest::addColumn<bool>("ok");

    // Each row says which path the other program locked, when it lets go (-1: never), and whether
    // the send succeeds.
    QTest::newRow("refused after the wait, naming the holder") << "sign" << qint64(-1) << false;
    QTest::newRow("the other send ends within the wait") << "sign" << qint64(1200) << true;
#ifdef Q_OS_UNIX
    // Locking the terminal that "sign" points to also blocks "sign", because the two resolve to
    // one port.
    QTest::newRow("a symbolic link and its terminal are one port") << "pts-7" << qint64(-1) << false;
#endif
    QTest::newRow("another port is free") << "pts-8" << qint64(-1) << true;
}

void TestSignLink::anotherProgramHoldsThePort()
{
    QFETCH(QString, held);
    QFETCH(qint64, releasedAt);
    QFETCH(bool, ok);

    // "sign" is a symbolic link to the terminal "pts-7", as a virtual sign
    // makes it; Windows names its ports and links none.
    QTemporaryDir devices;
    // Empty files stand in for the two terminals.
    for (const char* name : {"pts-7", "pts-8"}) {
        QFile device(devices.filePath(QLatin1String(name)));
        QVERIFY(device.open(QIODevice::WriteOnly));
    }
#ifdef Q_OS_UNIX
    QVERIFY(QFile::link(devices.filePath("pts-7"), devices.filePath("sign")));
#else
    QVERIFY(QFile(devices.filePath("sign")).open(QIODevice::WriteOnly));
#endif

    // The link opens "sign"; the other lock is taken on the held path in the same lock folder, so
    // the two can collide.
    Fixture f(devices.filePath("sign"));
    f.answer(hex("AA"));
    PortLock other(devices.filePath(held), f.locks.path());
    // The command text given here is what the refusal reports as the holder.
    QCOMPARE(other.acquire(QStringLiteral("crossctl send vitrine.db XA010-0006"), nullptr, 0, nullptr),
             PortLock::Outcome::Taken);
    // The release falls inside the link's lock wait, so the link gets the port without being
    // refused.
    if (releasedAt >= 0)
        f.clock->schedule(releasedAt, [&other] { other.release(); });
    QSignalSpy refused(&f.link, &SignLink::refused);

    const LinkResult result = f.link.SendFrameAwaitAck(outlineBody());
    QCOMPARE(bool(result), ok);
    if (ok) {
        QCOMPARE(f.port->written(), CommandFrame::frame(outlineBody()));
        if (releasedAt >= 0)
            QVERIFY(f.port->writes.first().at >= releasedAt + SignLink::kOpenPause);
        return;
    }
    // Nothing reached the port, and the refusal came once the wait was over.
    QCOMPARE(result.code, LinkResult::Busy);
    QVERIFY(f.port->openedPaths.isEmpty());
    QVERIFY(f.port->writes.isEmpty());
    // The refusal comes only after the full kPortLockWait, and before any open pause is added on
    // top of it.
    QVERIFY(f.clock->now() >= SignLink::kPortLockWait);
    QVERIFY(f.clock->now() < SignLink::kPortLockWait + SignLink::kOpenPause);
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.first().at(0).value<SignLink::Refusal>(), SignLink::Refusal::PortHeldElsewhere);
    const QString holder = refused.first().at(2).toString();
    // The holder is this test's own process, since the other lock was taken here; the text reads
    // "process <pid>, <command>".
    QCOMPARE(holder,
             QStringLiteral("process %1, crossctl send vitrine.db XA010-0006").arg(QCoreApplication::applicationPid()));
    // The message of the result names the port and its holder too (crossctl prints it).
    QVERIFY2(result.message().contains(holder), qPrintable(result.message()));
    // The message gives the port by its lock name, as portOf spells it.
    QVERIFY2(result.message().contains(PortLock::portOf(devices.filePath(held))), qPrintable(result.message()));
    // A refusal leaves the link free for the next transaction.
    QVERIFY(!f.link.isBusy());
}

void TestSignLink::aDeadHoldersLockIsTakenOver()
{
    // A crossctl that was killed in the middle of a send left its lock behind.
    Fixture f;
    f.answer(hex("AA"));
    PortLock lock(f.link.devicePath(), f.locks.path());
    QVERIFY(QDir().mkpath(f.locks.path()));
    // The lock file is left by a process that no longer runs.
    leaveLockOfDeadProcess(lock.lockFilePath());
    // The helper reports a failure through the test's state, not by returning, so the test stops
    // here itself.
    if (QTest::currentTestFailed())
        return;
    const LinkResult result = f.link.SendFrameAwaitAck(outlineBody());
    QVERIFY2(result, qPrintable(result.message()));
    // The dead holder's lock is taken over at once instead of being waited out.
    QVERIFY(f.clock->now() < SignLink::kPortLockWait);
    // Released with the transaction.
    QVERIFY(!lock.holder());
    QCOMPARE(lock.acquire(QString(), nullptr, 0, nullptr), PortLock::Outcome::Taken);
}

void TestSignLink::aHoldSpansTransactions()
{
    Fixture f;
    f.answer(hex("AA"));
    PortLock other(f.link.devicePath(), f.locks.path());
    // Each probe releases again at once, so that probing never leaves the port locked itself.
    auto otherGetsIn = [&] {
        const bool taken = other.acquire(QString(), nullptr, 0, nullptr) == PortLock::Outcome::Taken;
        other.release();
        return taken;
    };
    {
        // While the hold lives, the port stays locked between transactions as well as during them.
        const SignLink::PortHold hold(f.link);
        QVERIFY(hold);
        QVERIFY(f.link.SendFrameAwaitAck(outlineBody()));
        QVERIFY(!otherGetsIn()); // between the transactions
        QVERIFY(f.link.SendFrameAwaitAck(outlineBody()));
        // The lock file names this process and the link's commandText as holder.
        const std::optional<PortLock::Holder> holder = other.holder();
        QVERIFY(holder);
        QCOMPARE(holder->pid, QCoreApplication::applicationPid());
        QCOMPARE(holder->command, f.link.commandText());
    }
    // Ending the hold's scope frees the port.
    QVERIFY(otherGetsIn());
    // Without a hold each transaction lets go at its end.
    QVERIFY(f.link.SendFrameAwaitAck(outlineBody()));
    QVERIFY(otherGetsIn());
}

void TestSignLink::staleAnswersAreNotTaken_data()
{
    QTest::addColumn<QList<QByteArray>>("bodies"); // sent in turn with SendFrameAwaitAck
    // For each frame, either the milliseconds after the frame is complete when AA arrives, or one
    // of the two markers below.
    QTest::addColumn<QList<int>>("answerAfter");   // per frame: ms after its end, or one of the two below
    QTest::addColumn<LinkResult::Code>("last");    // the outcome of the last exchange

    // The hook below tests the literal values -1 and -2, which must match these two markers.
    constexpr int kWhileWritten = -1; // while the frame is still being written
    constexpr int kNever = -2;
    // 6000 ms lies past the answer wait, so the AA arrives during the next frame's wait.
    constexpr int kLate = 6000; // past the wait, as the virtual sign's late fault
    const QByteArray temperature =
        CommandFrame::body(kSerial, SignCommands::TemperatureCorrection, SignCommands::temperaturePayload(-3));
    QTest::newRow("an AA that comes before the frame is whole")
        << QList<QByteArray>{outlineBody()} << QList<int>{kWhileWritten} << LinkResult::NoAnswer;
    // A late AA that belongs to the outline frame must not be taken as the answer to the
    // temperature frame, so the last result is NoAnswer.
    QTest::newRow("the late AA of the frame before")
        << QList<QByteArray>{outlineBody(), temperature} << QList<int>{kLate, kLate} << LinkResult::NoAnswer;
    // The same frame sent again does take the late AA of its predecessor.
    QTest::newRow("a repeated frame takes its own late AA")
        << QList<QByteArray>{outlineBody(), outlineBody()} << QList<int>{kLate, kLate} << LinkResult::Ok;
    QTest::newRow("a prompt AA after a silent frame")
        << QList<QByteArray>{outlineBody(), temperature} << QList<int>{kNever, 20} << LinkResult::Ok;
}

void TestSignLink::staleAnswersAreNotTaken()
{
    QFETCH(QList<QByteArray>, bodies);
    QFETCH(QList<int>, answerAfter);
    QFETCH(LinkResult::Code, last);

    Fixture f;
    int frame = 0;
    f.port->onWrite = [&](const QByteArray& written) {
        // Frames beyond the list behave as kNever.
        const int after = answerAfter.value(frame, -2);
        // Feeding AA once eight bytes are out puts the answer before the frame is whole, and the
        // counter moves on at once.
        if (after == -1 && written.size() == 8) {
            f.port->feed(hex("AA"));
            ++frame;
        } else if (written.endsWith(hex("FF 28"))) {
            if (after >= 0)
                f.clock->schedule(after, [&f] { f.port->feed(hex("AA")); });
            // A kWhileWritten frame has already moved the counter on, so it is not counted a
            // second time at the frame's end.
            if (after != -1)
                ++frame;
        }
    };
    LinkResult result;
    for (const QByteArray& body : std::as_const(bodies))
        result = f.link.SendFrameAwaitAck(body);
    QCOMPARE(result.code, last);
    // Every frame is written whole and in order, whatever the answers did.
    QCOMPARE(f.port->written(), [&] {
        QByteArray all;
        for (const QByteArray& body : std::as_const(bodies))
            all += CommandFrame::frame(body);
        return all;
    }());
}

void TestSignLink::portThatCannotBeOpened()
{
    Fixture f;
    // failOpen makes the open fail, so nothing is written.
    f.port->failOpen = true;
    QSignalSpy failed(&f.link, &SignLink::portOpenFailed);
    QSignalSpy status(&f.link, &SignLink::statusChanged);
    const LinkResult result = f.link.SendFrameAwaitAck(outlineBody());
    QCOMPARE(result.code, LinkResult::PortUnavailable);
    QCOMPARE(failed.count(), 1);
    // portOpenFailed carries the path that could not be opened.
    QCOMPARE(failed.first().first().toString(), MemoryLink::defaultDevicePath());
    QVERIFY(f.port->writes.isEmpty());
    // No status signal is sent; the port error window reports the failure instead.
    QCOMPARE(status.count(), 0); // the port error window speaks instead
    QVERIFY(!f.link.isBusy());
}

void TestSignLink::transmitterUnpluggedDuringTheWait()
{
    Fixture f;
    f.port->onWrite = [&f](const QByteArray& written) {
        if (written.endsWith(hex("FF 28")))
            f.clock->schedule(300, [&f] { f.port->healthy = false; });
    };
    QSignalSpy status(&f.link, &SignLink::statusChanged);
    const LinkResult result = f.link.SendFrameAwaitEcho(outlineBody());
    QCOMPARE(result.code, LinkResult::PortLost);
    QVERIFY(f.clock->now() < 1000);
    QCOMPARE(status.first().first().value<SignLink::Status>(), SignLink::Status::Failed);
    QVERIFY(!f.port->isOpen());
}

void TestSignLink::awaitFourSkipsGroupsThatDoNotMatch()
{
    const QByteArray frame = CommandFrame::frame(CommandFrame::body(kSerial, SignCommands::ReadSystemOptions));
    {
        Fixture f;
        // The answer is read in groups of four: the first group does not match and is skipped, and
        // the second one matches.
        f.answer(hex("01 02 03 04 00 01 02 06"));
        QVERIFY(f.link.SendFrameAwaitFour(frame, hex("00 01 02 06")));
    }
    {
        Fixture f;
        f.answer(hex("01 02 03 04"));
        const LinkResult result = f.link.SendFrameAwaitFour(frame, hex("00 01 02 06"));
        QCOMPARE(result.code, LinkResult::WrongAnswer);
        // With no matching group, the result is WrongAnswer, and it comes only after the whole
        // kLongWait.
        QVERIFY(f.clock->now() >= 200 + SignLink::kLongWait);
    }
}

void TestSignLink::stuffedExchanges_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("version"); // -1: left as it was

    // Builds a well-formed frame from the sign with the serial the request goes to.
    auto answer = [](quint8 command, const QByteArray& payload) {
        return StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromSign, "XA010-0007", command, payload);
    };
    // Here version holds the value expected in *read after the exchange.
    QTest::newRow("version") << 0xE4 << answer(0xE4, hex("19 01 23 05")) << true << 190123.5;
    // As read from the line: the PC looks at raw offsets, so FF stands there unstuffed.
    QTest::newRow("no version") << 0xE4 << hex("7E 02 58 41 30 31 30 2D 30 30 30 37 E4 00 04 FF 00 00 00 12 34 7E")
                                << false << -1.0;
    // An unreadable version fails and sets the value to 0, instead of leaving it as it was.
    QTest::newRow("unreadable version") << 0xE4 << answer(0xE4, hex("1A 00 00 00")) << false << 0.0;
    // Twenty-two bytes with no frame in them are not accepted as an answer.
    QTest::newRow("not a frame") << 0xE4 << QByteArray(22, '\x01') << false << -1.0;
    QTest::newRow("accepted") << 0xE1 << answer(0xE1, hex("00")) << true << -1.0;
    QTest::newRow("refused") << 0xE3 << answer(0xE3, hex("01")) << false << -1.0;
    // For E5 even an answer of 00 counts as a failure.
    QTest::newRow("E5 never succeeds") << 0xE5 << answer(0xE5, hex("00")) << false << -1.0;
    QTest::newRow("silent") << 0xE4 << QByteArray() << false << -1.0;
    // Left over from an exchange before: the answer must name this sign and this command.
    QTest::newRow("another sign's version")
        << 0xE4 << StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromSign, "XA010-0006", 0xE4, hex("19 01 23 05"))
        << false << -1.0;
    // An answer to another command (E3 when E1 was sent) is rejected.
    QTest::newRow("the answer to another command") << 0xE1 << answer(0xE3, hex("00")) << false << -1.0;
}

void TestSignLink::stuffedExchanges()
{
    QFETCH(int, command);
    QFETCH(QByteArray, answer);
    QFETCH(bool, ok);
    QFETCH(double, version);

    Fixture f;
    if (!answer.isEmpty())
        f.answer(answer, 20, hex("7E"));
    const QByteArray frame = StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromPc, "XA010-0007", quint8(command));
    // read starts at -1, which the rows with "left as it was" compare against.
    double read = -1;
    const LinkResult result = f.link.ExchangeStuffedFrame(frame, quint8(command), &read);
    QCOMPARE(bool(result), ok);
    QCOMPARE(read, version);
    QCOMPARE(f.port->written(), frame);
    // With no answer at all, the exchange gives up only after the whole kLongWait.
    if (answer.isEmpty())
        QVERIFY(f.clock->now() >= 200 + SignLink::kLongWait);
}

void TestSignLink::upgradeVersionQuerySkipsForeignAnswers()
{
    Fixture f;
    const QByteArray answer =
        StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromSign, "XA010-0007", 0xE4, hex("06 02 10 00"));
    // Twenty bytes that are not a frame come before the answer and have to be skipped.
    f.answer(QByteArray(20, '\x11') + answer, 20, hex("7E"));
    double version = 0;
    const QByteArray frame = StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromPc, "XA010-0007", 0xE4);
    QVERIFY(f.link.QueryVersion(frame, &version));
    QCOMPARE(version, 60210.0);

    Fixture silent;
    QVERIFY(!silent.link.QueryVersion(frame, &version));
    // A silent sign ends the version query after kVersionQueryWait, sooner than kLongWait.
    QVERIFY(silent.clock->now() >= 200 + SignLink::kVersionQueryWait);
    QVERIFY(silent.clock->now() < 200 + SignLink::kLongWait);
}

void TestSignLink::rawWritesHaveNoAnswer()
{
    Fixture f;
    // The raw text is written as given; there is no answer to wait for, so the port is closed once
    // and little time passes.
    QVERIFY(f.link.WriteRaw("Startdisplay"));
    QCOMPARE(f.port->written(), QByteArray("Startdisplay"));
    QCOMPARE(f.port->closeCount, 1);
    QVERIFY(f.clock->now() < 300);
}

QTEST_GUILESS_MAIN(TestSignLink)
#include "TestSignLink.moc"
