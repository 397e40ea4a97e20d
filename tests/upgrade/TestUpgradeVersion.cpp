// The versions of an upgrade: labels, comparable values, compatibility and
// the firmware file's version, the same in every locale; and the two steps
// that fill the upgrade list from the signs and the package.

#include "StuffedFrame.h"
#include "UpgradeCheck.h"
#include "UpgradePackage.h"
#include "UpgradeVersion.h"
#include "support/MemoryLink.h"
#include "support/TestFiles.h"

#include <QLocale>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>

namespace {

// Runs check under the French and the English locale, the C library's too where it is installed.
void underLocales(const std::function<void()>& check)
{
    // fr_FR writes decimals with a comma and en_US with a point. A label, value or parse that
    // followed the locale would therefore differ between the two passes.
    for (const char* name : {"fr_FR", "en_US"}) {
        QLocale::setDefault(QLocale(QLatin1String(name)));
        const QByteArray cName = QByteArray(name) + ".UTF-8";
        // If the locale is not installed, setlocale fails and leaves the C locale in place, so
        // check still runs under the Qt locale alone.
        std::setlocale(LC_NUMERIC, cName.constData());
        check();
        // Both locales are reset before the failure check, so returning early never leaves fr_FR
        // set for the following tests.
        std::setlocale(LC_NUMERIC, "C");
        QLocale::setDefault(QLocale::c());
        // A failing QCOMPARE inside check returns only from the lambda, so the failure is looked
        // for here to skip the second locale.
        if (QTest::currentTestFailed())
            return;
    }
}

// Fills the image with 'f' and places the four version bytes at offsets 4 to 7, where fileVersion
// reads them.
QByteArray firmwareWithVersion(const char* four, int size = 2040)
{
    QByteArray data(size, 'f');
    data.replace(4, 4, QByteArray::fromHex(four));
    return data;
}

} // namespace

class TestUpgradeVersion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void labels_data();
    void labels();
    void comparableValues_data();
    void comparableValues();
    void compatibility_data();
    void compatibility();
    void fileVersion_data();
    void fileVersion();
    void rowsAreComparedWithThePackage_data();
    void rowsAreComparedWithThePackage();
    void versionQueryFillsTheRow_data();
    void versionQueryFillsTheRow();
};

void TestUpgradeVersion::labels_data()
{
    QTest::addColumn<double>("version");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("label");
    const QString a = QStringLiteral("XA010-0006");
    const QString bc = QStringLiteral("BC010-0006");
    // Below 140712 the label is the bare "5.0.53". From 140712 on, the release depends on the date
    // range, with the date appended. 150606 alone gives 6.0.00 between 5.0.53 rows, a fraction
    // such as 190123.5 is dropped, and 500513 gives an empty label.
    QTest::newRow("no version") << 0.0 << a << "5.0.53";
    QTest::newRow("140711.9") << 140711.9 << a << "5.0.53";
    QTest::newRow("140712") << 140712.0 << a << "5.0.53 140712";
    QTest::newRow("150605") << 150605.0 << a << "5.0.53 150605";
    QTest::newRow("150606") << 150606.0 << a << "6.0.00 150606";
    QTest::newRow("150607") << 150607.0 << a << "5.0.53 150607";
    QTest::newRow("150612") << 150612.0 << a << "5.0.53 150612";
    QTest::newRow("150613") << 150613.0 << a << "5.0.55 150613";
    QTest::newRow("150703") << 150703.0 << a << "5.0.55 150703";
    QTest::newRow("150704") << 150704.0 << a << "6.0.00 150704";
    QTest::newRow("160613") << 160613.0 << a << "6.0.00 160613";
    QTest::newRow("160614") << 160614.0 << a << "6.0.10 160614";
    QTest::newRow("170914") << 170914.0 << a << "6.2.00 170914";
    QTest::newRow("190123.5") << 190123.5 << a << "6.2.10 190123";
    QTest::newRow("190415") << 190415.0 << a << "6.2.20 190415";
    QTest::newRow("190826") << 190826.0 << a << "6.3.00 190826";
    QTest::newRow("500512") << 500512.0 << a << "6.3.00 500512";
    QTest::newRow("500513") << 500513.0 << a << "";
    // BC serials get only "1.1" or "1.0", split at 140712, with no date.
    QTest::newRow("BC new") << 140712.0 << bc << "1.1";
    QTest::newRow("BC old") << 140711.0 << bc << "1.0";
}

