// The "LOAD" run against the virtual sign's firmware side on a memory link:
// what reaches the sign, in which order, what is installed on the PC, the
// skip rules, failures, cancelling, the progress and the waits.

#include "IniFile.h"
#include "PackageCheck.h"
#include "UpgradeRun.h"
#include "support/FileTree.h"
#include "support/SimulatedSign.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString kSerial = QStringLiteral("XA010-0006");
const QString kOther = QStringLiteral("XA010-0007");

// Builds a firmware image of size bytes from a repeating pattern and writes the four version bytes
// at offsets 4 to 7. With the default 2040 bytes, the expected steps show it sent as two E2 blocks
// of 1020 bytes.
QByteArray firmware(const char* versionHex, int size = 2040)
{
    QByteArray data;
    for (int i = 0; i < size; ++i)
        data.append(char((i * 7 + 0x7D) & 0xFF)); // stuffed bytes among them
    // The version bytes overwrite part of the pattern, so two calls with the same version and size
    // give equal bytes. The test relies on this when it compares what the sign stored with a fresh
    // firmware("19082600").
    data.replace(4, 4, QByteArray::fromHex(versionHex));
    return data;
}

// Animation bytes depend on the seed, so animations 7 and 12 can be told apart on the sign. The
// expected steps send 1000 bytes as blocks of 980 and 20, and 980 bytes as a single block.
QByteArray animationData(int size, char seed)
{
    QByteArray data;
    for (int i = 0; i < size; ++i)
        data.append(char(seed + i * 13));
    return data;
}

// A home with the four language files and a package folder below it.
struct Fixture
{
    // home and package are built from dir in the order the members are declared, so dir has to
    // stay declared first; the whole tree goes away with the fixture.
    QTemporaryDir dir;
    QString home = dir.path();
    QString package = dir.filePath(QStringLiteral("UpGrade/pkg"));

    // Each language file starts with entry 0 only, so the run's new entries can be checked while
    // entry 0 shows that existing names are kept.
    Fixture()
    {
        for (const char* language : {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"})
            writeFile(home + QStringLiteral("/language/%1.ini").arg(QLatin1String(language)),
                      "[Translations]\nfiletypeForm.ComboBox2Items.0=Rotating cross\n");
    }
    void addFirmware(const QByteArray& bytes) { writeFile(package + QStringLiteral("/bin/XA0_new.bin"), bytes); }
    void addConfig() { writeFile(package + QStringLiteral("/Config.ini"), "[System]\nSummerTime=1\nMaxBright=80\n"); }
    // Names are given in English and French only. The whole-package test expects "Animation 126"
    // for Italian and Dutch, the languages without a name here. Without withPlayers, no flash
    // folder is written, so the package holds transfers and names alone.
    void addAnimation(int n, const QByteArray& data, bool withPlayers = true)
    {
        const QString folder = package + QStringLiteral("/AnimData/%1/XA0").arg(n);
        writeFile(folder + QStringLiteral("/%1.txtbin").arg(n), data);
        writeFile(folder + QStringLiteral("/Config.ini"),
                  QStringLiteral("[setting]\nStaticFrame=4\n[Country]\nENGLISH=Snow %1\nFRANCAIS=Neige %1\n")
                      .arg(n)
                      .toUtf8());
        if (withPlayers) {
            writeFile(folder + QStringLiteral("/flash/%1.swf").arg(n), "moving " + QByteArray::number(n));
            writeFile(folder + QStringLiteral("/flash/Static/%1.swf").arg(n), "still " + QByteArray::number(n));
            writeFile(folder + QStringLiteral("/flash/%1.gif").arg(n), "gif " + QByteArray::number(n));
        }
    }
    // The usual package: firmware 6.3.00 190826 of 2040 bytes, options, animations 7 (1000 bytes) and 12.
    void addFullPackage()
    {
        addFirmware(firmware("19082600"));
        addConfig();
        addAnimation(7, animationData(1000, 1));
        addAnimation(12, animationData(980, 2));
    }
};

// answered follows whether version is non-empty, the same way the other tests mark a sign that did
// not answer.
UpgradeRow row(const QString& serial, const QString& version, const QString& upgrade, const QString& compatibility)
{
    return UpgradeRow{serial, version, upgrade, compatibility, !version.isEmpty()};
}

// Wraps one UpgradeRun and records what its callbacks report: every progress percent, the number
// of frames with command 0xE2, and each serial whose port was looked for.
struct Run
{
    UpgradeRun run;
    QList<int> progress;
    int e2Frames = 0;
    // The signs whose port was looked for, with the blocks already sent then.
    QList<QPair<QString, int>> looked;

    Run(SimulatedSign& sign, const Fixture& f)
        : run(sign.link(), f.home, UpgradePackage(f.package))
    {
        run.onProgress = [this](int percent) { progress << percent; };
        // The comparison adds 1 for each frame with command 0xE2 and 0 for any other frame.
        run.onFrame = [this](quint8 command, const QByteArray&) { e2Frames += command == 0xE2; };
        // sign is captured by reference, so the SimulatedSign must outlive the Run; the step count
        // taken here shows how far the sign had got when its port was looked for.
        run.beforeSign = [this, &sign](const QString& serial) { looked.append({serial, int(sign.steps().size())}); };
    }
};

} // namespace

class TestUpgradeRun : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wholePackageReachesTheSign();
    void skipRules_data();
    void skipRules();
    void refusedPackageReachesNothing_data();
    void refusedPackageReachesNothing();
    void failingBlockEndsTheRun_data();
    void failingBlockEndsTheRun();
    void cancelledFirmwareStillEnds();
    void restartWhenThePackageAsks();
};

