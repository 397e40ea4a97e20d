#include "PackageArchive.h"
#include "UpgradePackage.h"
#include "support/FileTree.h"
#include "support/TestFiles.h"
#include "support/ZipBuilder.h"

#include <QTemporaryDir>
#include <QtTest>

using ZipBuilder::Member;

class TestUpgradePackage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_home;
    QString m_upgrade;
    QString m_archives;

private Q_SLOTS:
    void init();
    void wellFormedPackageIsUnpacked();
    void hostilePackageIsRefused_data();
    void hostilePackageIsRefused();
    void failingHalfWayLeavesTheEarlierCopy();
    void limitsBoundMembersAndBytes_data();
    void limitsBoundMembersAndBytes();
    void archiveNameMustNameAFolder_data();
    void archiveNameMustNameAFolder();
    void contentsAreFoundWhateverTheirCase();
    void animationTakesItsSettingsOrDefaults();
};

void TestUpgradePackage::init()
{
    QVERIFY(m_dir.isValid());
    const QString run = m_dir.filePath(QString::number(QRandomGenerator::global()->generate()));
    m_home = run + QStringLiteral("/home");
    m_upgrade = m_home + QStringLiteral("/UpGrade");
    m_archives = run + QStringLiteral("/archives");
    QVERIFY(QDir().mkpath(m_upgrade));
    QVERIFY(QDir().mkpath(m_archives));
}

void TestUpgradePackage::wellFormedPackageIsUnpacked()
{
    const QString archive = m_archives + QStringLiteral("/v6.cross");
    QVERIFY(ZipBuilder::write(archive, {
                                           {"bin\\XA0_6300.bin", "firmware"},
                                           {"Config.ini", "[System]\r\nMaxBright=80\r\n"},
                                           {"AnimData/", {}, Member::Directory},
                                           {"AnimData\\7\\XA0\\7.txtbin", "animation"},
                                           {"./Change.ini", "[System]\nWillUpdate=1\n"},
                                       }));
    QString error;
    const QString folder = PackageArchive::extract(archive, m_upgrade, &error);
    QVERIFY2(!folder.isEmpty(), qPrintable(error));
    QCOMPARE(folder, QDir(m_upgrade).canonicalPath() + QStringLiteral("/v6"));
    QCOMPARE(fileTree(folder), QStringList({"AnimData", "AnimData/7", "AnimData/7/XA0", "AnimData/7/XA0/7.txtbin",
                                            "Change.ini", "Config.ini", "bin", "bin/XA0_6300.bin"}));
    QCOMPARE(readFile(folder + QStringLiteral("/AnimData/7/XA0/7.txtbin")), QByteArray("animation"));
    // Nothing beside the package folder: no lock, no unpacking folder.
    QCOMPARE(QDir(m_upgrade).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"v6"});
}

void TestUpgradePackage::hostilePackageIsRefused_data()
{
    QTest::addColumn<QList<Member>>("members");
    QTest::addColumn<QString>("named"); // the member the message names
    QTest::addColumn<QString>("reason");

    const Member good{"bin/XA0.bin", "firmware"};
    QTest::newRow("parent") << QList<Member>{good, {"../x", "evil"}} << "../x"
                            << "\"..\"";
    QTest::newRow("parent deeper") << QList<Member>{good, {"a/../../x", "evil"}} << "a/../../x"
                                   << "\"..\"";
    QTest::newRow("parent, backslashes") << QList<Member>{good, {"a\\..\\..\\x", "evil"}} << "a\\..\\..\\x"
                                         << "\"..\"";
    QTest::newRow("parent at the end") << QList<Member>{good, {"a/..", "evil"}} << "a/.."
                                       << "\"..\"";
    QTest::newRow("absolute") << QList<Member>{good, {"/etc/x", "evil"}} << "/etc/x"
                              << "absolute";
    QTest::newRow("absolute, backslash") << QList<Member>{good, {"\\x", "evil"}} << "\\x"
                                         << "absolute";
    QTest::newRow("drive letter") << QList<Member>{good, {"C:\\x", "evil"}} << "C:\\x"
                                  << "drive letter";
    QTest::newRow("drive-relative") << QList<Member>{good, {"C:x", "evil"}} << "C:x"
                                    << "drive letter";
    QTest::newRow("control character") << QList<Member>{good, {"bin/a\nb", "evil"}} << "bin/a\\x0ab"
                                       << "control character";
    QTest::newRow("symbolic link") << QList<Member>{good, {"bin/link", "/etc/passwd", Member::SymLink}} << "bin/link"
                                   << "symbolic link";
    QTest::newRow("link then through it")
        << QList<Member>{{"AnimData", "/tmp", Member::SymLink}, {"AnimData/x", "evil"}} << "AnimData"
        << "symbolic link";
    QTest::newRow("same name twice") << QList<Member>{{"bin/XA0.bin", "a"}, {"BIN/xa0.BIN", "b"}} << "BIN/xa0.BIN"
                                     << "twice";
}

