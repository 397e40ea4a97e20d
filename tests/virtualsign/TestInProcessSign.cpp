// The virtual sign inside the program: its answers held until due, the ports
// that reach it from any thread, the port chosen by device path, its log
// across runs, and a link's exchanges over it.

#include "CommandFrame.h"
#include "InProcessSign.h"
#include "InProcessSignPort.h"
#include "InProcessSigns.h"
#include "SignCommands.h"
#include "SignLink.h"
#include "SignPortFactory.h"
#include "StuffedFrame.h"
#include "support/FakeClock.h"
#include "support/Hex.h"
#include "support/TestFiles.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>

namespace {

const QString kSerial = QStringLiteral("XA010-0006");
const QString kPath = QStringLiteral("demo:XA010-0006");

QByteArray frame(quint8 command, const QByteArray& payload = {})
{
    return CommandFrame::frame(CommandFrame::body(kSerial, command, payload));
}

// The counter's answer: 3000 by default.
const QByteArray kCounterAnswer = hex("0BB8");

// A sign on a time that passes only while a port waits, and a port on it.
struct Fixture
{
    FakeClock clock;
    QList<qint64> waits;
    std::shared_ptr<InProcessSign> sign;
    InProcessSignPort port;

    explicit Fixture(const VirtualSign::Options& options = {})
        : sign(std::make_shared<InProcessSign>(QStringList{kSerial}, options, fakeTime()))
        , port(sign)
    {
    }

    InProcessSign::Time fakeTime()
    {
        InProcessSign::Time time;
        time.nowMs = [this] { return clock.now(); };
        time.wait = [this](QWaitCondition&, QMutex&, qint64 ms) {
            waits << ms;
            clock.advance(ms);
        };
        return time;
    }

    bool write(const QByteArray& bytes)
    {
        for (const char byte : bytes) {
            if (!port.writeByte(byte))
                return false;
        }
        return true;
    }
};

QList<QJsonObject> logRecords(const QString& path)
{
    QList<QJsonObject> records;
    const QList<QByteArray> lines = readFile(path).split('\n');
    for (const QByteArray& line : lines) {
        if (!line.isEmpty())
            records << QJsonDocument::fromJson(line).object();
    }
    return records;
}

QStringList commandsIn(const QList<QJsonObject>& records)
{
    QStringList commands;
    for (const QJsonObject& record : records) {
        if (record.contains(QStringLiteral("command")))
            commands << record.value(QStringLiteral("command")).toString();
    }
    return commands;
}

} // namespace

class TestInProcessSign : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answersAreReadableWhenDue_data();
    void answersAreReadableWhenDue();
    void aFrameCutShortIsSettledAfterQuiet();
    void portsFollowTheSignsRuns();
    void theLogSurvivesARestart();
    void aWaitOnAnotherThreadWakes_data();
    void aWaitOnAnotherThreadWakes();
    void portsAreChosenByDevicePath_data();
    void portsAreChosenByDevicePath();
    void signsComeAndGoWhileAPortLives();
    void aLinkExchangesWithIt();
};

void TestInProcessSign::answersAreReadableWhenDue_data()
{
    QTest::addColumn<int>("delayMs"); // the answer's hold
    QTest::addColumn<int>("waitMs");  // what the port is asked to wait
    QTest::addColumn<bool>("arrives");
    QTest::addColumn<QList<qint64>>("waits"); // what the waits took, in order

    QTest::newRow("at once") << 0 << 1000 << true << QList<qint64>{};
    QTest::newRow("held as by an adapter") << 16 << 1000 << true << QList<qint64>{16};
    QTest::newRow("due at the end of the wait") << 300 << 300 << true << QList<qint64>{300};
    QTest::newRow("not due within the wait") << 300 << 100 << false << QList<qint64>{100};
    QTest::newRow("no wait at all") << 300 << 0 << false << QList<qint64>{};
}

void TestInProcessSign::answersAreReadableWhenDue()
{
    QFETCH(int, delayMs);
    QFETCH(int, waitMs);
    QFETCH(bool, arrives);
    QFETCH(QList<qint64>, waits);
    VirtualSign::Options options;
    options.answerDelayMs = delayMs;
    Fixture f(options);
    QVERIFY(f.sign->start({}, nullptr));
    QVERIFY(f.port.open(kPath, nullptr));

    QVERIFY(f.write(frame(SignCommands::ReadCounter)));
    QCOMPARE(f.port.bytesAvailable(), delayMs == 0 ? kCounterAnswer.size() : 0);
    f.port.waitForData(waitMs);
    // Back as soon as the answer is due, and never later than asked.
    QCOMPARE(f.waits, waits);
    QCOMPARE(f.port.read(16), arrives ? kCounterAnswer : QByteArray());
}