void TestUpgradeVersion::labels()
{
    QFETCH(double, version);
    QFETCH(QString, serial);
    QFETCH(QString, label);
    underLocales([&] { QCOMPARE(UpgradeVersion::label(version, serial), label); });
}

void TestUpgradeVersion::comparableValues_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("comparable");
    QTest::addColumn<double>("value");
    // Worked values: release 6.2.10 gives 6210 and the date 190123 becomes the fraction .190123. A
    // label without a date keeps the whole number (5.0.53 gives 5053), and "1.1" gives 11.
    QTest::newRow("6.2.10 190123") << "6.2.10 190123" << true << 6210.190123;
    QTest::newRow("5.0.53") << "5.0.53" << true << 5053.0;
    QTest::newRow("1.1") << "1.1" << true << 11.0;
    QTest::newRow("empty") << "" << false << 0.0;
    // A comma in the label makes it not comparable, under either locale.
    QTest::newRow("a comma is no separator") << "6,2 190123" << false << 0.0;
}

void TestUpgradeVersion::comparableValues()
{
    QFETCH(QString, label);
    QFETCH(bool, comparable);
    QFETCH(double, value);
    underLocales([&] {
        const std::optional<double> result = UpgradeVersion::comparable(label);
        QCOMPARE(result.has_value(), comparable);
        if (comparable)
            QCOMPARE(*result, value);
    });
}

void TestUpgradeVersion::compatibility_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("upgrade");
    QTest::addColumn<QString>("compatibility");
    QTest::newRow("5.0.55 to 6.0.00") << "5.0.55 150620"
                                      << "6.0.00 150704"
                                      << "NO";
    QTest::newRow("5.0.53 to 5.0.55") << "5.0.53 150605"
                                      << "5.0.55 150620"
                                      << "YES";
    QTest::newRow("6.2.10 to 6.3.00") << "6.2.10 190123"
                                      << "6.3.00 190826"
                                      << "YES";
    QTest::newRow("same") << "6.2.20 190415"
                          << "6.2.20 190415"
                          << "YES";
    // The date part decides within a release.
    QTest::newRow("older date, same release") << "6.2.20 190420"
                                              << "6.2.20 190415"
                                              << "NO";
    // The result is NO when the sign is newer, and also when the package's upgrade has no date, as
    // with the bare "5.0.53".
    QTest::newRow("sign newer") << "6.3.00 190826"
                                << "6.2.10 190123"
                                << "NO";
    QTest::newRow("no firmware in the package") << "6.2.10 190123"
                                                << "5.0.53"
                                                << "NO";
    // A sign with no version gets an empty compatibility, not NO.
    QTest::newRow("unknown version") << ""
                                     << "6.3.00 190826"
                                     << "";
}

void TestUpgradeVersion::compatibility()
{
    QFETCH(QString, version);
    QFETCH(QString, upgrade);
    QFETCH(QString, compatibility);
    underLocales([&] { QCOMPARE(UpgradeVersion::compatibility(version, upgrade), compatibility); });
}

void TestUpgradeVersion::fileVersion_data()
{
    QTest::addColumn<QByteArray>("firmware");
    QTest::addColumn<double>("version");
    // Bytes 19 01 23 are read as the decimal digits 190123, and the last byte gives the fraction:
    // 05 gives .5, and 0x12, which is 18, gives .18.
    QTest::newRow("19 01 23 05") << firmwareWithVersion("19012305") << 190123.5;
    QTest::newRow("byte 7 in decimal") << firmwareWithVersion("19082612") << 190826.18;
    // Letters in the date bytes, an all-FF file, or a 7-byte file without the last version byte
    // all give 0.
    QTest::newRow("hexadecimal letters") << firmwareWithVersion("1A012305") << 0.0;
    QTest::newRow("FF") << firmwareWithVersion("FFFFFFFF") << 0.0;
    QTest::newRow("too short") << QByteArray::fromHex("0000000019012305").left(7) << 0.0;
}

