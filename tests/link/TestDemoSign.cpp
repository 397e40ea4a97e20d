// The demonstration sign: a real virtual sign started as a child, the device
// list and vivizudu.ini of a temporary home, and the running link's port.

#include "DemoSign.h"
#include "DeviceList.h"
#include "Home.h"
#include "IniFile.h"
#include "LinkClock.h"
#include "QtSignPort.h"
#include "SerialNumber.h"
#include "SignClass.h"
#include "SignLink.h"

#include "support/TestFiles.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QString kSystem = QStringLiteral("system");
// Folder of the built virtual sign program, fixed when compiling through CROSS_BIN_DIR; it is the
// program folder unless a test passes another.
const QString kBinDir = QStringLiteral(CROSS_BIN_DIR);

// A home, its device list, the link as the editor sets it up from
// vivizudu.ini, and the demonstration sign over them.
struct Fixture
{
    // Declared first, so it is built before home, which takes its path, and destroyed last, after
    // every member that uses files inside it.
    QTemporaryDir dir;
    Home home{dir.path()};
    // The device list is kept in the home's Regedit file, so it lives in the temporary folder and
    // goes away with it.
    DeviceList devices{home.file(QStringLiteral("Regedit"))};
    SignLink link{std::make_unique<QtSignPort>(), std::make_unique<SystemClock>()};
    // Held by pointer so newRun can destroy the current sign and build a new one over the same
    // home, device list and link.
    std::unique_ptr<DemoSign> demo;

    // The ini must be written before newRun, because newRun reads commport and commpath from it to
    // set up the link. By default the port is 3, there is no path, the built program is used and
    // the sign gets five seconds to report ready.
    explicit Fixture(const QByteArray& ini = "[system]\ncommport=3\n", const QString& programDir = kBinDir,
                     int readyWaitMs = 5000)
    {
        writeFile(home.iniPath(), ini);
        newRun(programDir, readyWaitMs);
    }

    // The editor starting again over the same home.
    void newRun(const QString& programDir = kBinDir, int readyWaitMs = 5000)
    {
        // The old sign is destroyed before the new one is built. The new one then finds only what
        // the old one left on disk and in the ini.
        demo.reset();
        PortChoice choice;
        // A missing commport gives port 1. commpath is read with no default of its own, so an
        // earlier run's link path comes back here as the device path.
        choice.portNumber = IniFile(home.iniPath()).readInt(kSystem, QStringLiteral("commport"), 1);
        choice.devicePath = IniFile(home.iniPath()).readString(kSystem, QStringLiteral("commpath"));
        link.setPortChoice(choice);
        DemoSign::Options options;
        options.programDir = programDir;
        options.readyWaitMs = readyWaitMs;
        demo = std::make_unique<DemoSign>(home, devices, link, options);
    }

    // Raw bytes, so tests can check that comments, line endings and unrelated keys survive
    // exactly.
    QByteArray iniBytes() const { return readFile(home.iniPath()); }
    QString value(const QString& key) const { return IniFile(home.iniPath()).readString(kSystem, key, "<none>"); }
};

// A stand-in for the program that behaves as the shell script says.
QString fakeProgram(const QTemporaryDir& dir, const QByteArray& script)
{
    const QString path = dir.filePath(QStringLiteral("virtualsign"));
    writeFile(path, "#!/bin/sh\n" + script + "\n");
    // Owner-only read, write and execute lets the script run. The folder is returned, not the
    // file, because the fixture takes a program folder.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return dir.path();
}

} // namespace

class TestDemoSign : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and skips it where DemoSign reports it cannot work.
    void init()
    {
        if (!DemoSign::available())
            QSKIP("no pseudo-terminals here");
    }

    void itsSerialIsOfTheCommonClass();
    void startUsesTheLinkAndRemoveRestoresThePort_data();
    void startUsesTheLinkAndRemoveRestoresThePort();
    void aSignLeftFromAnEarlierRunStartsAgainOnDemand();
    void aPathChosenMeanwhileStays();
    void failuresChangeNothing_data();
    void failuresChangeNothing();
};

void TestDemoSign::itsSerialIsOfTheCommonClass()
{
    // The sign's serial must pass the same format check as real serials and be of class 2. isDemo
    // must match it in any letter case but must not match a real-looking serial.
    QVERIFY(SerialNumber::isValid(DemoSign::serial()));
    QCOMPARE(SignClass::of(DemoSign::serial()), 2);
    QVERIFY(DemoSign::isDemo(DemoSign::serial().toLower()));
    QVERIFY(!DemoSign::isDemo(QStringLiteral("XA010-0006")));
}

