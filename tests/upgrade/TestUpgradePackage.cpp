/*
 * Tests the package layer of the upgrade: PackageArchive::extract unpacks a .cross zip into a
 * folder under UpGrade named after the archive, PackageCheck::open unpacks and then judges the
 * contents as a whole, and UpgradePackage reads firmware, options and animations from an unpacked
 * folder. Each test builds its archives with ZipBuilder in a folder beside the home, so every
 * unpacked file is expected only under UpGrade. Refused archives are checked against a listing or
 * snapshot taken before the call: a refusal must leave every file as it was, including an earlier
 * copy of the same package. The last two tests write package folders directly and exercise
 * UpgradePackage alone.
 */
#include "PackageArchive.h"
#include "PackageCheck.h"
#include "TransferFile.h"
#include "UpgradePackage.h"
#include "support/FileTree.h"
#include "support/PackageMaker.h"
#include "support/TestFiles.h"
#include "support/ZipBuilder.h"

#include <QTemporaryDir>
#include <QtTest>

using ZipBuilder::Member;

class TestUpgradePackage : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Each of these lies under a fresh random folder per test function, so no test sees another's
    // unpacked packages.
    QString m_home;
    QString m_upgrade;
    // Archives are written here, outside the home, so a listing of the run folder shows both the
    // archives and anything a bad member might drop beside the home.
    QString m_archives;

private Q_SLOTS:
    void init();
    void wellFormedPackageIsUnpacked();
    void packageInAFolderWithAccentsIsUnpacked();
    void hostilePackageIsRefused_data();
    void hostilePackageIsRefused();
    void failingHalfWayLeavesTheEarlierCopy();
    void packageIsJudgedWhole_data();
    void packageIsJudgedWhole();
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
    // init runs before every test function and every data row; a random number as folder name
    // keeps rows apart within the one QTemporaryDir.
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
    // Members mix backslash and slash separators, a "./" prefix and an explicit directory entry;
    // the expected tree shows backslashes becoming folders and "./" dropped, so all of these
    // spellings land in the same layout.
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
    // Compared with the canonical path because extract returns a resolved path, which differs from
    // m_upgrade when the temporary directory is reached through a link.
    QCOMPARE(folder, QDir(m_upgrade).canonicalPath() + QStringLiteral("/v6"));
    QCOMPARE(fileTree(folder), QStringList({"AnimData", "AnimData/7", "AnimData/7/XA0", "AnimData/7/XA0/7.txtbin",
                                            "Change.ini", "Config.ini", "bin", "bin/XA0_6300.bin"}));
    QCOMPARE(readFile(folder + QStringLiteral("/AnimData/7/XA0/7.txtbin")), QByteArray("animation"));
    // Nothing beside the package folder: no lock, no unpacking folder.
    QCOMPARE(QDir(m_upgrade).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"v6"});
}

// Windows' code page would lose the ü of the folder's name.
void TestUpgradePackage::packageInAFolderWithAccentsIsUnpacked()
{
    // Both the archive's path and the target folder hold a non-ASCII character; the archive is
    // written elsewhere and then moved in, so only extract has to cope with the accented path.
    const QString pharmacy = m_archives + QStringLiteral("/Pharmacie Müller");
    QVERIFY(QDir().mkpath(pharmacy + QStringLiteral("/UpGrade")));
    const QString built = m_archives + QStringLiteral("/v7.cross");
    QVERIFY(ZipBuilder::write(built, {{"bin\\XA0_7000.bin", "firmware"}}));
    const QString archive = pharmacy + QStringLiteral("/v7.cross");
    QVERIFY(QFile::rename(built, archive));

    QString error;
    const QString folder = PackageArchive::extract(archive, pharmacy + QStringLiteral("/UpGrade"), &error);
    QVERIFY2(!folder.isEmpty(), qPrintable(error));
    QCOMPARE(readFile(folder + QStringLiteral("/bin/XA0_7000.bin")), QByteArray("firmware"));
}

