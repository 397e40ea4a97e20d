// crossctl's upgrade against the virtual sign on a pseudo-terminal: a whole
// package end to end, a hostile, broken or empty package and an
// incompatible sign that hear nothing, a block the sign keeps refusing.

#include "Home.h"
#include "IniFile.h"
#include "support/FileTree.h"
#include "support/PackageMaker.h"
#include "support/TestFiles.h"
#include "support/VirtualSignProcess.h"
#include "support/ProcessText.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

// The one sign the virtual sign serves; the first upgrade passes it in lower case and the expected
// output still prints it as here.
const QString kSerial = QStringLiteral("XA010-0006");

// Exit code and decoded output of one crossctl run; status stays -1 only as the default.
struct Result
{
    int status = -1;
    QString out;
    QString err;
};

// --home and --port always come before the test's own arguments; the run may take up to two
// minutes before its code and output are read.
Result crossctl(const QString& home, const QString& port, const QStringList& arguments)
{
    QProcess process;
    process.start(QDir(QStringLiteral(CROSS_BIN_DIR)).filePath(QStringLiteral("crossctl")),
                  QStringList{QStringLiteral("--home"), home, QStringLiteral("--port"), port} + arguments);
    process.waitForFinished(120000);
    return {process.exitCode(), processText(process.readAllStandardOutput()),
            processText(process.readAllStandardError())};
}

// The "command" field of each record, in the order the sign received them; a record without it
// gives an empty string.
QStringList commands(const QList<QJsonObject>& records)
{
    QStringList list;
    for (const QJsonObject& record : records)
        list << record.value(QStringLiteral("command")).toString();
    return list;
}

} // namespace

class TestUpgradeEndToEnd : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_home;
    QString m_archive;

private Q_SLOTS:
    void init();
    void wholePackageUpgradesTheSign();
    void refusedRuns_data();
    void refusedRuns();
};

