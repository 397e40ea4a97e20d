// How the program names, opens, finds and locks serial ports, with the rules
// of both systems: Windows' COM names run in the Linux build too.

#include "DeviceMap.h"
#include "FtdiLatency.h"
#include "IniFile.h"
#include "LinkClock.h"
#include "PortChoice.h"
#include "PortDiscovery.h"
#include "PortLock.h"
#include "QtSignPort.h"
#include "SignLink.h"

#include "support/FixedDeviceMap.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>

// Registering PortSystem as a metatype lets the data-driven tests below use it as a column type in
// QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(PortSystem)

namespace {

// Keys under HKEY_LOCAL_MACHINE and their values.
class FakeRegistry : public FtdiLatency::Registry
{
public:
    // Each map key is a full key path under HKEY_LOCAL_MACHINE, joined by backslashes, and its
    // value map holds that key's named values; all three lookups below read only from here.
    QMap<QString, QVariantMap> keys;

    // Gives the distinct first path segment under key, in the map's key order. For example, stored
    // keys "K\\A\\0000\\P" and "K\\A\\0001\\P" give subKeys("K") = ["A"] and subKeys("K\\A") =
    // ["0000", "0001"].
    QStringList subKeys(const QString& key) const override
    {
        QStringList names;
        for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
            // The trailing backslash keeps "K" from matching a sibling such as "KX\\..."; the
            // prefix test ignores case, but text() and number() look keys up with exact case.
            if (!it.key().startsWith(key + QLatin1Char('\\'), Qt::CaseInsensitive))
                continue;
            // mid() drops the key and its separator, and section() keeps what comes before the
            // next backslash, so deeper levels fold into one child name.
            const QString name = it.key().mid(key.size() + 1).section(QLatin1Char('\\'), 0, 0);
            if (!names.contains(name))
                names << name;
        }
        return names;
    }
    // Only values held as QString count as text; a missing key or name yields an invalid QVariant,
    // which also gives nullopt. This is what lets the rows "port name not text" and "no timer
    // value" be read as absent.
    std::optional<QString> text(const QString& key, const QString& name) const override
    {
        const QVariant value = keys.value(key).value(name);
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        return value.toString();
    }
    // Only values held as UInt count as numbers, so the ms() helper's QVariant(uint) is accepted
    // and the string "16" is not.
    std::optional<quint32> number(const QString& key, const QString& name) const override
    {
        const QVariant value = keys.value(key).value(name);
        if (value.typeId() != QMetaType::UInt)
            return std::nullopt;
        return value.toUInt();
    }
};

// One FTDI adapter as Windows' driver lists it.
struct Adapter
{
    QString device;   // "VID_0403+PID_6001+A50285BIA"
    QString instance; // "0000"
    // Kept as QVariant so that a row can leave a value out (an invalid QVariant is never inserted)
    // or give it the wrong type.
    QVariant portName;
    QVariant latencyTimer;
};

} // namespace

// Registered so that a list of adapters can be a data column.
Q_DECLARE_METATYPE(QList<Adapter>)

class TestSerialPorts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void portPaths_data();
    void portPaths();
    void windowsPortNames_data();
    void windowsPortNames();
    void deviceMapNamesPortsAsTheSystemOpensThem();
    void aTransmitterAboveCom9IsTakenByItsName();
    void ftdiLatencyTimer_data();
    void ftdiLatencyTimer();
    void portLockHoldsAcrossAccounts();
};