void TestUpgradePackage::hostilePackageIsRefused_data()
{
    QTest::addColumn<QList<Member>>("members");
    // Its value is the member name as the message quotes it, with control characters escaped.
    QTest::addColumn<QString>("named"); // the member the message names
    QTest::addColumn<QString>("reason");

    // Every row but the last two puts a well-formed member first, so the refusal comes from the
    // bad member rather than from an empty package.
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
    // A newline in the name is expected to be quoted as "\x0a", so the message stays on one line.
    QTest::newRow("control character") << QList<Member>{good, {"bin/a\nb", "evil"}} << "bin/a\\x0ab"
                                       << "control character";
    QTest::newRow("symbolic link") << QList<Member>{good, {"bin/link", "/etc/passwd", Member::SymLink}} << "bin/link"
                                   << "symbolic link";
    // The link and a member through it: the refusal names the link itself, so nothing is written
    // through it.
    QTest::newRow("link then through it")
        << QList<Member>{{"AnimData", "/tmp", Member::SymLink}, {"AnimData/x", "evil"}} << "AnimData"
        << "symbolic link";
    // The two names differ only in case; the second one is the one reported, as it would overwrite
    // the first on a case-insensitive file system.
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
    // Taken from the run folder, the parent of home, so files written beside the home or among the
    // archives also change the listing.
    const QStringList before = fileTree(QFileInfo(m_home).absolutePath());
    // Recorded first so the check holds on a machine where /etc/x already exists.
    const bool etcBefore = QFileInfo::exists(QStringLiteral("/etc/x"));

    // The archive alone, and the archive with its contents judged as crossctl and the window open it.
    for (const bool judged : {false, true}) {
        QString error;
        PackageCheck::Judgement judgement;
        // The same archive goes through both entry points; a refused package must give an empty
        // folder from either one.
        const QString folder = judged ? PackageCheck::open(archive, m_upgrade, &judgement)
                                      : PackageArchive::extract(archive, m_upgrade, &error);
        if (judged) {
            QCOMPARE(judgement.verdict, PackageCheck::Verdict::Refused);
            error = judgement.message;
        }
        QCOMPARE(folder, QString());
        QVERIFY2(error.contains(QStringLiteral("\"%1\"").arg(named)), qPrintable(error));
        QVERIFY2(error.contains(reason), qPrintable(error));
        QVERIFY2(error.contains(QStringLiteral("evil.cross")), qPrintable(error));
        // Nothing written anywhere: not in the package's place, not beside it, not outside.
        QCOMPARE(fileTree(QFileInfo(m_home).absolutePath()), before);
        QCOMPARE(QFileInfo::exists(QStringLiteral("/etc/x")), etcBefore);
    }
}

void TestUpgradePackage::failingHalfWayLeavesTheEarlierCopy()
{
    const QString archive = m_archives + QStringLiteral("/pkg.cross");
    // A first good extraction leaves pkg/Config.ini with "old", the copy that the failing run must
    // not disturb.
    QVERIFY(ZipBuilder::write(archive, {{"Config.ini", "old"}}));
    QString error;
    QVERIFY2(!PackageArchive::extract(archive, m_upgrade, &error).isEmpty(), qPrintable(error));

    // The second member's bytes no longer match their checksum: found only while unpacking.
    const QByteArray payload(300, 'p');
    // The second member is stored uncompressed, so its 300 'p' bytes lie in the archive as they
    // are and can be found and changed.
    QVERIFY(ZipBuilder::write(archive, {{"bin/XA0.bin", "first"}, {"bin/XB0.bin", payload, Member::File, true}}));
    QFile file(archive);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    const qsizetype at = bytes.indexOf(payload);
    QVERIFY(at > 0);
    // One byte 100 bytes into the stored data changes, so the member still opens and lists fine
    // and only fails when its data is read and checked against its checksum.
    bytes[at + 100] = 'X';
    file.seek(0);
    file.write(bytes);
    file.close();

    QCOMPARE(PackageArchive::extract(archive, m_upgrade, &error), QString());
    QVERIFY2(error.contains(QStringLiteral("\"bin/XB0.bin\"")), qPrintable(error));
    // The earlier copy remains whole and nothing from the failed run is left, so extraction must
    // not replace pkg until every member has been read.
    QCOMPARE(fileTree(m_upgrade), QStringList({"pkg", "pkg/Config.ini"}));
    QCOMPARE(readFile(m_upgrade + QStringLiteral("/pkg/Config.ini")), QByteArray("old"));

    // A good one then replaces the earlier copy whole.
    QVERIFY(ZipBuilder::write(archive, {{"bin/XA0.bin", "new"}}));
    QVERIFY2(!PackageArchive::extract(archive, m_upgrade, &error).isEmpty(), qPrintable(error));
    // The old Config.ini is gone: a successful run replaces the folder rather than merging into
    // it.
    QCOMPARE(fileTree(m_upgrade), QStringList({"pkg", "pkg/bin", "pkg/bin/XA0.bin"}));
}

