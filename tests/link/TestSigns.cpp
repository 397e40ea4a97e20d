// The signs the pharmacy owns: classes, family aliases, the device list and
// the choice of the signs a program goes to.

#include "DeviceList.h"
#include "SignChoice.h"
#include "SignClass.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Serials of the ticked items in item order, which is sorted order after show(), so tests can
// compare against sorted lists.
QStringList ticked(const SignChoice& choice)
{
    QStringList serials;
    for (const SignChoice::Item& item : choice.items) {
        if (item.ticked)
            serials << item.serial;
    }
    return serials;
}

// Builds a choice through show(). A serial counts as in use when inUse lists it, so the default
// empty list leaves every sign unused.
SignChoice choiceOf(const QStringList& serials, const QStringList& inUse = {})
{
    SignChoice choice;
    choice.show(serials, [&inUse](const QString& serial) { return inUse.contains(serial); });
    return choice;
}

} // namespace

class TestSigns : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signClass_data();
    void signClass();
    void familyAlias_data();
    void familyAlias();
    void deviceListRefusesWhatIsNotASerial_data();
    void deviceListRefusesWhatIsNotASerial();
    void deviceListEntries();
    void showRestoresTheLastChoice();
    void oneClassAtATime();
    void lastUntickTicksTheFirst();
    void synchronisation_data();
    void synchronisation();
    void confirmBuildsTheTargets();
};

// XD and XF give class 0, XB0 and XB1 give 1, and XB2, XA, XJ and 888 give 2. The third character
// matters, since XB2 leaves class 1. An unknown family or a serial too short to read gives 3.
void TestSigns::signClass_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("signClass");
    QTest::newRow("XD0") << "XD010-0001" << 0;
    QTest::newRow("XF0") << "XF010-0001" << 0;
    QTest::newRow("XB0") << "XB010-0001" << 1;
    QTest::newRow("XB1") << "XB110-0001" << 1;
    QTest::newRow("XB2 is class 2") << "XB210-0001" << 2;
    QTest::newRow("XA5") << "XA510-0001" << 2;
    QTest::newRow("XJ1") << "XJ110-0001" << 2;
    QTest::newRow("888") << "888-1" << 2;
    QTest::newRow("unknown family") << "XZ910-0001" << 3;
    QTest::newRow("too short") << "XA" << 3;
}

void TestSigns::signClass()
{
    QFETCH(QString, serial);
    QTEST(SignClass::of(serial), "signClass");
}

// XJ, XK and XG read as XA, XF as XD and XH as XC. Only the first two letters change, the rest of
// the serial stays, and XA maps to itself.
void TestSigns::familyAlias_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("alias");
    QTest::newRow("XJ as XA") << "XJ010-0001" << "XA010-0001";
    QTest::newRow("XF as XD") << "XF010-0001" << "XD010-0001";
    QTest::newRow("XK as XA") << "XK110-0001" << "XA110-0001";
    QTest::newRow("XG as XA") << "XG010-0001" << "XA010-0001";
    QTest::newRow("XH as XC") << "XH210-0001" << "XC210-0001";
    QTest::newRow("XA stays") << "XA010-0001" << "XA010-0001";
}

void TestSigns::familyAlias()
{
    QFETCH(QString, serial);
    QTEST(SignClass::familyAlias(serial), "alias");
}

void TestSigns::deviceListRefusesWhatIsNotASerial_data()
{
    QTest::addColumn<QString>("serial");
    QTest::newRow("parent folder") << "../evil";
    QTest::newRow("absolute path") << "/tmp/x";
    QTest::newRow("serial with a path") << "../XA010-0006";
    QTest::newRow("empty") << "";
}

// A real file is written beside the device folder first. If it still exists afterwards, no refused
// call reached it through a relative or absolute path. remove() is always tried with "../evil",
// whatever the row.
void TestSigns::deviceListRefusesWhatIsNotASerial()
{
    QFETCH(QString, serial);
    QTemporaryDir home;
    const QString folder = QDir(home.path()).filePath(QStringLiteral("Regedit"));
    const QString outside = QDir(home.path()).filePath(QStringLiteral("evil.ini"));
    QFile file(outside);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    DeviceList devices(folder);
    QString error;
    QVERIFY(!devices.add(serial, &error));
    QVERIFY(error.contains(QStringLiteral("serial number")));
    QVERIFY(!devices.remove(QStringLiteral("../evil"), &error));
    QVERIFY(!devices.setUsing(serial, true, &error));
    QVERIFY(QFile::exists(outside));
    QVERIFY(!QDir(folder).exists()); // nothing written
}

// Adding a serial that is already present and removing one that is gone both still return true.
// serials() comes back sorted: XA010-0006 comes before XB010-0002 although it was added second.
void TestSigns::deviceListEntries()
{
    QTemporaryDir home;
    DeviceList devices(QDir(home.path()).filePath(QStringLiteral("Regedit")));
    QCOMPARE(devices.count(), 0);
    QString error;
    QVERIFY2(devices.add(QStringLiteral("XB010-0002"), &error), qPrintable(error));
    QVERIFY(devices.add(QStringLiteral("XA010-0006")));
    QVERIFY(devices.add(QStringLiteral("XA010-0006"))); // already there: nothing changes
    QCOMPARE(devices.serials(), QStringList({"XA010-0006", "XB010-0002"}));
    QVERIFY(!devices.isUsing(QStringLiteral("XA010-0006")));
    QVERIFY(devices.setUsing(QStringLiteral("XA010-0006"), true));
    QVERIFY(devices.isUsing(QStringLiteral("XA010-0006")));
    QVERIFY(devices.remove(QStringLiteral("XB010-0002")));
    QVERIFY(devices.remove(QStringLiteral("XB010-0002"))); // gone already
    QCOMPARE(devices.serials(), QStringList({"XA010-0006"}));
    QVERIFY(!devices.isUsing(QStringLiteral("XC010-0001"))); // no entry reads as not in use
}