void TestSerialPorts::portPaths_data()
{
    QTest::addColumn<PortSystem>("system");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("manual");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("path");

    const PortSystem elsewhere = PortSystem::Unix;
    const PortSystem windows = PortSystem::Windows;
    // On Unix, number N opens /dev/ttyUSB(N-1): 3 gives ttyUSB2.
    QTest::newRow("numbered") << elsewhere << 3 << "" << false << ""
                              << "/dev/ttyUSB2";
    QTest::newRow("Windows: numbered") << windows << 3 << "" << false << ""
                                       << "COM3";
    // With a number above 9 and no name to go by, there is no path at all.
    QTest::newRow("number above 9 gives nothing") << windows << 12 << "" << true << ""
                                                  << "";
    QTest::newRow("number 0 gives nothing") << elsewhere << 0 << "" << false << ""
                                            << "";
    QTest::newRow("discovered device") << elsewhere << 1 << "/dev/ttyUSB7" << false << ""
                                       << "/dev/ttyUSB7";
    // A discovered name gets the "\\\\.\\" device prefix on Windows; the next row shows that a
    // name that already has it keeps a single prefix.
    QTest::newRow("Windows: discovered name above COM9") << windows << 12 << "COM12" << false << ""
                                                         << "\\\\.\\COM12";
    QTest::newRow("Windows: prefix not doubled") << windows << 12 << "\\\\.\\COM12" << false << ""
                                                 << "\\\\.\\COM12";
    // A manual choice goes by its number and ignores a stored name, even a long one.
    QTest::newRow("long name ignored when manual") << windows << 3 << "COM12" << true << ""
                                                   << "COM3";
    // A four-character name such as COM5 is not used; its number gives the path instead.
    QTest::newRow("four characters go by number") << windows << 3 << "COM5" << false << ""
                                                  << "COM3";
    // A typed device path overrides both the number and the name, on either system.
    QTest::newRow("device path wins") << windows << 3 << "COM12" << false << "/tmp/sign"
                                      << "/tmp/sign";
}

void TestSerialPorts::portPaths()
{
    QFETCH(PortSystem, system);
    QFETCH(int, number);
    QFETCH(QString, name);
    QFETCH(bool, manual);
    QFETCH(QString, typed);
    PortChoice choice;
    choice.portNumber = number;
    choice.portName = name;
    choice.manual = manual;
    choice.devicePath = typed;
    // QTEST compares against the row's "path" column, so one body serves every row.
    QTEST(choice.path(system), "path");
    // These checks do not depend on the row. They show that numberOfName ignores case and the
    // device prefix, maps /dev/ttyUSB0 back to 1 (the reverse of N to ttyUSB(N-1)), and gives 0
    // for a device file it does not number.
    QCOMPARE(PortChoice::numberOfName(QStringLiteral("COM12")), 12);
    QCOMPARE(PortChoice::numberOfName(QStringLiteral("\\\\.\\com12")), 12);
    QCOMPARE(PortChoice::numberOfName(QStringLiteral("/dev/ttyUSB0")), 1);
    QCOMPARE(PortChoice::numberOfName(QStringLiteral("/dev/ttyACM0")), 0);
}

// However a COM port is spelt, it opens through "\\.\" in capitals (the
// only form that reaches COM10 and above) and is locked as one port.
void TestSerialPorts::windowsPortNames_data()
{
    // path is the spelling that is given, opened is what openPath makes of it on Windows, and port
    // is the lock name portOf gives it.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("port");

    QTest::newRow("name") << "COM3"
                          << "\\\\.\\COM3"
                          << "COM3";
    QTest::newRow("above COM9") << "COM12"
                                << "\\\\.\\COM12"
                                << "COM12";
    QTest::newRow("lower case") << "com12"
                                << "\\\\.\\COM12"
                                << "COM12";
    QTest::newRow("device prefix") << "\\\\.\\com12"
                                   << "\\\\.\\COM12"
                                   << "COM12";
    // The rewriting reaches three-digit numbers as well.
    QTest::newRow("highest number") << "COM256"
                                    << "\\\\.\\COM256"
                                    << "COM256";
    // COM0 is left exactly as written, both for opening and for locking.
    QTest::newRow("no COM0") << "COM0"
                             << "COM0"
                             << "COM0";
    // Something that is not COM followed by digits alone opens unchanged, but its lock name is the
    // whole path in capitals, so spellings that differ only in case still share one lock.
    QTest::newRow("not a COM port") << "\\\\.\\COMx"
                                    << "\\\\.\\COMx"
                                    << "\\\\.\\COMX";
    QTest::newRow("COM within a name") << "\\\\.\\COM12x"
                                       << "\\\\.\\COM12x"
                                       << "\\\\.\\COM12X";
}