void TestUpgradePackage::packageIsJudgedWhole_data()
{
    QTest::addColumn<QList<Member>>("members");
    QTest::addColumn<PackageCheck::Verdict>("verdict");
    QTest::addColumn<QString>("why"); // in the message, after the archive's name

    using PackageMaker::with;
    using PackageMaker::without;
    using V = PackageCheck::Verdict;
    // A full package; most rows below vary one member of it with with() or without().
    const QList<Member> whole = PackageMaker::members("19082600", 2040, 100);
    // One byte more than TransferFile::kLargest, the bound used for both firmware and animation
    // data.
    const QByteArray beyond(TransferFile::kLargest + 1, '\0');
    // Written with backslashes, while the expected messages use slashes, so the messages show
    // names after separator conversion.
    const QByteArray twelve = "AnimData\\12\\XA0\\12.txtbin";

    // An empty why on accepted rows: the message must then be empty.
    QTest::newRow("whole package") << whole << V::Accepted << "";
    QTest::newRow("firmware alone") << QList<Member>{{"bin/XA0_new.bin", "firmware"}} << V::Accepted << "";
    QTest::newRow("options alone") << QList<Member>{{"Config.ini", "[System]\nMaxBright=80\n"}} << V::Accepted << "";
    QTest::newRow("animation data alone") << QList<Member>{{"AnimData/7/XA0/7.txtbin", "data"}} << V::Accepted << "";

    QTest::newRow("animation data of 0 bytes")
        << with(whole, twelve, {}) << V::Refused << "AnimData/12/XA0/12.txtbin is empty";
    QTest::newRow("firmware of 0 bytes") << with(whole, "bin\\XA0_new.bin", {}) << V::Refused
                                         << "bin/XA0_new.bin is empty";
    // Judged whole: a firmware for no sign on the line is refused all the same.
    QTest::newRow("another family's firmware of 0 bytes")
        << with(whole, "bin/XB0_new.bin", {}) << V::Refused << "bin/XB0_new.bin is empty";
    QTest::newRow("options of 0 bytes") << with(whole, "Config.ini", {}) << V::Refused << "Config.ini is empty";
    QTest::newRow("animation names of 0 bytes")
        << with(whole, "AnimData\\7\\XA0\\Config.ini", {}) << V::Refused << "AnimData/7/XA0/Config.ini is empty";
    QTest::newRow("player of 0 bytes") << with(whole, "AnimData\\12\\XA0\\flash\\Static\\12.swf", {}) << V::Refused
                                       << "AnimData/12/XA0/flash/Static/12.swf is empty";
    QTest::newRow("firmware beyond what a sign takes")
        << with(whole, "bin\\XA0_new.bin", beyond) << V::Refused
        << QStringLiteral("bin/XA0_new.bin is larger than %1 bytes").arg(TransferFile::kLargest);
    QTest::newRow("animation data beyond what a sign takes")
        << with(whole, twelve, beyond) << V::Refused
        << QStringLiteral("AnimData/12/XA0/12.txtbin is larger than %1 bytes").arg(TransferFile::kLargest);
    QTest::newRow("options beyond their limit")
        << with(whole, "Config.ini", QByteArray(PackageCheck::kLargestSettings + 1, ';')) << V::Refused
        << QStringLiteral("Config.ini is larger than %1 bytes").arg(PackageCheck::kLargestSettings);
    // Without the data file, the other files of animation 12 remain, and the folder is refused for
    // lacking its data.
    QTest::newRow("animation folder without its data")
        << without(whole, twelve) << V::Refused << "AnimData/12/XA0 holds no 12.txtbin";
    // A directory entry under the data file's name counts as no data.
    QTest::newRow("animation data is a folder")
        << without(whole, twelve) + QList<Member>{{"AnimData/12/XA0/12.txtbin", {}, Member::Directory}} << V::Refused
        << "AnimData/12/XA0 holds no 12.txtbin";

    // All three rows give the same message; a nested zip is not opened and an empty archive holds
    // nothing.
    const QString empty = PackageCheck::emptyMessage();
    QTest::newRow("empty zip") << QList<Member>{} << V::Empty << empty;
    QTest::newRow("zip in zip") << QList<Member>{{"v6300.zip", ZipBuilder::bytes(whole)}} << V::Empty << empty;
    // Folders, a text file in bin and Change.ini alone count as no firmware, options or
    // animations.
    QTest::newRow("folders and notes only") << QList<Member>{{"bin/", {}, Member::Directory},
                                                             {"bin/readme.txt", "firmware to come"},
                                                             {"AnimData/7/", {}, Member::Directory},
                                                             {"Change.ini", "[System]\nWillUpdate=1\n"}}
                                            << V::Empty << empty;
}