void TestUpgradePackage::hostilePackageIsRefused()
{
    QFETCH(QList<Member>, members);
    QFETCH(QString, named);
    QFETCH(QString, reason);

    const QString archive = m_archives + QStringLiteral("/evil.cross");
    QVERIFY(ZipBuilder::write(archive, members));
    const QStringList before = fileTree(QFileInfo(m_home).absolutePath());
    const bool etcBefore = QFileInfo::exists(QStringLiteral("/etc/x"));

    QString error;
    QCOMPARE(PackageArchive::extract(archive, m_upgrade, &error), QString());
    QVERIFY2(error.contains(QStringLiteral("\"%1\"").arg(named)), qPrintable(error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("evil.cross")), qPrintable(error));
    // Nothing written anywhere: not in the package's place, not beside it, not outside.
    QCOMPARE(fileTree(QFileInfo(m_home).absolutePath()), before);
    QCOMPARE(QFileInfo::exists(QStringLiteral("/etc/x")), etcBefore);
}

void TestUpgradePackage::failingHalfWayLeavesTheEarlierCopy()
{
    const QString archive = m_archives + QStringLiteral("/pkg.cross");
    QVERIFY(ZipBuilder::write(archive, {{"Config.ini", "old"}}));
    QString error;
    QVERIFY2(!PackageArchive::extract(archive, m_upgrade, &error).isEmpty(), qPrintable(error));

    // The second member's bytes no longer match their checksum: found only while unpacking.
    const QByteArray payload(300, 'p');
    QVERIFY(ZipBuilder::write(archive, {{"bin/XA0.bin", "first"}, {"bin/XB0.bin", payload, Member::File, true}}));
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf(payload);
    QVERIFY(at > 0);
    bytes[at + 100] = 'X';
    file.seek(0);
    file.write(bytes);
    file.close();

    QCOMPARE(PackageArchive::extract(archive, m_upgrade, &error), QString());
    QVERIFY2(error.contains(QStringLiteral("\"bin/XB0.bin\"")), qPrintable(error));
    QCOMPARE(fileTree(m_upgrade), QStringList({"pkg", "pkg/Config.ini"}));
    QCOMPARE(readFile(m_upgrade + QStringLiteral("/pkg/Config.ini")), QByteArray("old"));

    // A good one then replaces the earlier copy whole.
    QVERIFY(ZipBuilder::write(archive, {{"bin/XA0.bin", "new"}}));
    QVERIFY2(!PackageArchive::extract(archive, m_upgrade, &error).isEmpty(), qPrintable(error));
    QCOMPARE(fileTree(m_upgrade), QStringList({"pkg", "pkg/bin", "pkg/bin/XA0.bin"}));
}

void TestUpgradePackage::limitsBoundMembersAndBytes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("1 GB bomb") << "bomb"
                               << "beyond";
    QTest::newRow("bytes in all") << "bytes"
                                  << "beyond 1000 bytes";
    QTest::newRow("members") << "members"
                             << "more than 3 members";
}

void TestUpgradePackage::limitsBoundMembersAndBytes()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString archive = m_archives + QStringLiteral("/big.cross");
    PackageArchive::Limits limits;
    if (kind == QLatin1String("bomb")) {
        QVERIFY(ZipBuilder::writeBomb(archive, "AnimData/7/XA0/7.txtbin", 1024ULL * 1024 * 1024));
        QVERIFY(QFileInfo(archive).size() < 8 * 1024 * 1024);
    } else if (kind == QLatin1String("bytes")) {
        limits.totalBytes = 1000;
        QVERIFY(ZipBuilder::write(archive, {{"a", QByteArray(600, 'a')}, {"b", QByteArray(600, 'b')}}));
    } else {
        limits.members = 3;
        QVERIFY(ZipBuilder::write(archive, {{"a", "a"}, {"b", "b"}, {"c", "c"}, {"d", "d"}}));
    }
    QString error;
    QCOMPARE(PackageArchive::extract(archive, m_upgrade, &error, limits), QString());
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(fileTree(m_upgrade), QStringList());
}