void TestDemoSign::startUsesTheLinkAndRemoveRestoresThePort_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("userPath"); // the link's typed path before; "<none>" for no key
    // Extra keys and a second section let the final byte comparison show that remove leaves
    // unrelated content alone.
    QTest::newRow("no typed path") << QByteArray("[system]\ncommport=3\nOutline=1\n\n[Language]\nLanguage=ENGLISH\n")
                                   << "<none>";
    // CRLF endings, a comment line and capitalised section and key names check that the ini is
    // read without regard to case and restored byte for byte.
    QTest::newRow("a typed path") << QByteArray("; kept\r\n[System]\r\nCommPath=/dev/ttyACM0\r\ncommport=2\r\n")
                                  << "/dev/ttyACM0";
    QTest::newRow("an empty typed path") << QByteArray("[system]\ncommpath=\n") << "";
}

void TestDemoSign::startUsesTheLinkAndRemoveRestoresThePort()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, userPath);
    Fixture f(ini);
    const QByteArray before = f.iniBytes();
    const PortChoice choiceBefore = f.link.portChoice();
    QCOMPARE(f.demo->notice(), DemoSign::Notice::NoSign);
    QSignalSpy changed(f.demo.get(), &DemoSign::changed);

    const DemoSign::Result started = f.demo->start();
    QVERIFY2(started, qPrintable(started.message));
    QVERIFY(f.demo->isRunning());
    // The link is a symlink placed under the home, and its folder must not be readable by group or
    // others.
    QVERIFY(QFileInfo(f.demo->linkPath()).isSymLink());
    QVERIFY(f.demo->linkPath().startsWith(f.home.dir()));
    QCOMPARE(QFile::permissions(f.demo->folder()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
    QCOMPARE(f.devices.serials(), QStringList{DemoSign::serial()});
    QCOMPARE(f.value("commpath"), f.demo->linkPath());
    // The user's earlier path is kept under kSavedPathKey. With no earlier commpath the key stays
    // absent.
    QCOMPARE(f.value(DemoSign::kSavedPathKey), userPath);
    QCOMPARE(f.link.portChoice().devicePath, f.demo->linkPath());
    // Only the device path changes; the port number the user had is kept.
    QCOMPARE(f.link.portChoice().portNumber, choiceBefore.portNumber);
    QCOMPARE(f.demo->notice(), DemoSign::Notice::Hidden);
    QCOMPARE(changed.count(), 1);
    // Asked again while it runs: nothing new.
    QVERIFY(f.demo->start());
    QCOMPARE(changed.count(), 1);

    // The editor ends: the sign and its link go, the registration stays.
    f.demo->stop();
    // After stop the symlink is gone, but commpath still names it, so a later run can find the
    // registered sign.
    QVERIFY(!f.demo->isRunning());
    QVERIFY(!QFileInfo(f.demo->linkPath()).isSymLink());
    QCOMPARE(f.demo->notice(), DemoSign::Notice::DemoStopped);
    QCOMPARE(f.value("commpath"), f.demo->linkPath());

    const DemoSign::Result removed = f.demo->remove();
    QVERIFY2(removed, qPrintable(removed.message));
    // Remove must put back the exact bytes read before start, with an empty device list, the old
    // device path and no folder.
    QCOMPARE(f.iniBytes(), before);
    QVERIFY(f.devices.serials().isEmpty());
    QCOMPARE(f.link.portChoice().devicePath, choiceBefore.devicePath);
    QVERIFY(!QFileInfo::exists(f.demo->folder()));
    QCOMPARE(f.demo->notice(), DemoSign::Notice::NoSign);
}

void TestDemoSign::aSignLeftFromAnEarlierRunStartsAgainOnDemand()
{
    const QByteArray ini = "[system]\ncommpath=COM7\n";
    Fixture f(ini);
    QVERIFY(f.demo->start());
    // The editor was killed: the next run finds the sign registered, not running.
    f.newRun();
    QCOMPARE(f.demo->notice(), DemoSign::Notice::DemoStopped);
    QCOMPARE(f.link.portChoice().devicePath, f.demo->linkPath());

    const DemoSign::Result started = f.demo->start();
    QVERIFY2(started, qPrintable(started.message));
    QCOMPARE(f.devices.serials(), QStringList{DemoSign::serial()});
    // The user's path, not the sign's own link, is what comes back.
    QCOMPARE(f.value(DemoSign::kSavedPathKey), QStringLiteral("COM7"));
    QVERIFY(f.demo->remove());
    // The ini returns to its first bytes although start ran twice, so the second start did not
    // save the link path over COM7.
    QCOMPARE(f.iniBytes(), ini);
    QCOMPARE(f.link.portChoice().devicePath, QStringLiteral("COM7"));
}

void TestDemoSign::aPathChosenMeanwhileStays()
{
    Fixture f("[system]\ncommpath=COM7\n");
    QVERIFY(f.demo->start());
    // The port settings window confirmed another device meanwhile.
    QVERIFY(IniFile(f.home.iniPath()).writeString(kSystem, QStringLiteral("commpath"), QStringLiteral("/dev/ttyUSB2")));
    PortChoice chosen = f.link.portChoice();
    chosen.devicePath = QStringLiteral("/dev/ttyUSB2");
    f.link.setPortChoice(chosen);

    QVERIFY(f.demo->remove());
    // Because commpath no longer names the sign's link, remove drops only the saved key and keeps
    // the user's new choice.
    QCOMPARE(f.iniBytes(), QByteArray("[system]\ncommpath=/dev/ttyUSB2\n"));
    QCOMPARE(f.link.portChoice().devicePath, QStringLiteral("/dev/ttyUSB2"));
}

void TestDemoSign::failuresChangeNothing_data()
{
    QTest::addColumn<QByteArray>("script"); // the program's stand-in; empty: the real one
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("named"); // a part of the message

    // An empty script together with "no program" gives the fixture the empty temporary folder, so
    // no virtualsign exists in it.
    QTest::newRow("program missing") << QByteArray() << "no program" << int(DemoSign::Error::ProgramMissing)
                                     << "virtualsign";
    QTest::newRow("no pseudo-terminal")
        << QByteArray("echo 'virtualsign: opening a pseudo-terminal: No such device' >&2; exit 1") << ""
        << int(DemoSign::Error::NoPseudoTerminal) << "No such device";
    QTest::newRow("ends at once") << QByteArray("echo 'virtualsign: out of memory' >&2; exit 1") << ""
                                  << int(DemoSign::Error::NotStarted) << "out of memory";
    // A process that lives but never prints anything times out after the 500 ms wait passed to the
    // fixture.
    QTest::newRow("never listens") << QByteArray("exec sleep 30") << "" << int(DemoSign::Error::NoAnswer) << "answer";
    // An answer naming another path is refused, and the message quotes that path.
    QTest::newRow("says something else") << QByteArray("echo 'ready /elsewhere'; exec sleep 30") << ""
                                         << int(DemoSign::Error::NoAnswer) << "/elsewhere";
    QTest::newRow("a real sign known") << QByteArray() << "real sign" << int(DemoSign::Error::SignKnown)
                                       << "registered";
    QTest::newRow("settings protected") << QByteArray() << "read-only" << int(DemoSign::Error::Setting) << "read-only";
}

void TestDemoSign::failuresChangeNothing()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, setUp);
    QFETCH(int, error);
    QFETCH(QString, named);
    // Lives for the whole test, so a script written into it stays there while start runs.
    QTemporaryDir programDir;
    QString program = kBinDir;
    if (!script.isEmpty())
        program = fakeProgram(programDir, script);
    else if (setUp == QLatin1String("no program"))
        program = programDir.path();
    Fixture f("[system]\ncommpath=COM7\n", program, 500);
    if (setUp == QLatin1String("real sign"))
        QVERIFY(f.devices.add(QStringLiteral("XA010-0006")));
    if (setUp == QLatin1String("read-only"))
        QVERIFY(QFile::setPermissions(f.home.iniPath(), QFileDevice::ReadOwner));
    const QByteArray before = f.iniBytes();
    const QStringList signsBefore = f.devices.serials();
    QSignalSpy changed(f.demo.get(), &DemoSign::changed);

    const DemoSign::Result started = f.demo->start();
    QCOMPARE(int(started.error), error);
    QVERIFY2(started.message.contains(named), qPrintable(started.message));
    // Each failure must leave the ini bytes, the device list, the link's path, the folder and the
    // changed signal exactly as they were.
    QVERIFY(!f.demo->isRunning());
    QCOMPARE(f.iniBytes(), before);
    QCOMPARE(f.devices.serials(), signsBefore);
    QCOMPARE(f.link.portChoice().devicePath, QStringLiteral("COM7"));
    QVERIFY(!QFileInfo::exists(f.demo->folder()));
    QCOMPARE(changed.count(), 0);
}

QTEST_MAIN(TestDemoSign)
#include "TestDemoSign.moc"