// One older sign marked YES takes the full package: the frames, the sign's stored data, the waits
// and the files on the PC are all checked.
void TestUpgradeRun::wholePackageReachesTheSign()
{
    Fixture f;
    f.addFullPackage();
    SimulatedSign sign({kSerial});
    Run r(sign, f);
    // Time is read from the link's clock, the same clock the settling waits are measured against
    // below.
    const qint64 start = sign.memory.clock->now();

    const UpgradeRun::Result result = r.run.load({row(kSerial, "6.2.10 190123", "6.3.00 190826", "YES")});
    QCOMPARE(result.outcome, UpgradeRun::Outcome::Complete);
    QCOMPARE(result.signs, QList<UpgradeRun::SignOutcome>{UpgradeRun::SignOutcome::Upgraded});
    QVERIFY2(result.warnings.isEmpty(), qPrintable(result.warnings.join('\n')));
    // Firmware comes first (E1, two E2 blocks, E3), then the options as A8 and A9, then each
    // animation in E7 blocks of at most 980 bytes: animation 7 with 1000 bytes gives 0+980 and
    // 980+20, and animation 12 with 980 bytes gives one block.
    QCOMPARE(sign.steps(), QStringList({"E1", "E2 0+1020", "E2 1020+1020", "E3", "A8", "A9", "E7 7 0+980",
                                        "E7 7 980+20", "E7 12 0+980"}));
    QCOMPARE(sign.sign.firmware(kSerial), firmware("19082600"));
    QCOMPARE(sign.sign.animations(kSerial).value(7), animationData(1000, 1));
    QCOMPARE(sign.sign.animations(kSerial).value(12), animationData(980, 2));
    QCOMPARE(sign.sign.systemOptions(), QByteArray::fromHex("01500206"));
    // static_frame comes from StaticFrame=4 in the animation's settings, and total is the 1000
    // data bytes of animation 7.
    QCOMPARE(sign.records.at(6).details.value(QStringLiteral("static_frame")).toInt(), 4);
    QCOMPARE(sign.records.at(6).details.value(QStringLiteral("mirror_id")).toInt(), 126);
    QCOMPARE(sign.records.at(6).details.value(QStringLiteral("total")).toInt(), 1000);
    // The sign's settling waits: 5 s before the options, 5 s before the animations, 7 s after them.
    QVERIFY(sign.memory.clock->now() - start >= 17000);

    // Installed on the PC: the names in the four languages, the caption, the players and their twins.
    const QString key = QStringLiteral("filetypeForm.ComboBox2Items.6");
    // Re-reads a language file after the run, so each check sees what was written on disk.
    const auto name = [&](const char* language, const QString& k) {
        return IniFile(f.home + QStringLiteral("/language/%1.ini").arg(QLatin1String(language)))
            .readString(QStringLiteral("Translations"), k);
    };
    // Entry indices are the animation number minus one: animation 7 is entry 6 and animation 12 is
    // entry 11.
    QCOMPARE(name("ENGLISH", key), QStringLiteral("Snow 7"));
    QCOMPARE(name("FRANCAIS", key), QStringLiteral("Neige 7"));
    QCOMPARE(name("ITALIANO", key), QStringLiteral("Animation 126"));
    QCOMPARE(name("NEDERLANDS", QStringLiteral("filetypeForm.ComboBox2Items.11")), QStringLiteral("Animation 126"));
    QCOMPARE(name("ENGLISH", QStringLiteral("filetypeForm.ComboBox2Items.0")), QStringLiteral("Rotating cross"));
    QCOMPARE(IniFile(f.home + QStringLiteral("/vivizudu.ini")).readString("system", "Caption"),
             QStringLiteral("TARVO 6.3.00 190826"));
    QCOMPARE(readFile(f.home + QStringLiteral("/video/7.swf")), QByteArray("moving 7"));
    QCOMPARE(readFile(f.home + QStringLiteral("/video/Ani_Static/12.swf")), QByteArray("still 12"));
    QCOMPARE(readFile(f.home + QStringLiteral("/video/12.gif")), QByteArray("gif 12"));
    // The gif is installed only under video, while the still player goes to Ani_Static.
    QVERIFY(!QFileInfo::exists(f.home + QStringLiteral("/video/Ani_Static/12.gif")));

    // The bar moves with every block and never runs backwards.
    QCOMPARE(r.progress, QList<int>({25, 50, 66, 83, 100, 100, 100}));
}