void TestSerialPorts::windowsPortNames()
{
    QFETCH(QString, path);
    QTEST(PortChoice::openPath(path, PortSystem::Windows), "opened");
    QTEST(PortLock::portOf(path, PortSystem::Windows), "port");
    // Elsewhere a path opens as it is.
    QCOMPARE(PortChoice::openPath(path, PortSystem::Unix), path);

    // A sign inside the program is locked as this program's own, wherever it runs from.
    const QString demo = PortChoice::inProcessPath(QStringLiteral("XA099-9999"));
    // An in-process sign's lock name carries this process's id after '@', so a sign inside one
    // process never shares a lock with the same sign in another; the Unix line shows this holds on
    // both systems.
    const QString own = demo + QLatin1Char('@') + QString::number(QCoreApplication::applicationPid());
    QCOMPARE(PortLock::portOf(demo, PortSystem::Windows), own);
    QCOMPARE(PortLock::portOf(demo, PortSystem::Unix), own);
}

// A transmitter is a USB adapter of FTDI's; on Windows it is reached by its
// COM name, elsewhere by its device file.
void TestSerialPorts::deviceMapNamesPortsAsTheSystemOpensThem()
{
    // The third field sorts the listing: in the expected result, entries with 0x0403 are named
    // \Device\VCPn and all others \Device\SerialN, each counted separately in listing order. COM1
    // becomes Serial0, COM12 VCP0, COM4 Serial1 and COM13 VCP1, and on Windows the port kept is
    // the short name.
    const QList<SystemDeviceMap::ListedPort> listed = {
        {QStringLiteral("COM1"), QStringLiteral("\\\\.\\COM1"), -1},
        {QStringLiteral("COM12"), QStringLiteral("\\\\.\\COM12"), 0x0403},
        {QStringLiteral("COM4"), QStringLiteral("\\\\.\\COM4"), 0x067B},
        {QStringLiteral("COM13"), QStringLiteral("\\\\.\\COM13"), 0x0403},
    };
    // Flattens each device to "name=port" so that order and pairing are compared in a single
    // QCOMPARE.
    auto flat = [](const QList<SerialDevice>& devices) {
        QStringList list;
        for (const SerialDevice& device : devices)
            list << device.name + QLatin1Char('=') + device.port;
        return list;
    };
    QCOMPARE(flat(SystemDeviceMap::devicesOf(listed, PortSystem::Windows)),
             QStringList(
                 {"\\Device\\Serial0=COM1", "\\Device\\VCP0=COM12", "\\Device\\Serial1=COM4", "\\Device\\VCP1=COM13"}));
    // On Unix the port kept is the path field (/dev/ttyS0), not the short name.
    const QList<SystemDeviceMap::ListedPort> deviceFiles = {
        {QStringLiteral("ttyS0"), QStringLiteral("/dev/ttyS0"), -1},
        {QStringLiteral("ttyUSB0"), QStringLiteral("/dev/ttyUSB0"), 0x0403},
    };
    QCOMPARE(flat(SystemDeviceMap::devicesOf(deviceFiles, PortSystem::Unix)),
             QStringList({"\\Device\\Serial0=/dev/ttyS0", "\\Device\\VCP0=/dev/ttyUSB0"}));
}

// USB adapters get COM10 and above: discovery keeps the name, opens the port
// by it and stores the number, which no radio item shows.
void TestSerialPorts::aTransmitterAboveCom9IsTakenByItsName()
{
    QTemporaryDir home;
    FixedDeviceMap map;
    // The only VCP entry is the transmitter, so per the discovery tests it is taken without
    // sending a probe; the serial port is never a candidate.
    map.list = {{QStringLiteral("\\Device\\Serial0"), QStringLiteral("COM1")},
                {QStringLiteral("\\Device\\VCP0"), QStringLiteral("COM12")}};
    const QString ini = home.filePath(QStringLiteral("vivizudu.ini"));
    PortDiscovery discovery(
        map, [] { return std::make_unique<QtSignPort>(); }, nullptr, ini);
    // A real QtSignPort is used here, as in the discovery's port factory above.
    SignLink link(std::make_unique<QtSignPort>(), std::make_unique<SystemClock>());
    link.setLockFolder(home.filePath(QStringLiteral("locks")));
    QVERIFY(discovery.discover(QStringLiteral("XA010-0006"), link));
    QCOMPARE(link.portChoice().portName, QStringLiteral("COM12"));
    // The number is derived from the name (COM12 gives 12) and is written to "commport", unlike a
    // discovered port whose name has no number.
    QCOMPARE(link.portChoice().portNumber, 12);
    QCOMPARE(link.portChoice().path(PortSystem::Windows), QStringLiteral("\\\\.\\COM12"));
    QCOMPARE(IniFile(ini).readInt(QStringLiteral("system"), QStringLiteral("commport"), 0), 12);
}