void TestInProcessSign::aFrameCutShortIsSettledAfterQuiet()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("sign.log"));
    Fixture f;
    QVERIFY(f.sign->start(log, nullptr));
    QVERIFY(f.port.open(kPath, nullptr));

    const QByteArray whole = frame(SignCommands::ReadCounter);
    QVERIFY(f.write(whole.left(whole.size() - 3)));
    f.port.waitForData(InProcessSign::kIdleMs - 1);
    QVERIFY(logRecords(log).isEmpty());
    // A second of quiet: the piece is logged and the next frame starts clean.
    f.port.waitForData(1);
    const QList<QJsonObject> cut = logRecords(log);
    QCOMPARE(cut.size(), 1);
    QCOMPARE(cut.first().value(QStringLiteral("note")).toString(), QStringLiteral("incomplete"));
    QCOMPARE(cut.first().value(QStringLiteral("t_ms")).toInteger(), qint64(InProcessSign::kIdleMs));

    QVERIFY(f.write(whole));
    QCOMPARE(f.port.read(16), kCounterAnswer);
    QCOMPARE(f.sign->settle(), 2);
}

void TestInProcessSign::portsFollowTheSignsRuns()
{
    Fixture f;
    QString error;
    QVERIFY(!f.port.open(kPath, &error));
    QVERIFY2(error.contains(kPath), qPrintable(error));
    QVERIFY(!f.port.isOpen());

    QVERIFY(f.sign->start({}, nullptr));
    QVERIFY(f.port.open(kPath, &error));
    QVERIFY(f.port.isHealthy());
    // The sign switched off under an open port: gone, as an unplugged device.
    QVERIFY(f.write(frame(SignCommands::WriteSystemOptions, CommandFrame::withChecksum(hex("01020304")))));
    f.sign->stop();
    QVERIFY(!f.port.isHealthy());
    QVERIFY(!f.port.writeByte('\x55'));
    QCOMPARE(f.port.bytesAvailable(), 0);
    f.port.waitForData(5000);
    QVERIFY(f.waits.isEmpty());

    // Started again: a new run, reached by opening again, that remembers nothing.
    QVERIFY(f.sign->start({}, nullptr));
    QVERIFY(!f.port.isHealthy());
    f.port.close();
    QVERIFY(f.port.isHealthy());
    QVERIFY(f.port.open(kPath, nullptr));
    QVERIFY(f.write(frame(SignCommands::ReadSystemOptions)));
    QCOMPARE(f.port.read(16), VirtualSign::Options().systemOptions);
}

void TestInProcessSign::theLogSurvivesARestart()
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("sign.log"));
    Fixture f;
    QVERIFY(f.sign->start(log, nullptr));
    QVERIFY(f.port.open(kPath, nullptr));
    QVERIFY(f.write(frame(SignCommands::ReadCounter)));
    f.sign->stop();

    QVERIFY(f.sign->start(log, nullptr));
    QVERIFY(f.port.open(kPath, nullptr));
    QVERIFY(f.write(frame(SignCommands::ReadSystemOptions)));
    f.sign->stop();
    QCOMPARE(commandsIn(logRecords(log)), (QStringList{"A2", "A9"}));

    // A log that cannot be written: the sign does not start.
    QString error;
    QVERIFY(!f.sign->start(dir.path(), &error));
    QVERIFY2(error.contains(dir.path()), qPrintable(error));
    QVERIFY(!f.sign->isRunning());
}

void TestInProcessSign::aWaitOnAnotherThreadWakes_data()
{
    QTest::addColumn<bool>("stopped"); // the sign stops instead of answering

    QTest::newRow("for an answer") << false;
    QTest::newRow("for the sign's stop") << true;
}

void TestInProcessSign::aWaitOnAnotherThreadWakes()
{
    QFETCH(bool, stopped);
    // Real time: the wait must end because it is woken, long before its limit.
    auto sign = std::make_shared<InProcessSign>(QStringList{kSerial});
    QVERIFY(sign->start({}, nullptr));
    QByteArray received;
    bool opened = false;
    std::unique_ptr<QThread> reader(QThread::create([&] {
        InProcessSignPort port(sign);
        opened = port.open(kPath, nullptr);
        port.waitForData(600000);
        received = port.read(16);
    }));
    reader->start();
    // Its own port on this thread, on the same line.
    InProcessSignPort writer(sign);
    QVERIFY(writer.open(kPath, nullptr));
    if (stopped) {
        sign->stop();
    } else {
        for (const char byte : frame(SignCommands::ReadCounter))
            QVERIFY(writer.writeByte(byte));
    }
    QVERIFY(reader->wait(QDeadlineTimer(60000)));
    QVERIFY(opened || stopped);
    QCOMPARE(received, stopped ? QByteArray() : kCounterAnswer);
}

void TestInProcessSign::portsAreChosenByDevicePath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("withSign"); // the factory knows the sign
    QTest::addColumn<bool>("reachesSign");

    QTest::newRow("the sign's path") << kPath << true << true;
    QTest::newRow("in other case") << kPath.toUpper() << true << true;
    QTest::newRow("a serial device") << "/nonexistent/ttyUSB0" << true << false;
    QTest::newRow("a factory for serial ports only") << kPath << false << false;
}