// Each row gives the upgrade list, whether the package has options, the steps the sign must see,
// and the run's outcome.
void TestUpgradeRun::skipRules_data()
{
    QTest::addColumn<QList<UpgradeRow>>("rows");
    QTest::addColumn<bool>("config");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<UpgradeRun::Outcome>("outcome");

    using O = UpgradeRun::Outcome;
    const QStringList everything{"E1", "E2 0+1020", "E2 1020+1020", "E3", "A8", "A9", "E7 7 0+980", "E7 7 980+20"};
    const QStringList noFirmware{"A8", "A9", "E7 7 0+980", "E7 7 980+20"};
    // These two rows differ only in the options file. With it, the up-to-date sign gets options
    // and animation but no firmware; without it, firmware is sent and A8/A9 are not.
    QTest::newRow("recent sign, package with options: no firmware")
        << QList<UpgradeRow>{row(kSerial, "6.2.20 190415", "6.2.20 190415", "YES")} << true << noFirmware
        << O::Complete;
    QTest::newRow("recent sign, package without options: firmware")
        << QList<UpgradeRow>{row(kSerial, "6.2.20 190415", "6.2.20 190415", "YES")} << false
        << QStringList{"E1", "E2 0+1020", "E2 1020+1020", "E3", "E7 7 0+980", "E7 7 980+20"} << O::Complete;
    QTest::newRow("6.2.10 sign, package with options: firmware")
        << QList<UpgradeRow>{row(kSerial, "6.2.10 190123", "6.2.20 190415", "YES")} << true << everything
        << O::Complete;
    QTest::newRow("5.0.55 sign, 6.0.00 package: incompatible, nothing sent")
        << QList<UpgradeRow>{row(kSerial, "5.0.55 150620", "6.0.00 150704", "NO")} << true << QStringList()
        << O::Incompatible;
    // A sign newer than the package, and a sign that did not answer, both end as Latest with
    // nothing sent.
    QTest::newRow("sign newer than the package")
        << QList<UpgradeRow>{row(kSerial, "6.3.00 190826", "6.2.20 190415", "NO")} << true << QStringList()
        << O::Latest;
    QTest::newRow("sign did not answer") << QList<UpgradeRow>{row(kSerial, "", "6.3.00 190826", "")} << true
                                         << QStringList() << O::Latest;
    QTest::newRow("BC sign gets nothing")
        << QList<UpgradeRow>{row("BC010-0001", "1.1", "1.1", "")} << true << QStringList() << O::Incompatible;
    // The incompatible kOther row comes first and is passed over. The run still ends Complete,
    // with only kSerial's steps.
    QTest::newRow("one incompatible, one upgraded")
        << QList<UpgradeRow>{row(kOther, "5.0.55 150620", "6.0.00 150704", "NO"),
                             row(kSerial, "6.2.10 190123", "6.2.20 190415", "YES")}
        << true << everything << O::Complete;
}