void TestUpgradeEndToEnd::init()
{
    // A random subfolder per test function and data row, so each gets its own home and archive
    // within the one temporary dir.
    const QString run = m_dir.filePath(QString::number(QRandomGenerator::global()->generate()));
    m_home = run + QStringLiteral("/home");
    m_archive = run + QStringLiteral("/v6300.cross");
    // Each language file starts with an empty [Translations] section, into which an upgrade writes
    // animation names.
    for (const char* language : {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"})
        writeFile(m_home + QStringLiteral("/language/%1.ini").arg(QLatin1String(language)), "[Translations]\n");
}

void TestUpgradeEndToEnd::wholePackageUpgradesTheSign()
{
    SKIP_WITHOUT_PSEUDO_TERMINAL();
    QVERIFY(ZipBuilder::write(m_archive, PackageMaker::members("19082600", 2040, 1000)));
    const QString kept = m_dir.filePath(QStringLiteral("kept"));
    // --keep makes the virtual sign store what it receives under kept/<serial>, which the checks
    // below read back byte for byte.
    VirtualSignProcess sign({kSerial}, {QStringLiteral("--keep"), kept});
    QVERIFY(sign.ready());

    const Result result = crossctl(m_home, sign.link, {"upgrade", m_archive, kSerial.toLower(), "--waits", "0,0,0"});
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QCOMPARE(result.out, QStringLiteral("THE UPGRADE IS COMPLETE!\n"
                                        "XA010-0006 6.2.10 190123 -> 6.3.00 190826: upgraded\n"));
    // Two E2 frames between E1 and E3, then A8, A9 and four E7; the refused-block row shows the
    // same frames with the second E2 repeated.
    QCOMPARE(commands(sign.records()), QStringList({"E4", "E1", "E2", "E2", "E3", "A8", "A9", "E7", "E7", "E7", "E7"}));
    // What the sign kept is what the package carried, byte for byte.
    QCOMPARE(readFile(kept + QStringLiteral("/XA010-0006/firmware.bin")), PackageMaker::firmware("19082600", 2040));
    QCOMPARE(readFile(kept + QStringLiteral("/XA010-0006/animation-12.txtbin")), PackageMaker::animation(1000, 12));
    // The animation's Dutch name lands in the home's language file, under the key for animation
    // 12.
    QCOMPARE(IniFile(m_home + QStringLiteral("/language/NEDERLANDS.ini"))
                 .readString(QStringLiteral("Translations"), QStringLiteral("filetypeForm.ComboBox2Items.11")),
             QStringLiteral("Sneeuw 12"));
    QCOMPARE(readFile(m_home + QStringLiteral("/video/Ani_Static/7.swf")), QByteArray("still 7"));
    QVERIFY(QFileInfo::exists(m_home + QStringLiteral("/UpGrade/v6300/Config.ini")));

    // The sign now reports the firmware's version. The same package again
    // brings the options and the animations but no firmware: the sign is
    // recent enough to take the options without it.
    const Result version = crossctl(m_home, sign.link, {"version", kSerial});
    QCOMPARE(version.out, QStringLiteral("190826 6.3.00 190826 6300.190826\n"));
    // Records are cumulative, so only those after this index belong to the second run.
    const int before = int(sign.records().size());
    const Result again = crossctl(m_home, sign.link, {"upgrade", m_archive, kSerial, "--waits", "0,0,0"});
    QCOMPARE(again.status, 0);
    QCOMPARE(again.out, QStringLiteral("THE UPGRADE IS COMPLETE!\n"
                                       "XA010-0006 6.3.00 190826 -> 6.3.00 190826: upgraded\n"));
    // Same sequence without E1, E2 and E3: no firmware frames are sent.
    QCOMPARE(commands(sign.records().mid(before)), QStringList({"E4", "A8", "A9", "E7", "E7", "E7", "E7"}));
}

void TestUpgradeEndToEnd::refusedRuns_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QStringList>("signOptions");
    // Exit status 2 marks a package refused before any frame; 1 a run the sign took part in but
    // that failed.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    // Only has to occur in the error output, so an empty value accepts any.
    QTest::addColumn<QString>("errHas");
    QTest::addColumn<QStringList>("received");

    // Refused before the first frame: the sign hears nothing, not even the version query.
    QTest::newRow("hostile member") << "hostile" << QStringList() << 2 << ""
                                    << "member \"../../x\" is refused" << QStringList();
    QTest::newRow("animation data of 0 bytes") << "empty animation" << QStringList() << 2 << ""
                                               << "v6300.cross: AnimData/12/XA0/12.txtbin is empty" << QStringList();
    QTest::newRow("empty zip") << "empty zip" << QStringList() << 2 << ""
                               << "v6300.cross: the package holds no firmware, options or animations" << QStringList();
    QTest::newRow("zip in zip") << "zip in zip" << QStringList() << 2 << ""
                                << "v6300.cross: the package holds no firmware, options or animations" << QStringList();
    // The sign starts at an older version and the package carries an older one too; only E4 is
    // sent before the run stops.
    QTest::newRow("5.0.55 sign, 6.0.00 package")
        << "incompatible" << QStringList{"--version", "15062000"} << 1
        << "INCOMPATIBLE VERSION . UPGRADE FAILED.\nXA010-0006 5.0.55 150620 -> 6.0.00 150704: incompatible\n"
        << "" << QStringList{"E4"};
    // Block 2 is sent three times in all and refused each time; E3 still follows the failed block.
    QTest::newRow("block refused three times")
        << "failing" << QStringList{"--fault", "fail-block=2"} << 1
        << "UPGRADE FAILED. PLEASE TRY AGAIN!\nXA010-0006 6.2.10 190123 -> 6.3.00 190826: failed\n"
        << "XA010-0006: firmware block 2 of 2 (E2) failed 3 times"
        << QStringList{"E4", "E1", "E2", "E2", "E2", "E2", "E3"};
}

void TestUpgradeEndToEnd::refusedRuns()
{
    SKIP_WITHOUT_PSEUDO_TERMINAL();
    QFETCH(QString, kind);
    QFETCH(QStringList, signOptions);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, errHas);
    QFETCH(QStringList, received);

    // Only the incompatible row uses another package version; every other kind starts from the
    // same members and alters them below.
    QList<ZipBuilder::Member> members =
        PackageMaker::members(kind == "incompatible" ? "15070400" : "19082600", 2040, 100);
    if (kind == QLatin1String("hostile"))
        members.append(ZipBuilder::Member{"../../x", "evil"});
    else if (kind == QLatin1String("empty animation"))
        members = PackageMaker::with(members, "AnimData\\12\\XA0\\12.txtbin", {});
    else if (kind == QLatin1String("empty zip"))
        members.clear();
    else if (kind == QLatin1String("zip in zip"))
        members = {{"v6300.zip", ZipBuilder::bytes(members)}};
    // The archive is written before the sign starts, so a bad package is known before any frame
    // could be sent.
    QVERIFY(ZipBuilder::write(m_archive, members));
    VirtualSignProcess sign({kSerial}, signOptions);
    QVERIFY(sign.ready());
    // Both the home's parent and the home itself are checked for x, the two places the "../../x"
    // member might land.
    const QString outside = QFileInfo(m_home).absolutePath() + QStringLiteral("/x");
    // A home that has had an upgrade: its names, its caption and its players.
    writeFile(m_home + QStringLiteral("/vivizudu.ini"), "[system]\nCaption=TARVO 6.2.10 190123\n");
    writeFile(m_home + QStringLiteral("/video/12.swf"), "moving 12 of before");
    // The rest of the shipped data, as crossctl fills a home it opens.
    QVERIFY(Home(m_home).seed(Home::shareDir(QStringLiteral(CROSS_BIN_DIR))));
    // Taken after seeding, so the snapshot holds everything the run might touch.
    const QStringList home = fileSnapshot(m_home);

    const Result result = crossctl(m_home, sign.link, {"upgrade", m_archive, kSerial, "--waits", "0,0,0"});
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, out);
    QVERIFY2(result.err.contains(errHas), qPrintable(result.err));
    // settle must give a non-negative result before the records are read.
    QVERIFY(sign.settle() >= 0);
    QCOMPARE(commands(sign.records()), received);
    QVERIFY(!QFileInfo::exists(outside));
    QVERIFY(!QFileInfo::exists(m_home + QStringLiteral("/x")));
    // A refused package leaves the home byte for byte as it was, no "UpGrade" folder either.
    if (status == 2)
        QCOMPARE(fileSnapshot(m_home), home);
    else
        QVERIFY(QFileInfo::exists(m_home + QStringLiteral("/UpGrade/v6300")));
}

QTEST_GUILESS_MAIN(TestUpgradeEndToEnd)
#include "TestUpgradeEndToEnd.moc"
