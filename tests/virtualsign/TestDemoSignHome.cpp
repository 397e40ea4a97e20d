// The demonstration sign as the editor and crossctl find it: its serial and
// device path, the ports that name it, its private folder and what removing
// it leaves.

#include "DemoSignHome.h"
#include "InProcessSign.h"
#include "PortChoice.h"
#include "SerialNumber.h"
#include "SignClass.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class TestDemoSignHome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void itsSerialAndPathAreItsOwn();
    void portsThatNameIt_data();
    void portsThatNameIt();
    void itsFolderIsPrivateAndRemovedWithoutOtherFiles();
};

void TestDemoSignHome::itsSerialAndPathAreItsOwn()
{
    QVERIFY(SerialNumber::isValid(DemoSignHome::serial()));
    QCOMPARE(SignClass::of(DemoSignHome::serial()), 2);
    QVERIFY(DemoSignHome::isDemo(DemoSignHome::serial().toLower()));
    QVERIFY(!DemoSignHome::isDemo(QStringLiteral("XA010-0006")));
    // No numbered port and no file: nothing real is ever opened in its place.
    QCOMPARE(PortChoice::numberOfName(DemoSignHome::devicePath()), 0);
    QVERIFY(!QFileInfo::exists(DemoSignHome::devicePath()));
    QVERIFY(!DemoSignHome::devicePath().startsWith(QLatin1Char('/')));
    QCOMPARE(DemoSignHome::newSign()->serials(), QStringList{DemoSignHome::serial()});
}

void TestDemoSignHome::portsThatNameIt_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("names");

    QTest::newRow("demo") << "demo" << true;
    QTest::newRow("any case") << "Demo" << true;
    QTest::newRow("its device path") << "demo:XA099-9999" << true;
    QTest::newRow("its path in lower case") << "DEMO:xa099-9999" << true;
    QTest::newRow("another sign's path") << "demo:XA010-0006" << false;
    QTest::newRow("a prefix only") << "demo:" << false;
    QTest::newRow("a word containing it") << "demonstration" << false;
    QTest::newRow("a file named so") << "./demo" << false;
    QTest::newRow("a serial port") << "COM3" << false;
    QTest::newRow("none") << "" << false;
}

void TestDemoSignHome::portsThatNameIt()
{
    QFETCH(QString, port);
    QFETCH(bool, names);
    QCOMPARE(DemoSignHome::isNamedBy(port), names);
}

void TestDemoSignHome::itsFolderIsPrivateAndRemovedWithoutOtherFiles()
{
    QTemporaryDir dir;
    const DemoSignHome demo{Home(dir.path())};
    QCOMPARE(QFileInfo(demo.logPath()).absolutePath(), QFileInfo(demo.folder()).absoluteFilePath());

    QString error;
    QVERIFY2(demo.makeFolder(&error), qPrintable(error));
#ifdef Q_OS_UNIX
    QCOMPARE(QFileInfo(demo.folder()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
             QFileDevice::Permissions());
#endif
    // Made again over its own log: the log stays.
    writeFile(demo.logPath(), "{}\n");
    QVERIFY(demo.makeFolder(&error));
    QCOMPARE(readFile(demo.logPath()), QByteArray("{}\n"));

    // A file the user put there keeps the folder.
    writeFile(demo.folder() + QStringLiteral("/notes.txt"), "mine");
    demo.removeFolder();
    QVERIFY(!QFileInfo::exists(demo.logPath()));
    QVERIFY(QFileInfo::exists(demo.folder() + QStringLiteral("/notes.txt")));
    QFile::remove(demo.folder() + QStringLiteral("/notes.txt"));
    demo.removeFolder();
    QVERIFY(!QFileInfo::exists(demo.folder()));

    // A file where the folder should be is refused, named.
    writeFile(demo.folder(), "not a folder");
    QVERIFY(!demo.makeFolder(&error));
    QVERIFY2(error.contains(QStringLiteral("Demo")), qPrintable(error));
}

QTEST_GUILESS_MAIN(TestDemoSignHome)
#include "TestDemoSignHome.moc"