void TestSerialPorts::ftdiLatencyTimer_data()
{
    // Each row lists the FTDI driver's registry entries, the port that is asked about, the timer
    // that is expected to be read, and whether the hint to lower it is expected.
    QTest::addColumn<QList<Adapter>>("adapters");
    QTest::addColumn<QString>("port");
    QTest::addColumn<int>("timer");    // -1: none read
    QTest::addColumn<bool>("toLower"); // the window shows the hint

    // These are device subkey names; a and b are two different adapters.
    const QString a = QStringLiteral("VID_0403+PID_6001+A50285BIA");
    const QString b = QStringLiteral("VID_0403+PID_6015+DN05JXYZA");
    const QString first = QStringLiteral("0000");
    const QVariant com12 = QStringLiteral("COM12");
    // Timers are built as uint because FakeRegistry::number accepts only UInt values.
    auto ms = [](uint value) { return QVariant(value); };

    // From the rows that follow, a timer of 1 or 2 needs no hint and 3 or more does.
    QTest::newRow("out of the box") << QList<Adapter>{{a, first, com12, ms(16)}} << "COM12" << 16 << true;
    QTest::newRow("lowered to 1 ms") << QList<Adapter>{{a, first, com12, ms(1)}} << "COM12" << 1 << false;
    QTest::newRow("2 ms is low enough") << QList<Adapter>{{a, first, com12, ms(2)}} << "COM12" << 2 << false;
    QTest::newRow("3 ms is not") << QList<Adapter>{{a, first, com12, ms(3)}} << "COM12" << 3 << true;
    // The timer read is the one of the adapter whose PortName matches, not the first one listed.
    QTest::newRow("the adapter of the port among others")
        << QList<Adapter>{{a, first, QStringLiteral("COM3"), ms(16)}, {b, first, com12, ms(1)}} << "COM12" << 1
        << false;
    // The same device under two instance subkeys gives two ports; the 0001 instance owns COM12, so
    // its timer of 8 is the one read.
    QTest::newRow("an adapter plugged in twice has an instance per place")
        << QList<Adapter>{{a, first, QStringLiteral("COM5"), ms(1)}, {a, QStringLiteral("0001"), com12, ms(8)}}
        << "COM12" << 8 << true;
    // Matching ignores the "\\\\.\\" prefix and case on both sides: in the port asked about here,
    // and in the registry's spelling in the next row.
    QTest::newRow("the port as it is opened, in lower case")
        << QList<Adapter>{{a, first, com12, ms(16)}} << "\\\\.\\com12" << 16 << true;
    QTest::newRow("the name as the registry spells it")
        << QList<Adapter>{{a, first, QStringLiteral("com12"), ms(16)}} << "COM12" << 16 << true;
    QTest::newRow("no FTDI adapter on the port")
        << QList<Adapter>{{a, first, QStringLiteral("COM3"), ms(16)}} << "COM4" << -1 << false;
    QTest::newRow("no adapter at all") << QList<Adapter>{} << "COM12" << -1 << false;
    QTest::newRow("no timer value") << QList<Adapter>{{a, first, com12, QVariant()}} << "COM12" << -1 << false;
    QTest::newRow("timer written as text")
        << QList<Adapter>{{a, first, com12, QStringLiteral("16")}} << "COM12" << -1 << false;
    // Taken with the next row, only timers from 1 to 255 count as read.
    QTest::newRow("timer 0 is no timer") << QList<Adapter>{{a, first, com12, ms(0)}} << "COM12" << -1 << false;
    QTest::newRow("timer beyond 255 ms") << QList<Adapter>{{a, first, com12, ms(4096)}} << "COM12" << -1 << false;
    QTest::newRow("port name not text") << QList<Adapter>{{a, first, ms(12), ms(16)}} << "COM12" << -1 << false;
    // A Unix device file never matches a COM name, so nothing is read.
    QTest::newRow("a device file is no COM port")
        << QList<Adapter>{{a, first, com12, ms(16)}} << "/dev/ttyUSB0" << -1 << false;
}

