// Port discovery over transmitters that are virtual signs: the one that
// answers for the wanted sign is taken; a lone transmitter is taken unasked.

#include "DeviceMap.h"
#include "DiagnosticLog.h"
#include "IniFile.h"
#include "LinkClock.h"
#include "PortDiscovery.h"
#include "PortLock.h"
#include "SignLink.h"
#include "support/FixedDeviceMap.h"
#include "support/TestSigns.h"
#include "support/VirtualSignProcess.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

namespace {

struct Fixture
{
    QTemporaryDir home;
    FixedDeviceMap map;
    DiagnosticLog log{home.filePath(QStringLiteral("log"))};
    QString ini = home.filePath(QStringLiteral("vivizudu.ini"));
    PortDiscovery discovery{map, [] { return testPort(); }, &log, ini};
    SignLink link{testPort(), std::make_unique<SystemClock>()};

    Fixture() { link.setLockFolder(home.filePath(QStringLiteral("locks"))); }
};

} // namespace

class TestPortDiscovery : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theAnsweringTransmitterIsTaken();
    void aLoneTransmitterIsTakenWithoutAsking();
    void aPortInUseIsNotAsked_data();
    void aPortInUseIsNotAsked();
    void nothingWithoutTransmitters();
    void eachSignKeepsItsOwnTransmitter();
    void twoDiscoveriesAtOnceDoNotMix();
};

void TestPortDiscovery::theAnsweringTransmitterIsTaken()
{
    VirtualSignProcess other({QStringLiteral("XB010-0001")});
    VirtualSignProcess wanted({QStringLiteral("XA010-0006")});
    QVERIFY(other.ready());
    QVERIFY(wanted.ready());
    Fixture f;
    f.map.list = {{QStringLiteral("\\Device\\VCP0"), other.link},
                  {QStringLiteral("\\Device\\Serial0"), QStringLiteral("/dev/null")},
                  {QStringLiteral("\\Device\\VCP1"), wanted.link}};
    QSignalSpy taken(&f.discovery, &PortDiscovery::portTaken);
    QVERIFY(f.discovery.discover(QStringLiteral("XA010-0006"), f.link));
    QCOMPARE(f.link.portChoice().portName, wanted.link);
    QCOMPARE(f.link.devicePath(), wanted.link);
    QCOMPARE(taken.count(), 1);
    QCOMPARE(f.discovery.KnownPorts(),
             QList<PortDiscovery::KnownPort>({{"XA010-0006", "\\Device\\VCP1", wanted.link}}));
    // Both transmitters heard the question; only the wanted sign answered.
    QCOMPARE(other.records().size() >= 1, true);
    QCOMPARE(wanted.records().first().value(QStringLiteral("command")).toString(), QStringLiteral("E4"));
    // A port without a number leaves "commport" alone.
    QVERIFY(!IniFile(f.ini).contains(QStringLiteral("system"), QStringLiteral("commport")));
    QVERIFY(!QDir(f.home.filePath(QStringLiteral("log"))).entryList(QDir::Files).isEmpty());

    // Next time the known transmitter is taken without asking again.
    const int heard = int(wanted.records().size());
    QVERIFY(f.discovery.discover(QStringLiteral("XA010-0006"), f.link));
    QCOMPARE(int(wanted.records().size()), heard);
}

void TestPortDiscovery::aLoneTransmitterIsTakenWithoutAsking()
{
    VirtualSignProcess sign({QStringLiteral("XA010-0006")});
    QVERIFY(sign.ready());
    Fixture f;
    f.map.list = {{QStringLiteral("\\Device\\VCP0"), sign.link}};
    QVERIFY(f.discovery.discover(QStringLiteral("XA010-0006"), f.link));
    QCOMPARE(f.link.devicePath(), sign.link);
    QCOMPARE(sign.settle(), 0); // no probe frame was sent
}

void TestPortDiscovery::aPortInUseIsNotAsked_data()
{
    QTest::addColumn<bool>("byThisProgram");
    QTest::newRow("another program sends through it") << false;
    QTest::newRow("this program's own send holds it") << true;
}

