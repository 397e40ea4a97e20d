// The serial port asks its driver for low latency while it is open: set at
// the opening, put back as it was at the closing, silent where the driver
// has no such setting.

#include "QtSignPort.h"
#include "SerialLatency.h"

#include <QTest>
#include <algorithm>

#ifdef Q_OS_UNIX
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A driver's flags word in memory.
struct FakeDriver : SerialLatency::Driver
{
    bool supported = true;
    bool refuses = false;
    int flags = 0;
    int writes = 0;
    QList<int> fds;

    bool readFlags(int fd, int* out) override
    {
        fds << fd;
        if (!supported)
            return false;
        *out = flags;
        return true;
    }
    bool writeFlags(int fd, int value) override
    {
        fds << fd;
        if (!supported || refuses)
            return false;
        flags = value;
        ++writes;
        return true;
    }
};

#ifdef Q_OS_UNIX
// A pseudo-terminal's two sides; its slave is opened as the serial port.
struct PseudoTerminal
{
    int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    QString slave;

    PseudoTerminal()
    {
        if (master >= 0 && ::grantpt(master) == 0 && ::unlockpt(master) == 0)
            slave = QString::fromLocal8Bit(::ptsname(master));
    }
    ~PseudoTerminal()
    {
        if (master >= 0)
            ::close(master);
    }
};
#endif

} // namespace

class TestSerialLatency : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void flagWhileOpen_data();
    void flagWhileOpen();
    void thePortAsksAtOpeningAndRestoresAtClosing();
};

void TestSerialLatency::flagWhileOpen_data()
{
    QTest::addColumn<bool>("supported");
    QTest::addColumn<bool>("refuses");
    QTest::addColumn<int>("before");
    QTest::addColumn<bool>("lowered");
    QTest::addColumn<int>("whileOpen");
    QTest::addColumn<int>("writes"); // by the opening and the closing together

    constexpr int low = SerialLatency::kLowLatencyFlag;
    constexpr int other = 0x0040; // another flag of the driver's, kept as it is
    QTest::newRow("an FTDI adapter at its default") << true << false << other << true << (other | low) << 2;
    QTest::newRow("already low latency: left so") << true << false << (other | low) << true << (other | low) << 0;
    QTest::newRow("no such setting (a pseudo-terminal)") << false << false << 0 << false << 0 << 0;
    QTest::newRow("the driver refuses the change") << true << true << other << false << other << 0;
}

void TestSerialLatency::flagWhileOpen()
{
    QFETCH(bool, supported);
    QFETCH(bool, refuses);
    QFETCH(int, before);
    QFETCH(bool, lowered);
    QFETCH(int, whileOpen);
    QFETCH(int, writes);

    FakeDriver driver;
    driver.supported = supported;
    driver.refuses = refuses;
    driver.flags = before;
    SerialLatency latency(driver);
    QCOMPARE(latency.lower(7), lowered);
    QCOMPARE(driver.flags, whileOpen);
    latency.restore();
    QCOMPARE(driver.flags, before);
    QCOMPARE(driver.writes, writes);
    latency.restore(); // a second closing changes nothing
    QCOMPARE(driver.writes, writes);
    QVERIFY(std::all_of(driver.fds.cbegin(), driver.fds.cend(), [](int fd) { return fd == 7; }));
}

void TestSerialLatency::thePortAsksAtOpeningAndRestoresAtClosing()
{
#ifndef Q_OS_LINUX
    QSKIP("the low-latency flag is a Linux driver setting");
#else
    PseudoTerminal terminal;
    QVERIFY(!terminal.slave.isEmpty());
    {
        FakeDriver driver;
        QtSignPort port(driver);
        QString error;
        QVERIFY2(port.open(terminal.slave, &error), qPrintable(error));
        QVERIFY(driver.flags & SerialLatency::kLowLatencyFlag);
        QVERIFY(!driver.fds.isEmpty() && driver.fds.first() > 2);
        port.close();
        QCOMPARE(driver.flags, 0);
        QCOMPARE(driver.writes, 2);
    }
    // The real driver of a pseudo-terminal has no such setting: the port opens all the same.
    QtSignPort port;
    QString error;
    QVERIFY2(port.open(terminal.slave, &error), qPrintable(error));
    QVERIFY(port.writeByte('\x55'));
    port.close();
#endif
}

QTEST_GUILESS_MAIN(TestSerialLatency)
#include "TestSerialLatency.moc"