void TestSerialPorts::ftdiLatencyTimer()
{
    QFETCH(QList<Adapter>, adapters);
    QFETCH(QString, port);
    QFETCH(int, timer);
    QFETCH(bool, toLower);
    FakeRegistry registry;
    // Each adapter becomes one key, kDevicesKey\device\instance\Device Parameters, which is the
    // shape that subKeys walks.
    for (const Adapter& adapter : std::as_const(adapters)) {
        QVariantMap values;
        if (adapter.portName.isValid())
            values.insert(QStringLiteral("PortName"), adapter.portName);
        if (adapter.latencyTimer.isValid())
            values.insert(QStringLiteral("LatencyTimer"), adapter.latencyTimer);
        registry.keys.insert(FtdiLatency::kDevicesKey + QLatin1Char('\\') + adapter.device + QLatin1Char('\\') +
                                 adapter.instance + QStringLiteral("\\Device Parameters"),
                             values);
    }
    const FtdiLatency latency(registry);
    // value_or(-1) maps "no timer" onto the column's -1.
    QCOMPARE(latency.timerOf(port).value_or(-1), timer);
    // timerToLower has a value only where the hint is expected.
    QCOMPARE(latency.timerToLower(port).has_value(), toLower);
}

// Each account has its own lock folder; on Windows the port's global mutex
// keeps a program of another account off the port all the same. A mutex
// belongs to a thread, so the other program is another thread here.
void TestSerialPorts::portLockHoldsAcrossAccounts()
{
#ifndef Q_OS_WIN
    QSKIP("the lock across accounts is Windows' global mutex");
#else
    // Two lock folders stand for two accounts: only the global name is shared.
    QTemporaryDir folders;
    const QString port = QStringLiteral("COM42");
    // The lock is held through a unique_ptr so that it can be destroyed on another thread further
    // down.
    auto editor = std::make_unique<PortLock>(port, folders.filePath(QStringLiteral("editor")));
    QString error;
    QCOMPARE(editor->acquire(QStringLiteral("crossedit"), nullptr, 0, &error), PortLock::Outcome::Taken);
    // The same port spelled "\\\\.\\com42", in another lock folder: portOf gives both spellings
    // one lock name, so only the global mutex can tell this lock that the port is held.
    PortLock task(QStringLiteral("\\\\.\\") + port.toLower(), folders.filePath(QStringLiteral("task")));
    QString refusal;
    QCOMPARE(task.acquire(QStringLiteral("crossctl"), nullptr, 0, &refusal), PortLock::Outcome::HeldElsewhere);
    // The refusal names the port that is held.
    QVERIFY2(refusal.contains(QStringLiteral("another program is sending through")) && refusal.contains(port),
             qPrintable(refusal));

    // A send lets go on a thread other than the one that took the port: the
    // port is free at once, not when that thread ends.
    std::unique_ptr<QThread> release(QThread::create([&editor] { editor.reset(); }));
    // reset() runs PortLock's destructor on the new thread, and wait() returns once that thread
    // has finished.
    release->start();
    QVERIFY(release->wait());
    // The port is taken as soon as the editor's lock is gone.
    QCOMPARE(task.acquire(QStringLiteral("crossctl"), nullptr, 0, &refusal), PortLock::Outcome::Taken);
#endif
}

QTEST_GUILESS_MAIN(TestSerialPorts)
#include "TestSerialPorts.moc"