void TestUpgradeRun::skipRules()
{
    QFETCH(QList<UpgradeRow>, rows);
    QFETCH(bool, config);
    QFETCH(QStringList, steps);
    QFETCH(UpgradeRun::Outcome, outcome);
    Fixture f;
    // The firmware bytes 19041500 stand for 6.2.20 190415, the upgrade version named in the rows.
    f.addFirmware(firmware("19041500"));
    if (config)
        f.addConfig();
    f.addAnimation(7, animationData(1000, 1), false);
    // All three serials exist on the link, so empty steps show that the run chose not to send, not
    // that a sign was missing.
    SimulatedSign sign({kSerial, kOther, QStringLiteral("BC010-0001")});
    Run r(sign, f);
    const UpgradeRun::Result result = r.run.load(rows);
    QCOMPARE(result.outcome, outcome);
    QCOMPARE(sign.steps(), steps);
    // A sign's port is looked for before its first block, and only for a sign that takes the package.
    if (steps.isEmpty())
        QVERIFY(r.looked.isEmpty());
    else
        QCOMPARE(r.looked, (QList<QPair<QString, int>>{{kSerial, 0}}));
    // last() needs at least one report: even a run that sends nothing must report 100, and the
    // loop checks that the bar never drops.
    QCOMPARE(r.progress.last(), 100);
    for (int i = 1; i < r.progress.size(); ++i)
        QVERIFY(r.progress.at(i) >= r.progress.at(i - 1));
}

// Each row names a package file, how to spoil it, and the reason the error must end with.
void TestUpgradeRun::refusedPackageReachesNothing_data()
{
    QTest::addColumn<QString>("file"); // in the package
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("why");

    QTest::newRow("last animation's data of 0 bytes") << "AnimData/12/XA0/12.txtbin"
                                                      << "empty"
                                                      << "AnimData/12/XA0/12.txtbin is empty";
    QTest::newRow("firmware of 0 bytes") << "bin/XA0_new.bin"
                                         << "empty"
                                         << "bin/XA0_new.bin is empty";
    QTest::newRow("options of 0 bytes") << "Config.ini"
                                        << "empty"
                                        << "Config.ini is empty";
    QTest::newRow("player of 0 bytes") << "AnimData/12/XA0/flash/12.gif"
                                       << "empty"
                                       << "AnimData/12/XA0/flash/12.gif is empty";
    QTest::newRow("animation without its data") << "AnimData/12/XA0/12.txtbin"
                                                << "remove"
                                                << "AnimData/12/XA0 holds no 12.txtbin";
    // The whole package folder is emptied and recreated, so there is nothing to send at all.
    QTest::newRow("nothing to send") << ""
                                     << "clear" << PackageCheck::emptyMessage();
}