void TestUpgradePackage::packageIsJudgedWhole()
{
    QFETCH(QList<Member>, members);
    QFETCH(PackageCheck::Verdict, verdict);
    QFETCH(QString, why);

    // An earlier copy of the package, which only an accepted one replaces.
    const QString archive = m_archives + QStringLiteral("/pkg.cross");
    // An accepted earlier copy of pkg, so every refused row can check that it survives.
    QVERIFY(ZipBuilder::write(archive, {{"Config.ini", "[System]\nMaxBright=20\n"}}));
    PackageCheck::Judgement judgement;
    QVERIFY2(!PackageCheck::open(archive, m_upgrade, &judgement).isEmpty(), qPrintable(judgement.message));
    const QStringList before = fileSnapshot(m_home);

    QVERIFY(ZipBuilder::write(archive, members));
    const QString folder = PackageCheck::open(archive, m_upgrade, &judgement);
    QCOMPARE(judgement.verdict, verdict);
    // Only an accepted package yields a folder; a refused or empty one yields an empty string.
    QCOMPARE(folder.isEmpty(), verdict != PackageCheck::Verdict::Accepted);
    if (verdict == PackageCheck::Verdict::Accepted) {
        QCOMPARE(judgement.message, QString());
        // In its place, and nothing beside it.
        QCOMPARE(QDir(m_upgrade).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"pkg"});
        // judge on the unpacked folder agrees with the verdict open gave.
        QVERIFY(PackageCheck::judge(UpgradePackage(folder)));
        return;
    }
    // The message names the archive, then a colon and the reason, with the reason last.
    QVERIFY2(judgement.message.endsWith(QStringLiteral("pkg.cross: ") + why), qPrintable(judgement.message));
    // fileSnapshot rather than fileTree, so a changed file content under the home also fails the
    // row.
    QCOMPARE(fileSnapshot(m_home), before);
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
        // One GiB of zeros deflated at the fastest level; the default limits must refuse it, with
        // a message holding "beyond".
        QVERIFY(ZipBuilder::writeBomb(archive, "AnimData/7/XA0/7.txtbin", 1024ULL * 1024 * 1024));
        // Confirms the archive itself is small, so the refusal comes from the declared or unpacked
        // size and not from the archive's size.
        QVERIFY(QFileInfo(archive).size() < 8 * 1024 * 1024);
    } else if (kind == QLatin1String("bytes")) {
        // Each 600-byte member fits, but together they give 1200 bytes, beyond the total of 1000.
        limits.totalBytes = 1000;
        QVERIFY(ZipBuilder::write(archive, {{"a", QByteArray(600, 'a')}, {"b", QByteArray(600, 'b')}}));
    } else {
        limits.members = 3;
        // Four members against a limit of 3.
        QVERIFY(ZipBuilder::write(archive, {{"a", "a"}, {"b", "b"}, {"c", "c"}, {"d", "d"}}));
    }
    QString error;
    QCOMPARE(PackageArchive::extract(archive, m_upgrade, &error, limits), QString());
    QVERIFY2(error.contains(reason), qPrintable(error));
    // A refusal from a limit leaves nothing at all under UpGrade, not even a partial package
    // folder.
    QCOMPARE(fileTree(m_upgrade), QStringList());
}

void TestUpgradePackage::archiveNameMustNameAFolder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    // The name is the file name without ".cross": "v6.3.cross" gives "v6.3", "...cross" would give
    // ".." and ".cross" nothing, and a colon cannot stand in a folder name, so these three give an
    // empty name.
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
    // An error is set exactly when the name is empty.
    QCOMPARE(error.isEmpty(), !name.isEmpty());
}

