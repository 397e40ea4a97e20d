// The demonstration sign: the sign inside the editor, the device list and
// vivizudu.ini of a temporary home, the link's port that reaches it, and its
// log across runs.

#include "CommandFrame.h"
#include "DeviceList.h"
#include "Home.h"
#include "InProcessSign.h"
#include "IniFile.h"
#include "SignCommands.h"
#include "SignLink.h"
#include "SignPortFactory.h"
#include "shell/DemoSign.h"

#include "support/FakeClock.h"
#include "support/SmallDisk.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const QString kSystem = QStringLiteral("system");

// A home, its device list, the link as the editor sets it up from
// vivizudu.ini with the editor's ports, and the demonstration sign over
// them; the link and the sign share a time that passes only while they wait.
struct Fixture
{
    QTemporaryDir dir;
    QTemporaryDir locks;
    Home home{dir.path()};
    DeviceList devices{home.file(QStringLiteral("Regedit"))};
    FakeClock* clock = nullptr;
    std::shared_ptr<InProcessSign> sign;
    std::unique_ptr<SignLink> link;
    std::unique_ptr<DemoSign> demo;

    // The home is made below `base` when one is given.
    explicit Fixture(const QByteArray& ini = "[system]\ncommport=3\n", const QString& base = {})
        : dir(base.isEmpty() ? QDir::tempPath() + QStringLiteral("/TestDemoSign-XXXXXX")
                             : base + QStringLiteral("/home-XXXXXX"))
    {
        writeFile(home.iniPath(), ini);
        newRun();
    }

    // The editor starting again over the same home.
    void newRun()
    {
        demo.reset();
        link.reset();
        auto fakeClock = std::make_unique<FakeClock>();
        clock = fakeClock.get();
        InProcessSign::Time time;
        time.nowMs = [c = clock] { return c->now(); };
        time.wait = [c = clock](QWaitCondition&, QMutex&, qint64 ms) { c->advance(ms); };
        sign = std::make_shared<InProcessSign>(QStringList{DemoSignHome::serial()}, VirtualSign::Options(), time);
        link =
            std::make_unique<SignLink>(SignPortFactory(sign, DemoSignHome::devicePath()).make(), std::move(fakeClock));
        link->setLockFolder(locks.path());
        PortChoice choice;
        choice.portNumber = IniFile(home.iniPath()).readInt(kSystem, QStringLiteral("commport"), 1);
        choice.devicePath = IniFile(home.iniPath()).readString(kSystem, QStringLiteral("commpath"));
        link->setPortChoice(choice);
        demo = std::make_unique<DemoSign>(home, devices, *link, sign);
    }

    QByteArray iniBytes() const { return readFile(home.iniPath()); }
    QString value(const QString& key) const { return IniFile(home.iniPath()).readString(kSystem, key, "<none>"); }

    // The outline setting, acknowledged with AA.
    LinkResult setOutline() const
    {
        return link->SendFrameAwaitEcho(CommandFrame::body(DemoSignHome::serial(), SignCommands::Outline,
                                                           CommandFrame::withChecksum(QByteArray(1, '\x01'))));
    }

    QStringList loggedCommands() const
    {
        QStringList commands;
        for (const QByteArray& line : readFile(demo->logPath()).split('\n')) {
            const QJsonObject record = QJsonDocument::fromJson(line).object();
            if (record.contains(QStringLiteral("command")))
                commands << record.value(QStringLiteral("command")).toString();
        }
        return commands;
    }
};

} // namespace

class TestDemoSign : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startUsesTheSignAndRemoveRestoresThePort_data();
    void startUsesTheSignAndRemoveRestoresThePort();
    void aSignLeftFromAnEarlierRunStartsAgainOnDemand();
    void aPathChosenMeanwhileStays();
    void theLogSurvivesARestart();
    void failuresChangeNothing_data();
    void failuresChangeNothing();
};