void TestInProcessSign::portsAreChosenByDevicePath()
{
    QFETCH(QString, path);
    QFETCH(bool, withSign);
    QFETCH(bool, reachesSign);
    Fixture f;
    QVERIFY(f.sign->start({}, nullptr));
    const SignPortFactory factory = withSign ? SignPortFactory(f.sign, kPath) : SignPortFactory();
    const std::unique_ptr<SignPort> port = factory.make();

    QString error;
    QCOMPARE(port->open(path, &error), reachesSign);
    QVERIFY(error.isEmpty() == reachesSign);
    if (!reachesSign)
        return;
    for (const char byte : frame(SignCommands::ReadCounter))
        QVERIFY(port->writeByte(byte));
    QCOMPARE(port->read(16), kCounterAnswer);
    // The same port then opens a serial device as asked.
    QVERIFY(!port->open(QStringLiteral("/nonexistent/ttyUSB0"), &error));
    QVERIFY(!port->isOpen());
}

void TestInProcessSign::signsComeAndGoWhileAPortLives()
{
    const QString other = QStringLiteral("XA010-0007");
    const QString otherPath = QStringLiteral("C:/tests/sign");
    auto first = std::make_shared<InProcessSign>(QStringList{kSerial});
    auto second = std::make_shared<InProcessSign>(QStringList{other});
    QVERIFY(first->start({}, nullptr));
    QVERIFY(second->start({}, nullptr));
    auto signs = std::make_shared<InProcessSigns>();
    signs->add(kPath, first);
    // Made before the second sign is there, as the editor's ports are before a test adds its signs.
    const std::unique_ptr<SignPort> port = SignPortFactory(signs).make();

    // Each sign answers on its own path only: a frame to the other serial goes unanswered.
    const auto counterOf = [&](const QString& path, const QString& serial) {
        QString error;
        if (!port->open(path, &error))
            return QByteArray("closed");
        for (const char byte : CommandFrame::frame(CommandFrame::body(serial, SignCommands::ReadCounter)))
            port->writeByte(byte);
        port->waitForData(300);
        return port->read(16);
    };
    QCOMPARE(counterOf(otherPath, other), QByteArray("closed"));
    signs->add(otherPath.toLower(), second);
    QCOMPARE(counterOf(otherPath, other), kCounterAnswer);
    QCOMPARE(counterOf(kPath, kSerial), kCounterAnswer);
    QCOMPARE(counterOf(kPath, other), QByteArray());
    // A sign put in the place of another is the one reached.
    signs->add(kPath, second);
    QCOMPARE(counterOf(kPath, other), kCounterAnswer);
    // Once removed, the path is a serial device again, which does not exist.
    signs->remove(otherPath);
    QCOMPARE(counterOf(otherPath, other), QByteArray("closed"));
}

void TestInProcessSign::aLinkExchangesWithIt()
{
    QTemporaryDir locks;
    VirtualSign::Options options;
    options.answerDelayMs = 16;
    auto clock = std::make_unique<FakeClock>();
    FakeClock* linkClock = clock.get();
    // The link's clock is the sign's: one time for both sides.
    InProcessSign::Time time;
    time.nowMs = [linkClock] { return linkClock->now(); };
    time.wait = [linkClock](QWaitCondition&, QMutex&, qint64 ms) { linkClock->advance(ms); };
    auto sign = std::make_shared<InProcessSign>(QStringList{kSerial}, options, time);
    QVERIFY(sign->start({}, nullptr));
    SignLink link(SignPortFactory(sign, kPath).make(), std::move(clock));
    link.setLockFolder(locks.path());
    PortChoice choice;
    choice.devicePath = kPath;
    link.setPortChoice(choice);

    const LinkResult outline = link.SendFrameAwaitEcho(
        CommandFrame::body(kSerial, SignCommands::Outline, CommandFrame::withChecksum(QByteArray(1, '\x01'))));
    QVERIFY2(outline, qPrintable(outline.message()));
    double version = 0;
    const LinkResult query =
        link.ExchangeStuffedFrame(StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromPc, CommandFrame::address(kSerial),
                                                                  StuffedFrame::kVersion, {}),
                                  StuffedFrame::kVersion, &version);
    QVERIFY2(query, qPrintable(query.message()));
    QVERIFY(version > 0);

    // Switched off: the next exchange fails at the opening, as with a device that has gone.
    sign->stop();
    QSignalSpy openFailed(&link, &SignLink::portOpenFailed);
    const LinkResult stopped = link.SendFrameAwaitEcho(CommandFrame::body(kSerial, SignCommands::ReadCounter));
    QCOMPARE(stopped.code, LinkResult::PortUnavailable);
    // Said as a sign that is not running, not as a transmitter without its driver.
    QCOMPARE(stopped.portProblem, LinkResult::PortProblem::SignNotRunning);
    QCOMPARE(openFailed.count(), 1);
}

QTEST_GUILESS_MAIN(TestInProcessSign)
#include "TestInProcessSign.moc"