void TestUpgradePackage::archiveNameMustNameAFolder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << "v6.3.cross"
                           << "v6.3";
    QTest::newRow("dots only") << "...cross"
                               << "";
    QTest::newRow("nothing before") << ".cross"
                                    << "";
    QTest::newRow("colon") << "a:b.cross"
                           << "";
}

void TestUpgradePackage::archiveNameMustNameAFolder()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QString error;
    QCOMPARE(PackageArchive::packageName(m_archives + QLatin1Char('/') + file, &error), name);
    QCOMPARE(error.isEmpty(), !name.isEmpty());
}

void TestUpgradePackage::contentsAreFoundWhateverTheirCase()
{
    const QString folder = m_upgrade + QStringLiteral("/pkg");
    writeFile(folder + QStringLiteral("/BIN/XB0_1.bin"), "b");
    writeFile(folder + QStringLiteral("/BIN/XA0_2.bin"), "a2");
    writeFile(folder + QStringLiteral("/BIN/XA0_1.BIN"), "a1");
    writeFile(folder + QStringLiteral("/config.INI"), "");
    writeFile(folder + QStringLiteral("/change.ini"), "[system]\nwillupdate=1\n");
    for (const char* name : {"12", "7", "x7", "007", "201", "0"})
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/animdata/") + QLatin1String(name)));
    writeFile(folder + QStringLiteral("/animdata/9"), "a file, not a folder");

    const UpgradePackage package(folder);
    QCOMPARE(package.name(), QStringLiteral("pkg"));
    QCOMPARE(QFileInfo(package.firmwarePath(QStringLiteral("XA010-0006"))).fileName(), QStringLiteral("XA0_1.BIN"));
    QCOMPARE(QFileInfo(package.firmwarePath(QStringLiteral("XB012-0001"))).fileName(), QStringLiteral("XB0_1.bin"));
    QCOMPARE(package.firmwarePath(QStringLiteral("XC110-0001")), QString());
    QVERIFY(package.hasConfig());
    QVERIFY(package.willUpdate());
    QCOMPARE(package.animationNumbers(), QList<int>({7, 12}));
    QVERIFY(!UpgradePackage(m_upgrade + QStringLiteral("/none")).hasConfig());
    QVERIFY(!UpgradePackage(m_upgrade + QStringLiteral("/none")).willUpdate());
}

void TestUpgradePackage::animationTakesItsSettingsOrDefaults()
{
    const QString folder = m_upgrade + QStringLiteral("/pkg");
    const QString seven = folder + QStringLiteral("/AnimData/7/XA0");
    writeFile(seven + QStringLiteral("/7.txtbin"), "data");
    writeFile(seven + QStringLiteral("/Config.ini"),
              "[setting]\nStaticFrame=5\nMirrorID=200\n[Country]\nENGLISH=Snow\nFRANCAIS=Neige\n");
    writeFile(seven + QStringLiteral("/flash/7.swf"), "moving");
    writeFile(seven + QStringLiteral("/flash/Static/7.swf"), "still");
    writeFile(seven + QStringLiteral("/flash/7.gif"), "gif");
    writeFile(folder + QStringLiteral("/AnimData/8/XA0/8.txtbin"), "data");

    const UpgradePackage package(folder);
    UpgradePackage::Animation animation;
    QVERIFY(package.animation(7, QStringLiteral("XA010-0006"), &animation));
    QCOMPARE(animation.dataPath, seven + QStringLiteral("/7.txtbin"));
    QCOMPARE(animation.staticFrame, 5);
    QCOMPARE(animation.mirrorId, 200);
    QCOMPARE(animation.names, QStringList({"Snow", "Neige", "Animation 126", "Animation 126"}));
    QCOMPARE(animation.player, seven + QStringLiteral("/flash/7.swf"));
    QCOMPARE(animation.staticPlayer, seven + QStringLiteral("/flash/Static/7.swf"));
    QCOMPARE(animation.gif, seven + QStringLiteral("/flash/7.gif"));
    QCOMPARE(animation.staticGif, QString());

    QVERIFY(package.animation(8, QStringLiteral("XA010-0006"), &animation));
    QCOMPARE(animation.staticFrame, 3);
    QCOMPARE(animation.mirrorId, 126);
    QCOMPARE(animation.player, QString());
    // No data for the family: nothing to send.
    QVERIFY(!package.animation(7, QStringLiteral("XB010-0006"), &animation));
}

QTEST_GUILESS_MAIN(TestUpgradePackage)
#include "TestUpgradePackage.moc"