void TestUpgradeVersion::fileVersion()
{
    QFETCH(QByteArray, firmware);
    QFETCH(double, version);
    underLocales([&] { QCOMPARE(UpgradeVersion::fileVersion(firmware), version); });
}

void TestUpgradeVersion::rowsAreComparedWithThePackage_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("version"); // the sign's label; empty when it did not answer
    QTest::addColumn<QString>("upgrade");
    QTest::addColumn<QString>("compatibility");
    QTest::newRow("older sign") << "XA010-0006"
                                << "6.2.10 190123"
                                << "6.3.00 190826"
                                << "YES";
    QTest::newRow("5 to 6") << "XA010-0006"
                            << "5.0.55 150620"
                            << "6.3.00 190826"
                            << "NO";
    // The package holds only XA0 and BC0 files, so an XC1 serial is shown the bare "5.0.53" and
    // compatibility NO.
    QTest::newRow("no firmware for the family") << "XC110-0006"
                                                << "6.2.10 190123"
                                                << "5.0.53"
                                                << "NO";
    QTest::newRow("BC sign") << "BC010-0006"
                             << "1.1"
                             << "1.1"
                             << "";
    QTest::newRow("did not answer") << "XA010-0007"
                                    << ""
                                    << "6.3.00 190826"
                                    << "";
}

void TestUpgradeVersion::rowsAreComparedWithThePackage()
{
    QFETCH(QString, serial);
    QFETCH(QString, version);
    QFETCH(QString, upgrade);
    QFETCH(QString, compatibility);
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("bin/XA0_6300.bin")), firmwareWithVersion("19082600"));
    // The BC file carries the same version bytes, and a BC serial with 190826 labels as "1.1",
    // which matches the BC row.
    writeFile(dir.filePath(QStringLiteral("bin/BC0_11.bin")), firmwareWithVersion("19082600"));
    // upgrade and compatibility start empty, so the values checked below can only come from
    // compare.
    UpgradeRow row{serial, version, {}, {}, !version.isEmpty()};
    QString error;
    QVERIFY2(UpgradeCheck::compare(&row, UpgradePackage(dir.path()), &error), qPrintable(error));
    QCOMPARE(row.upgrade, upgrade);
    QCOMPARE(row.compatibility, compatibility);
}

void TestUpgradeVersion::versionQueryFillsTheRow_data()
{
    QTest::addColumn<QByteArray>("versionBytes");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("label");
    QTest::newRow("6.2.10") << QByteArray::fromHex("19012305") << true << "6.2.10 190123";
    // A zero version still counts as a successful query, but it leaves the label empty and
    // answered false.
    QTest::newRow("version 0") << QByteArray::fromHex("00000000") << true << "";
    QTest::newRow("no version") << QByteArray::fromHex("FF000000") << false << "";
    QTest::newRow("silent") << QByteArray() << false << "";
}

void TestUpgradeVersion::versionQueryFillsTheRow()
{
    QFETCH(QByteArray, versionBytes);
    QFETCH(bool, succeeds);
    QFETCH(QString, label);
    MemoryLink f;
    // With no version bytes no answer frame is built, so the sign stays silent and the query has
    // to fail.
    const QByteArray answer =
        versionBytes.isEmpty()
            ? QByteArray()
            : StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromSign, "XA010-0006", 0xE4, versionBytes);
    f.port->onWrite = [&](const QByteArray& written) {
        // Only a written frame longer than two bytes that ends in the delimiter is answered, 20 ms
        // later on the link's clock. The lambda holds answer by reference, which stays valid
        // because the query finishes within this scope.
        if (written.size() > 2 && written.endsWith(StuffedFrame::kDelimiter) && !answer.isEmpty())
            f.clock->schedule(20, [&] { f.port->feed(answer); });
    };
    // The row starts with a "stale" version and answered true, so every case shows that the query
    // overwrites both, failures included.
    UpgradeRow row{QStringLiteral("XA010-0006"), QStringLiteral("stale"), {}, {}, true};
    QCOMPARE(bool(UpgradeCheck::queryVersion(f.link, &row)), succeeds);
    QCOMPARE(row.version, label);
    QCOMPARE(row.answered, !label.isEmpty());
}

QTEST_GUILESS_MAIN(TestUpgradeVersion)
#include "TestUpgradeVersion.moc"