void TestDemoSign::startUsesTheSignAndRemoveRestoresThePort_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("userPath");   // the link's typed path before; "<none>" for no key
    QTest::addColumn<QString>("homeFolder"); // where the home lies: a folder name of its own, or the usual
    QTest::newRow("no typed path") << QByteArray("[system]\ncommport=3\nOutline=1\n\n[Language]\nLanguage=ENGLISH\n")
                                   << "<none>" << QString();
    QTest::newRow("a typed path") << QByteArray("; kept\r\n[System]\r\nCommPath=/dev/ttyACM0\r\ncommport=2\r\n")
                                  << "/dev/ttyACM0" << QString();
    QTest::newRow("an empty typed path") << QByteArray("[system]\ncommpath=\n") << "" << QString();
    // Windows allows no newline in a file name.
#ifndef Q_OS_WIN
    QTest::newRow("a newline in the home's path")
        << QByteArray("[system]\ncommport=3\n") << "<none>" << QStringLiteral("Pharmacie\nM\u00fcller");
#endif
    QTest::newRow("an accent in the home's path") << QByteArray("[system]\ncommport=3\n") << "<none>"
                                                  << QStringLiteral("Pharmacie M\u00fcller");
}

void TestDemoSign::startUsesTheSignAndRemoveRestoresThePort()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, userPath);
    QFETCH(QString, homeFolder);
    QTemporaryDir parent;
    const QString base = homeFolder.isEmpty() ? QString() : parent.filePath(homeFolder);
    QVERIFY(base.isEmpty() || QDir().mkpath(base));
    Fixture f(ini, base);
    const QByteArray before = f.iniBytes();
    const PortChoice choiceBefore = f.link->portChoice();
    QCOMPARE(f.demo->notice(), DemoSign::Notice::NoSign);
    QSignalSpy changed(f.demo.get(), &DemoSign::changed);

    const DemoSign::Result started = f.demo->start();
    QVERIFY2(started, qPrintable(started.message));
    QVERIFY(f.demo->isRunning());
    QVERIFY(f.demo->logPath().startsWith(f.demo->folder()));
#ifdef Q_OS_UNIX
    // Windows keeps a user's folders private by its own rights, not by modes.
    QCOMPARE(QFile::permissions(f.demo->folder()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
#endif
    QCOMPARE(f.devices.serials(), QStringList{DemoSignHome::serial()});
    QCOMPARE(f.value("commpath"), DemoSignHome::devicePath());
    QCOMPARE(f.value(DemoSign::kSavedPathKey), userPath);
    QCOMPARE(f.link->portChoice().devicePath, DemoSignHome::devicePath());
    QCOMPARE(f.link->portChoice().portNumber, choiceBefore.portNumber);
    QCOMPARE(f.demo->notice(), DemoSign::Notice::Hidden);
    QCOMPARE(changed.count(), 1);
    // The link reaches it.
    const LinkResult outline = f.setOutline();
    QVERIFY2(outline, qPrintable(outline.message()));
    // Asked again while it runs: nothing new.
    QVERIFY(f.demo->start());
    QCOMPARE(changed.count(), 1);

    // The editor ends: the sign goes, the registration stays, and the link finds nothing there.
    f.demo->stop();
    QVERIFY(!f.demo->isRunning());
    QCOMPARE(changed.count(), 2);
    QCOMPARE(f.demo->notice(), DemoSign::Notice::DemoStopped);
    QCOMPARE(f.value("commpath"), DemoSignHome::devicePath());
    QCOMPARE(f.setOutline().code, LinkResult::PortUnavailable);

    const DemoSign::Result removed = f.demo->remove();
    QVERIFY2(removed, qPrintable(removed.message));
    QCOMPARE(f.iniBytes(), before);
    QVERIFY(f.devices.serials().isEmpty());
    QCOMPARE(f.link->portChoice().devicePath, choiceBefore.devicePath);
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
    QVERIFY(!f.demo->isRunning());
    QCOMPARE(f.demo->notice(), DemoSign::Notice::DemoStopped);
    QCOMPARE(f.link->portChoice().devicePath, DemoSignHome::devicePath());

    const DemoSign::Result started = f.demo->start();
    QVERIFY2(started, qPrintable(started.message));
    QCOMPARE(f.devices.serials(), QStringList{DemoSignHome::serial()});
    // The user's path, not the sign's own, is what comes back.
    QCOMPARE(f.value(DemoSign::kSavedPathKey), QStringLiteral("COM7"));
    QVERIFY(f.demo->remove());
    QCOMPARE(f.iniBytes(), ini);
    QCOMPARE(f.link->portChoice().devicePath, QStringLiteral("COM7"));
}

void TestDemoSign::aPathChosenMeanwhileStays()
{
    Fixture f("[system]\ncommpath=COM7\n");
    QVERIFY(f.demo->start());
    // The port settings window confirmed another device meanwhile.
    QVERIFY(IniFile(f.home.iniPath()).writeString(kSystem, QStringLiteral("commpath"), QStringLiteral("/dev/ttyUSB2")));
    PortChoice chosen = f.link->portChoice();
    chosen.devicePath = QStringLiteral("/dev/ttyUSB2");
    f.link->setPortChoice(chosen);

    QVERIFY(f.demo->remove());
    QCOMPARE(f.iniBytes(), QByteArray("[system]\ncommpath=/dev/ttyUSB2\n"));
    QCOMPARE(f.link->portChoice().devicePath, QStringLiteral("/dev/ttyUSB2"));
}

void TestDemoSign::theLogSurvivesARestart()
{
    Fixture f;
    QVERIFY(f.demo->start());
    QVERIFY(f.setOutline());
    f.demo->stop();
    QVERIFY(f.demo->start());
    QVERIFY(f.setOutline());
    // And a later run of the editor.
    f.newRun();
    QVERIFY(f.demo->start());
    QVERIFY(f.setOutline());
    f.demo->stop();
    QCOMPARE(f.loggedCommands(), (QStringList{"E0", "E0", "E0"}));

    // Removed, the sign takes its log along.
    QVERIFY(f.demo->remove());
    QVERIFY(!QFileInfo::exists(f.demo->logPath()));
}

void TestDemoSign::failuresChangeNothing_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("named"); // a part of the message

    QTest::newRow("a real sign known") << "real sign" << int(DemoSign::Error::SignKnown) << "registered";
    QTest::newRow("settings protected") << "read-only" << int(DemoSign::Error::Setting) << "read-only";
    QTest::newRow("device list not writable") << "no device folder" << int(DemoSign::Error::Setting) << "Regedit";
    QTest::newRow("log not writable") << "log taken" << int(DemoSign::Error::Log) << "sign.log";
    QTest::newRow("disk full") << "disk full" << int(DemoSign::Error::Setting) << "No space left on device";
}