void TestPortDiscovery::aPortInUseIsNotAsked()
{
    QFETCH(bool, byThisProgram);
    VirtualSignProcess other({QStringLiteral("XB010-0001")});
    VirtualSignProcess wanted({QStringLiteral("XA010-0006")});
    QVERIFY(other.ready());
    QVERIFY(wanted.ready());
    Fixture f;
    f.map.list = {{QStringLiteral("\\Device\\VCP0"), other.link}, {QStringLiteral("\\Device\\VCP1"), wanted.link}};

    PortLock otherProgram(wanted.link, f.link.lockFolder());
    PortChoice choice;
    choice.devicePath = wanted.link;
    std::unique_ptr<SignLink::PortHold> hold;
    if (byThisProgram) {
        f.link.setPortChoice(choice);
        hold = std::make_unique<SignLink::PortHold>(f.link);
        QVERIFY(*hold);
    } else {
        QCOMPARE(otherProgram.acquire(QStringLiteral("crossctl send"), nullptr, 0, nullptr), PortLock::Outcome::Taken);
    }

    QCOMPARE(f.discovery.discover(QStringLiteral("XA010-0006"), f.link), byThisProgram);
    QCOMPARE(wanted.settle() == 0, !byThisProgram);
    if (byThisProgram)
        QCOMPARE(f.link.portChoice().portName, wanted.link);
}

void TestPortDiscovery::nothingWithoutTransmitters()
{
    Fixture f;
    f.map.list = {{QStringLiteral("\\Device\\Serial0"), QStringLiteral("/dev/ttyS0")}};
    PortChoice before = f.link.portChoice();
    QVERIFY(!f.discovery.discover(QStringLiteral("XA010-0006"), f.link));
    QCOMPARE(f.link.devicePath(), before.path());
}

// Two transmitters with a sign behind each.
struct TwoTransmitters
{
    VirtualSignProcess first{{QStringLiteral("XA010-0006")}};
    VirtualSignProcess second{{QStringLiteral("XA010-0007")}};
    Fixture f;
    TwoTransmitters()
    {
        f.map.list = {{QStringLiteral("\\Device\\VCP0"), first.link}, {QStringLiteral("\\Device\\VCP1"), second.link}};
    }
};

// Two transmitters, a sign behind each: the second sign is not sent to the
// transmitter found first, and each is taken again without asking.
void TestPortDiscovery::eachSignKeepsItsOwnTransmitter()
{
    TwoTransmitters t;
    QVERIFY(t.first.ready() && t.second.ready());
    Fixture& f = t.f;
    const QString& first = t.first.link;
    const QString& second = t.second.link;
    for (int round = 0; round < 2; ++round) {
        QVERIFY(f.discovery.discover(QStringLiteral("XA010-0006"), f.link));
        QCOMPARE(f.link.devicePath(), first);
        QVERIFY(f.discovery.discover(QStringLiteral("XA010-0007"), f.link));
        QCOMPARE(f.link.devicePath(), second);
    }
    QCOMPARE(f.discovery.KnownPorts().size(), 2);
}

// The send's thread and a window discover at the same moment, for two signs.
void TestPortDiscovery::twoDiscoveriesAtOnceDoNotMix()
{
    TwoTransmitters t;
    QVERIFY(t.first.ready() && t.second.ready());
    Fixture& f = t.f;
    const QString& first = t.first.link;
    const QString& second = t.second.link;
    SignLink other{testPort(), std::make_unique<SystemClock>()};
    other.setLockFolder(f.link.lockFolder());
    bool otherFound = false;
    std::unique_ptr<QThread> thread(
        QThread::create([&] { otherFound = f.discovery.discover(QStringLiteral("XA010-0007"), other); }));
    thread->start();
    const bool found = f.discovery.discover(QStringLiteral("XA010-0006"), f.link);
    QVERIFY(thread->wait(10000));
    // A probe finding the other's probe on a port leaves that port alone, so
    // either may find nothing this time; what is found is never the other's.
    if (found)
        QCOMPARE(f.link.devicePath(), first);
    if (otherFound)
        QCOMPARE(other.devicePath(), second);
    for (const auto& known : f.discovery.KnownPorts())
        QCOMPARE(known.port, known.serial == QLatin1String("XA010-0006") ? first : second);
}

QTEST_GUILESS_MAIN(TestPortDiscovery)
#include "TestPortDiscovery.moc"