// Whatever part of the package is wrong, the sign hears nothing and the PC
// keeps its names, caption and players as they were.
void TestUpgradeRun::refusedPackageReachesNothing()
{
    QFETCH(QString, file);
    QFETCH(QString, change);
    QFETCH(QString, why);
    Fixture f;
    f.addFullPackage();
    // A caption and a gif for animation 12 are planted first, because a full run would replace
    // both; the snapshot then proves they were left alone.
    writeFile(f.home + QStringLiteral("/vivizudu.ini"), "[system]\nCaption=TARVO 6.2.10 190123\n");
    writeFile(f.home + QStringLiteral("/video/12.gif"), "gif of before");
    const QString path = f.package + QLatin1Char('/') + file;
    if (change == QLatin1String("empty"))
        writeFile(path, {});
    else if (change == QLatin1String("remove"))
        QVERIFY(QFile::remove(path));
    else
        QVERIFY(QDir(f.package).removeRecursively() && QDir().mkpath(f.package));
    // The snapshot is taken after the package is spoiled and before the run, so only the run's own
    // writes could change it.
    const QStringList before = fileSnapshot(f.home);
    SimulatedSign sign({kSerial});
    Run r(sign, f);

    const UpgradeRun::Result result = r.run.load({row(kSerial, "6.2.10 190123", "6.3.00 190826", "YES")});
    QCOMPARE(result.outcome, UpgradeRun::Outcome::Failed);
    QCOMPARE(result.signs, QList<UpgradeRun::SignOutcome>{UpgradeRun::SignOutcome::NotReached});
    // The reason follows "pkg: ", the package folder's name.
    QVERIFY2(result.error.endsWith(QStringLiteral("pkg: ") + why), qPrintable(result.error));
    QCOMPARE(sign.steps(), QStringList());
    // The port saw no bytes at all, so not even a start frame went out.
    QCOMPARE(sign.memory.port->written(), QByteArray());
    QCOMPARE(r.e2Frames, 0);
    QCOMPARE(fileSnapshot(f.home), before);
}

// A step marked ! is a faulted attempt. A block is tried three times before the run gives up, and
// E3 still closes a failed firmware transfer.
void TestUpgradeRun::failingBlockEndsTheRun_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<UpgradeRun::Outcome>("outcome");
    QTest::addColumn<QString>("error");
    using O = UpgradeRun::Outcome;
    QTest::newRow("second firmware block, three times")
        << "fail-block=2" << QStringList{"E1", "E2 0+1020", "E2 1020+1020!", "E2 1020+1020!", "E2 1020+1020!", "E3"}
        << O::Failed << "XA010-0006: firmware block 2 of 2 (E2) failed 3 times";
    // Blocks are counted across the whole transfer: the two E2 blocks are 1 and 2, so block 3 is
    // the first E7 block of animation 7. That failure gives AnimationFailed instead of Failed.
    QTest::newRow("first animation block, three times")
        << "fail-block=3"
        << QStringList{"E1", "E2 0+1020", "E2 1020+1020", "E3", "E7 7 0+980!", "E7 7 0+980!", "E7 7 0+980!"}
        << O::AnimationFailed << "XA010-0006: animation 7 block 1 of 2 (E7) failed 3 times";
    // A refused E1 is not retried; E3 follows it at once.
    QTest::newRow("start refused") << "wrong-echo-at=1" << QStringList{"E1!", "E3"} << O::Failed
                                   << "XA010-0006: start of the firmware transfer (E1) failed";
    // The second exchange, the first E2 block, fails once and is resent successfully. The second
    // sign then gets the same steps; there are no A8/A9 steps because this package has no options
    // file.
    QTest::newRow("one block refused once: sent again")
        << "wrong-echo-at=2"
        << QStringList{"E1", "E2 0+1020!", "E2 0+1020", "E2 1020+1020", "E3", "E7 7 0+980", "E7 7 980+20",
                       // and the second sign
                       "E1", "E2 0+1020", "E2 1020+1020", "E3", "E7 7 0+980", "E7 7 980+20"}
        << O::Complete << "";
}