void TestDemoSign::failuresChangeNothing()
{
    QFETCH(QString, setUp);
    QFETCH(int, error);
    QFETCH(QString, named);
    std::unique_ptr<SmallDisk> disk;
    if (setUp == QLatin1String("disk full")) {
        disk = std::make_unique<SmallDisk>();
        if (!disk->mounted())
            QSKIP(qPrintable(disk->whyNot()));
    }
    Fixture f("[system]\ncommpath=COM7\n", disk ? disk->path() : QString());
    if (setUp == QLatin1String("real sign"))
        QVERIFY(f.devices.add(QStringLiteral("XA010-0006")));
    if (setUp == QLatin1String("read-only"))
        QVERIFY(QFile::setPermissions(f.home.iniPath(), QFileDevice::ReadOwner));
    if (setUp == QLatin1String("no device folder"))
        writeFile(f.devices.folder(), "not a folder");
    if (setUp == QLatin1String("log taken"))
        QVERIFY(QDir().mkpath(f.demo->logPath()));
    // Room for the lock files, none for the data.
    if (disk)
        QVERIFY(disk->fill(4096));
    const bool folderBefore = QFileInfo::exists(f.demo->folder());
    const QByteArray before = f.iniBytes();
    const QStringList signsBefore = f.devices.serials();
    QSignalSpy changed(f.demo.get(), &DemoSign::changed);

    const DemoSign::Result started = f.demo->start();
    QCOMPARE(int(started.error), error);
    QVERIFY2(started.message.contains(named), qPrintable(started.message));
    QVERIFY(!f.demo->isRunning());
    QVERIFY(!f.sign->isRunning());
    QCOMPARE(f.iniBytes(), before);
    QCOMPARE(f.devices.serials(), signsBefore);
    QCOMPARE(f.link->portChoice().devicePath, QStringLiteral("COM7"));
    QCOMPARE(QFileInfo::exists(f.demo->folder()), folderBefore);
    QCOMPARE(changed.count(), 0);
}

QTEST_MAIN(TestDemoSign)
#include "TestDemoSign.moc"