// With two XA signs in use, show() ticks exactly those and takes their class, 2. With none in use,
// only the first serial in sorted order is ticked.
void TestSigns::showRestoresTheLastChoice()
{
    const QStringList known = {"XA010-0009", "XA010-0006", "XB010-0001", "XA010-0007"};
    SignChoice restored = choiceOf(known, {"XA010-0007", "XA010-0009"});
    QCOMPARE(restored.items.first().serial, QStringLiteral("XA010-0006")); // sorted
    QCOMPARE(ticked(restored), QStringList({"XA010-0007", "XA010-0009"}));
    QCOMPARE(restored.currentClass, 2);

    SignChoice fresh = choiceOf(known);
    QCOMPARE(ticked(fresh), QStringList({"XA010-0006"}));
}

// Items are sorted, so index 2 is XB010-0001. Ticking this class-1 sign unticks both class-2 signs
// and also ticks XB110-0002, the other class-1 sign.
void TestSigns::oneClassAtATime()
{
    SignChoice choice = choiceOf({"XA010-0006", "XA010-0009", "XB010-0001", "XB110-0002"},
                                 {"XA010-0006", "XA010-0009"});
    QCOMPARE(ticked(choice), QStringList({"XA010-0006", "XA010-0009"}));
    choice.setTicked(2, true); // a class-1 sign
    QCOMPARE(ticked(choice), QStringList({"XB010-0001", "XB110-0002"}));
    QCOMPARE(choice.currentClass, 1);
}

// Index 1 is XA010-0009, the only ticked sign. Unticking it would leave nothing ticked, so the
// first item is ticked instead.
void TestSigns::lastUntickTicksTheFirst()
{
    SignChoice choice = choiceOf({"XA010-0006", "XA010-0009"}, {"XA010-0009"});
    QCOMPARE(ticked(choice), QStringList({"XA010-0009"}));
    choice.setTicked(1, false);
    QCOMPARE(ticked(choice), QStringList({"XA010-0006"}));
}

// Synchronisation is possible only for more than one sign sharing family and model digit: XA010
// and XA510 differ in the third character. The payload is the first ticked serial when the answer
// is yes and synchronisation is possible, otherwise the all-zero serial.
void TestSigns::synchronisation_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("possible");
    QTest::addColumn<QString>("payload");
    QTest::newRow("same family and model, yes") << QStringList({"XA010-0006", "XA010-0009"}) << true << true
                                                << "XA010-0006";
    QTest::newRow("same family and model, no") << QStringList({"XA010-0006", "XA010-0009"}) << false << true
                                               << "00000-0000";
    QTest::newRow("another model digit") << QStringList({"XA010-0006", "XA510-0001"}) << true << false
                                         << "00000-0000";
    QTest::newRow("one sign") << QStringList({"XA010-0006"}) << true << false << "00000-0000";
}

// XA510-0001 is among the known signs so that the "another model digit" row can tick it. The
// device list passed to confirm() is null, so only the choice's own state is checked.
void TestSigns::synchronisation()
{
    QFETCH(QStringList, chosen);
    QFETCH(bool, answer);
    SignChoice choice = choiceOf({"XA010-0006", "XA010-0009", "XA510-0001"}, chosen);
    QCOMPARE(ticked(choice), chosen);
    QTEST(choice.syncPossible, "possible");
    choice.confirm(answer, nullptr);
    QTEST(choice.masterPayload(), "payload");
}

// No sign is in use, so show() first ticks XA010-0006. The sorted list is XA010-0006, XD010-0001,
// XD010-0002.
void TestSigns::confirmBuildsTheTargets()
{
    QTemporaryDir home;
    DeviceList devices(QDir(home.path()).filePath(QStringLiteral("Regedit")));
    for (const char* serial : {"XD010-0001", "XD010-0002", "XA010-0006"})
        QVERIFY(devices.add(QLatin1String(serial)));
    SignChoice choice;
    choice.show(devices.serials(), [&devices](const QString& s) { return devices.isUsing(s); });
    choice.setTicked(1, true); // XD signs are class 0: both come together, the XA sign goes
    QString error;
    // confirm() writes the ticked signs back as in use and clears the unticked XA sign. The
    // targets and both flags come from the class-0 XD pair.
    QVERIFY2(choice.confirm(false, &devices, &error), qPrintable(error));
    QCOMPARE(choice.targetList, QStringList({"XD010-0001", "XD010-0002"}));
    QVERIFY(choice.smallSignTarget);
    QVERIFY(choice.xdTarget);
    QCOMPARE(choice.currentClass, 0);
    QVERIFY(devices.isUsing(QStringLiteral("XD010-0002")));
    QVERIFY(!devices.isUsing(QStringLiteral("XA010-0006")));
}

QTEST_GUILESS_MAIN(TestSigns)
#include "TestSigns.moc"