void TestUpgradePackage::contentsAreFoundWhateverTheirCase()
{
    const QString folder = m_upgrade + QStringLiteral("/pkg");
    // Names in other cases than the usual ones, to check that every lookup below ignores case.
    writeFile(folder + QStringLiteral("/BIN/XB0_1.bin"), "b");
    writeFile(folder + QStringLiteral("/BIN/XA0_2.bin"), "a2");
    writeFile(folder + QStringLiteral("/BIN/XA0_1.BIN"), "a1");
    writeFile(folder + QStringLiteral("/config.INI"), "");
    writeFile(folder + QStringLiteral("/change.ini"), "[system]\nwillupdate=1\n");
    // Of these folders only 7 and 12 are expected as animation numbers; "x7", "007", "201" and "0"
    // are left out, as is the plain file 9.
    for (const char* name : {"12", "7", "x7", "007", "201", "0"})
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/animdata/") + QLatin1String(name)));
    writeFile(folder + QStringLiteral("/animdata/9"), "a file, not a folder");

    const UpgradePackage package(folder);
    QCOMPARE(package.name(), QStringLiteral("pkg"));
    // The firmware is chosen by the serial's first three characters, ignoring case; of the two XA0
    // files the test expects XA0_1.BIN.
    QCOMPARE(QFileInfo(package.firmwarePath(QStringLiteral("XA010-0006"))).fileName(), QStringLiteral("XA0_1.BIN"));
    QCOMPARE(QFileInfo(package.firmwarePath(QStringLiteral("XB012-0001"))).fileName(), QStringLiteral("XB0_1.bin"));
    QCOMPARE(package.firmwarePath(QStringLiteral("XC110-0001")), QString());
    // An empty config.INI still counts as options, and change.ini's lower-case section and key are
    // read.
    QVERIFY(package.hasConfig());
    QVERIFY(package.willUpdate());
    // Numbers come back in numeric order, 7 before 12.
    QCOMPARE(package.animationNumbers(), QList<int>({7, 12}));
    // A folder that does not exist has neither options nor an update flag, and constructing it
    // does not fail.
    QVERIFY(!UpgradePackage(m_upgrade + QStringLiteral("/none")).hasConfig());
    QVERIFY(!UpgradePackage(m_upgrade + QStringLiteral("/none")).willUpdate());
}

void TestUpgradePackage::animationTakesItsSettingsOrDefaults()
{
    const QString folder = m_upgrade + QStringLiteral("/pkg");
    const QString seven = folder + QStringLiteral("/AnimData/7/XA0");
    writeFile(seven + QStringLiteral("/7.txtbin"), "data");
    // MirrorID and two of the four languages set; ITALIANO and NEDERLANDS are missing.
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
    // Names follow the order ENGLISH, FRANCAIS, ITALIANO, NEDERLANDS; languages missing from
    // [Country] take a default name.
    QCOMPARE(animation.names, QStringList({"Snow", "Neige", "Animation 126", "Animation 126"}));
    QCOMPARE(animation.player, seven + QStringLiteral("/flash/7.swf"));
    QCOMPARE(animation.staticPlayer, seven + QStringLiteral("/flash/Static/7.swf"));
    QCOMPARE(animation.gif, seven + QStringLiteral("/flash/7.gif"));
    // No flash/Static/7.gif exists, so the still image path is empty rather than falling back to
    // the moving one.
    QCOMPARE(animation.staticGif, QString());

    // Animation 8 has no Config.ini and no flash folder: staticFrame and mirrorId fall back to 3
    // and 126, and the player is empty. The same call for a serial whose family has no data
    // returns false.
    QVERIFY(package.animation(8, QStringLiteral("XA010-0006"), &animation));
    QCOMPARE(animation.staticFrame, 3);
    QCOMPARE(animation.mirrorId, 126);
    QCOMPARE(animation.player, QString());
    // No data for the family: nothing to send.
    QVERIFY(!package.animation(7, QStringLiteral("XB010-0006"), &animation));
}

QTEST_GUILESS_MAIN(TestUpgradePackage)
#include "TestUpgradePackage.moc"