void TestUpgradeRun::failingBlockEndsTheRun()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, steps);
    QFETCH(UpgradeRun::Outcome, outcome);
    QFETCH(QString, error);
    Fixture f;
    f.addFirmware(firmware("19082600"));
    f.addAnimation(7, animationData(1000, 1));
    VirtualSign::Options options;
    QString parseError;
    QVERIFY(VirtualSign::parseFault(fault, &options, &parseError));
    SimulatedSign sign({kSerial, kOther}, options);
    Run r(sign, f);
    // Both signs take the package, so a failure at the first decides whether the second is ever
    // reached.
    const UpgradeRun::Result result = r.run.load(
        {row(kSerial, "6.2.10 190123", "6.3.00 190826", "YES"), row(kOther, "6.2.10 190123", "6.3.00 190826", "YES")});
    QCOMPARE(result.outcome, outcome);
    // An empty expected error means the result's error must be empty too; otherwise only its start
    // is compared, since more text may follow.
    QVERIFY2(error.isEmpty() ? result.error.isEmpty() : result.error.startsWith(error), qPrintable(result.error));
    QCOMPARE(sign.steps(), steps);
    QCOMPARE(r.progress.last(), 100);
    if (outcome != UpgradeRun::Outcome::Complete) {
        // The run ended at the failing sign: the next one was never reached.
        QCOMPARE(result.signs, QList<UpgradeRun::SignOutcome>(
                                   {UpgradeRun::SignOutcome::Failed, UpgradeRun::SignOutcome::NotReached}));
        QCOMPARE(UpgradeRun::message(outcome), outcome == UpgradeRun::Outcome::Failed
                                                   ? QStringLiteral("UPGRADE FAILED. PLEASE TRY AGAIN!")
                                                   : QStringLiteral("UPGRADE ANIMATION FAILED. PLEASE TRY AGAIN!"));
    }
}

void TestUpgradeRun::cancelledFirmwareStillEnds()
{
    Fixture f;
    f.addFullPackage();
    // Replaces the firmware with 4000 bytes, which needs more than two 1020-byte blocks, so
    // cancelling after the first report lands in the middle of the firmware.
    f.addFirmware(firmware("19082600", 4000));
    SimulatedSign sign({kSerial});
    Run r(sign, f);
    // Cancellation turns true once the first progress report arrives. The expected steps show one
    // E2 block, then E3 closing the transfer, and nothing after it.
    r.run.isCancelled = [&] { return r.progress.size() >= 1; };
    const UpgradeRun::Result result = r.run.load({row(kSerial, "6.2.10 190123", "6.3.00 190826", "YES")});
    QCOMPARE(result.outcome, UpgradeRun::Outcome::Cancelled);
    QCOMPARE(sign.steps(), QStringList({"E1", "E2 0+1020", "E3"}));
}

void TestUpgradeRun::restartWhenThePackageAsks()
{
    Fixture f;
    f.addFullPackage();
    // WillUpdate=1 in Change.ini makes the run end as Restart instead of Complete.
    writeFile(f.package + QStringLiteral("/Change.ini"), "[System]\nWillUpdate=1\n");
    SimulatedSign sign({kSerial});
    Run r(sign, f);
    // Sets all three waits to zero, in place of the 5 s, 5 s and 7 s checked in the whole-package
    // test.
    r.run.setWaits({0, 0, 0});
    const qint64 start = sign.memory.clock->now();
    const UpgradeRun::Result result = r.run.load({row(kSerial, "6.2.10 190123", "6.3.00 190826", "YES")});
    QCOMPARE(result.outcome, UpgradeRun::Outcome::Restart);
    QCOMPARE(UpgradeRun::message(result.outcome),
             QStringLiteral("TO TURN OFF THE SOFTWARE IN ORDER TO CONTINUE THE UPGRADE."));
    // Without the settling waits the whole run is the exchanges alone.
    QVERIFY(sign.memory.clock->now() - start < 5000);
}

QTEST_GUILESS_MAIN(TestUpgradeRun)
#include "TestUpgradeRun.moc"
