// The upgrade window and its data monitor driven like a technician does:
// check the versions, choose a package, load it into a sign on the memory
// link, with the monitor showing the frames as they went.

#include "DeviceList.h"
#include "IniFile.h"
#include "LinkClock.h"
#include "PackageCheck.h"
#include "Translation.h"
#include "UpgradePackage.h"
#include "link/TfrmDataMonitorWnd.h"
#include "link/TfrmUpgrade.h"
#include "support/FileTree.h"
#include "support/PackageMaker.h"
#include "support/SimulatedSign.h"
#include "support/TestFiles.h"
#include "support/TestSigns.h"
#include "support/VirtualSignProcess.h"
#include "widgets/MessageBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTreeWidget>

namespace {

// kSerial is played by the simulated sign; kSilent is only in the device list, and nothing answers
// for it.
const QString kSerial = QStringLiteral("XA010-0006");
const QString kSilent = QStringLiteral("XA010-0007");
const QString kShare = QStringLiteral(CROSS_SHARE_DIR);

// The first four columns of a row: serial, the sign's version, the package version and whether it
// will be loaded; the row must exist.
QStringList cells(QTreeWidget* list, int row)
{
    QStringList texts;
    for (int column = 0; column < 4; ++column)
        texts << list->topLevelItem(row)->text(column);
    return texts;
}

// A home with two known signs, one of them played by the simulated sign.
// The window's own link to a virtual sign on its pty, its locks in dir.
std::unique_ptr<SignLink> linkTo(const VirtualSignProcess& process, const QTemporaryDir& dir)
{
    auto link = std::make_unique<SignLink>(testPort(), std::make_unique<SystemClock>());
    PortChoice choice;
    // The port choice points at the device path the virtual sign process reports.
    choice.devicePath = process.link;
    link->setPortChoice(choice);
    link->setLockFolder(dir.filePath(QStringLiteral("locks")));
    return link;
}

struct Fixture
{
    QTemporaryDir dir;
    QString home = dir.path();
    DeviceList devices{dir.filePath(QStringLiteral("Regedit"))};
    // The simulated sign answers for kSerial only.
    SimulatedSign sign{{kSerial}};
    TfrmDataMonitorWnd monitor;
    SharedTexts texts;
    // No port of its own: the run goes on the memory link, on the test's thread and clock.
    TfrmUpgrade window{TfrmUpgrade::Parts{&sign.link(), &devices, home, &texts, nullptr, {}, {}}};
    // The path the package chooser always returns, in place of a file dialog.
    QString archive = dir.filePath(QStringLiteral("v6300.cross"));

    Fixture()
    {
        // Both signs are known, so the list shows two rows.
        devices.add(kSerial);
        devices.add(kSilent);
        window.setMonitor(&monitor);
        // No waits, so the run does not pause between steps.
        window.setWaits({0, 0, 0});
        window.setPackageChooser([this](QWidget*, const QString&) { return archive; });
    }
    // The usual small package with one more member, the versions checked and the package chosen.
    void checkAndChoose(const ZipBuilder::Member& extra)
    {
        // The usual package is version 19082600 with 100 bytes of firmware and 100 of animation,
        // plus the extra member.
        QList<ZipBuilder::Member> members = PackageMaker::members("19082600", 100, 100);
        members.append(extra);
        QVERIFY(ZipBuilder::write(archive, members));
        check();
        QTest::mouseClick(button("btn2"), Qt::LeftButton);
    }
    // The versions checked; what the sign heard of it forgotten.
    void check()
    {
        window.show();
        QTest::mouseClick(button("btn1"), Qt::LeftButton);
        // Cleared so later checks see only what the sign heard after the check.
        sign.records.clear();
    }
    // Controls are found by objectName; a missing one gives null.
    QPushButton* button(const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); }
    QTreeWidget* list() { return window.findChild<QTreeWidget*>(QStringLiteral("lv1")); }
    QProgressBar* bar() { return window.findChild<QProgressBar*>(QStringLiteral("pb1")); }
    QLineEdit* field() { return window.findChild<QLineEdit*>(QStringLiteral("Edit1")); }
};

} // namespace

class TestUpgradeWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { MessageBox::setUnattended(true); }
    void checkChooseAndLoad();
    void upgradesTheVirtualSignEndToEnd();
    void restartWhenThePackageAsks();
    void refusedPackageLoadsNothing_data();
    void refusedPackageLoadsNothing();
    void loadIsCancelledBetweenBlocks();
    void cancelEndsTheWaitForASignFallenSilent();
    void monitorShowsTheBytesAndClears_data();
    void monitorShowsTheBytesAndClears();
    void oversizedFrameIsNotedAndShown();
};

void TestUpgradeWindow::checkChooseAndLoad()
{
    Fixture f;
    // 3000 bytes of firmware and 1000 of animation: the load sends three firmware blocks and four
    // animation blocks.
    QVERIFY(ZipBuilder::write(f.archive, PackageMaker::members("19082600", 3000, 1000)));
    f.window.show();
    // Before the check both signs are listed with their serials only, and neither choosing nor
    // loading is possible.
    QCOMPARE(f.list()->topLevelItemCount(), 2);
    QCOMPARE(cells(f.list(), 0), QStringList({kSerial, "", "", ""}));
    QVERIFY(!f.button("btn2")->isEnabled());
    QVERIFY(!f.button("btn3")->isEnabled());
    QCOMPARE(f.bar()->value(), 0);

    QTest::mouseClick(f.button("btn1"), Qt::LeftButton);
    // Only the answering sign reports a version; the silent one stays blank.
    QCOMPARE(cells(f.list(), 0), QStringList({kSerial, "6.2.10 190123", "", ""}));
    QCOMPARE(cells(f.list(), 1), QStringList({kSilent, "", "", ""}));
    QVERIFY(f.button("btn2")->isEnabled());

    QTest::mouseClick(f.button("btn2"), Qt::LeftButton);
    QCOMPARE(f.field()->text(), f.archive);
    // Both rows show the package's version, but only the sign that answered is marked YES.
    QCOMPARE(cells(f.list(), 0), QStringList({kSerial, "6.2.10 190123", "6.3.00 190826", "YES"}));
    QCOMPARE(cells(f.list(), 1), QStringList({kSilent, "", "6.3.00 190826", ""}));
    QVERIFY(f.button("btn3")->isEnabled());

    QList<int> progress;
    connect(f.bar(), &QProgressBar::valueChanged, this, [&](int value) { progress << value; });
    // Cleared so that only the load's frames are counted below.
    f.sign.records.clear();
    QTest::mouseClick(f.button("btn3"), Qt::LeftButton);
    QCOMPARE(MessageBox::lastText(), QStringLiteral("THE UPGRADE IS COMPLETE!"));
    QCOMPARE(f.bar()->value(), 100);
    // Three firmware blocks and four animation blocks, each moving the bar; then the silent sign, skipped.
    QCOMPARE(progress, QList<int>({8, 16, 25, 31, 37, 43, 50, 75, 100}));
    // The firmware the simulated sign holds is exactly the package's firmware.
    QCOMPARE(f.sign.sign.firmware(kSerial), PackageMaker::firmware("19082600", 3000));

    // The monitor came up under the window and shows every frame as it went on the line.
    QVERIFY(f.monitor.isVisible());
    QStringList sent;
    for (const VirtualSign::Record& record : f.sign.records) {
        // 0xE2 records are the firmware frames and 0xE7 the animation frames: three plus four
        // gives seven.
        if (record.command == 0xE2 || record.command == 0xE7)
            sent << TfrmDataMonitorWnd::frameLine(record.bytes);
    }
    QCOMPARE(sent.size(), 7);
    // Below them, what could not be installed: this home has no translation files.
    const QStringList lines = f.monitor.text()->toPlainText().split(QLatin1Char('\n'));
    // The first seven lines are those frames in the order they were sent; line eight says
    // ENGLISH.ini is missing.
    QCOMPARE(lines.mid(0, 7), sent);
    QVERIFY2(lines.at(7).contains(QStringLiteral("ENGLISH.ini is missing")), qPrintable(lines.at(7)));
    // This package does not ask for a restart.
    QVERIFY(!f.window.UpGradeRestar);
}

// As a technician does it: the window, a real port, the virtual sign on its pseudo-terminal.
void TestUpgradeWindow::upgradesTheVirtualSignEndToEnd()
{
    QTemporaryDir dir;
    const QString kept = dir.filePath(QStringLiteral("kept"));
    // With --keep the virtual sign stores what it receives under kept, in a folder named after the
    // serial.
    VirtualSignProcess process({kSerial}, {QStringLiteral("--keep"), kept});
    QVERIFY(process.ready());
    const std::unique_ptr<SignLink> link = linkTo(process, dir);
    DeviceList devices(dir.filePath(QStringLiteral("Regedit")));
    devices.add(kSerial);
    // Each shipped language gets a file with an empty [Translations] section, so the package's
    // names can be written into them.
    for (const char* language : {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"})
        writeFile(dir.filePath(QStringLiteral("language/%1.ini").arg(QLatin1String(language))), "[Translations]\n");
    const QString archive = dir.filePath(QStringLiteral("v6300.cross"));
    QVERIFY(ZipBuilder::write(archive, PackageMaker::members("19082600", 2040, 1000)));
    TfrmDataMonitorWnd monitor;
    // The run on a thread of its own, with its own port, as in the editor.
    TfrmUpgrade window(TfrmUpgrade::Parts{
        link.get(), &devices, dir.path(), nullptr, &monitor, {}, [] { return testPort(); }});
    window.setWaits({0, 0, 0});
    window.setPackageChooser([&](QWidget*, const QString&) { return archive; });

    window.show();
    const auto click = [&](const char* name) {
        QTest::mouseClick(window.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    };
    click("btn1");
    click("btn2");
    click("btn3");
    // The load is still running when the click returns; waitForLoad blocks until it ends.
    QVERIFY(window.isLoading());
    window.waitForLoad();
    QVERIFY(!window.isLoading());
    QCOMPARE(MessageBox::lastText(), QStringLiteral("THE UPGRADE IS COMPLETE!"));
    QCOMPARE(window.findChild<QProgressBar*>(QStringLiteral("pb1"))->value(), 100);
    // The 2040 bytes of firmware and animation 7 arrive byte for byte in the sign's folder.
    QCOMPARE(readFile(kept + QStringLiteral("/XA010-0006/firmware.bin")), PackageMaker::firmware("19082600", 2040));
    QCOMPARE(readFile(kept + QStringLiteral("/XA010-0006/animation-7.txtbin")), PackageMaker::animation(1000, 7));
    for (const auto& [language, name] : {std::pair{"ENGLISH", "Snow 7"},
                                         {"FRANCAIS", "Neige 7"},
                                         {"ITALIANO", "Neve 7"},
                                         {"NEDERLANDS", "Sneeuw 7"}}) {
        // The package writes the name of animation 7, in each language, under
        // filetypeForm.ComboBox2Items.6.
        QCOMPARE(IniFile(dir.filePath(QStringLiteral("language/%1.ini").arg(QLatin1String(language))))
                     .readString(QStringLiteral("Translations"), QStringLiteral("filetypeForm.ComboBox2Items.6")),
                 QLatin1String(name));
    }
    // Checked again, the sign tells the version it received.
    click("btn1");
    QCOMPARE(window.findChild<QTreeWidget*>(QStringLiteral("lv1"))->topLevelItem(0)->text(1),
             QStringLiteral("6.3.00 190826"));
}

void TestUpgradeWindow::restartWhenThePackageAsks()
{
    Fixture f;
    // Change.ini with WillUpdate=1 makes the package ask for the program to be restarted.
    f.checkAndChoose({"Change.ini", "[System]\r\nWillUpdate=1\r\n"});
    bool restart = false;
    connect(&f.window, &TfrmUpgrade::restartRequested, this, [&] { restart = true; });
    QTest::mouseClick(f.button("btn3"), Qt::LeftButton);
    QCOMPARE(MessageBox::lastText(), QStringLiteral("TO TURN OFF THE SOFTWARE IN ORDER TO CONTINUE THE UPGRADE."));
    QVERIFY(restart);
    QVERIFY(f.window.UpGradeRestar);
    // Param is the archive's name without its extension: v6300.cross gives v6300.
    QCOMPARE(f.window.Param, QStringLiteral("v6300"));
}

void TestUpgradeWindow::refusedPackageLoadsNothing_data()
{
    QTest::addColumn<QList<ZipBuilder::Member>>("members");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("shown"); // in the error box

    const QList<ZipBuilder::Member> usual = PackageMaker::members("19082600", 100, 100);
    // The expected words are the shipped language's [NewMessage] text for the empty-package key.
    const auto emptyText = [](const QString& language) {
        return IniFile(kShare + QStringLiteral("/language/%1.ini").arg(language))
            .readString(QStringLiteral("NewMessage"), PackageCheck::emptyMessageKey());
    };
    // A member whose name climbs out of the folder is refused, and the message quotes it.
    QTest::newRow("hostile member") << usual + QList<ZipBuilder::Member>{{"../../x", "evil"}} << "ENGLISH"
                                    << "\"../../x\"";
    // The member name uses backslashes and its content is empty; the message names it with forward
    // slashes.
    QTest::newRow("animation data of 0 bytes")
        << PackageMaker::with(usual, "AnimData\\12\\XA0\\12.txtbin", {}) << "ENGLISH"
        << "AnimData/12/XA0/12.txtbin is empty";
    // Nothing to send, said in the user's language.
    for (const QString& language : UpgradePackage::languages())
        QTest::addRow("empty zip, %s", qPrintable(language))
            << QList<ZipBuilder::Member>{} << language << emptyText(language);
    // An archive holding only another archive gives the same message as an empty one.
    QTest::newRow("zip in zip, FRANCAIS") << QList<ZipBuilder::Member>{{"v6300.zip", ZipBuilder::bytes(usual)}}
                                          << "FRANCAIS" << emptyText(QStringLiteral("FRANCAIS"));
}

void TestUpgradeWindow::refusedPackageLoadsNothing()
{
    QFETCH(QList<ZipBuilder::Member>, members);
    QFETCH(QString, language);
    QFETCH(QString, shown);
    // An empty expected text would make contains always true, so it must not be empty.
    QVERIFY(!shown.isEmpty());
    Fixture f;
    // The shared texts are reloaded from the shipped language so the window speaks it.
    f.texts.reload(IniFile(kShare + QStringLiteral("/language/%1.ini").arg(language)));
    QVERIFY(ZipBuilder::write(f.archive, members));
    f.check();
    // A list of the home's files before choosing, compared at the end to prove nothing was
    // written.
    const QStringList before = fileSnapshot(f.home);

    QTest::mouseClick(f.button("btn2"), Qt::LeftButton);
    QVERIFY2(MessageBox::lastText().contains(shown), qPrintable(MessageBox::lastText()));
    QCOMPARE(f.field()->text(), QString());
    // LOAD stays disabled; clicking it anyway must send nothing to the sign.
    QVERIFY(!f.button("btn3")->isEnabled());
    QTest::mouseClick(f.button("btn3"), Qt::LeftButton);
    QVERIFY(f.sign.records.isEmpty());
    QCOMPARE(fileSnapshot(f.home), before);
}

void TestUpgradeWindow::loadIsCancelledBetweenBlocks()
{
    Fixture f;
    // 5000 bytes of firmware give several blocks, so the cancel falls between them.
    QVERIFY(ZipBuilder::write(f.archive, PackageMaker::members("19082600", 5000, 100)));
    f.window.show();
    QTest::mouseClick(f.button("btn1"), Qt::LeftButton);
    QTest::mouseClick(f.button("btn2"), Qt::LeftButton);
    f.sign.records.clear();
    // During the run LOAD cancels: clicked once the first block has gone.
    bool clicked = false;
    // Only the first progress change clicks; the flag stops the later changes from clicking again.
    connect(f.bar(), &QProgressBar::valueChanged, this, [&] {
        if (clicked)
            return;
        clicked = true;
        QVERIFY(f.window.isLoading());
        // While the run goes on, the load button reads CANCEL.
        QCOMPARE(f.button("btn3")->text(), QStringLiteral("CANCEL"));
        QTest::mouseClick(f.button("btn3"), Qt::LeftButton);
    });
    // On the memory link the run happens within this click, so the checks below see it already
    // ended.
    QTest::mouseClick(f.button("btn3"), Qt::LeftButton);
    QVERIFY(!f.window.isLoading());
    QCOMPARE(f.button("btn3")->text(), QStringLiteral("LOAD"));
    QCOMPARE(MessageBox::lastText(), QStringLiteral("THE UPGRADE WAS CANCELLED."));
    // The sign heard the start, one firmware block at offset 0 of 1020 bytes, then E3: the cancel
    // stops before the second block and still sends E3.
    QCOMPARE(f.sign.steps(), QStringList({"E1", "E2 0+1020", "E3"}));
}

void TestUpgradeWindow::monitorShowsTheBytesAndClears_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("lines"); // left at the end
    // Up to 2001 firmware frames every line stays; at 2002 the text is cleared and only the newest
    // line is left, as with 102 animation frames.
    QTest::newRow("firmware, within the limit") << 0xE2 << 2001 << 2001;
    QTest::newRow("firmware, beyond") << 0xE2 << 2002 << 1;
    QTest::newRow("animation, beyond") << 0xE7 << 102 << 1;
}

void TestUpgradeWindow::monitorShowsTheBytesAndClears()
{
    QFETCH(int, command);
    QFETCH(int, frames);
    QFETCH(int, lines);
    TfrmDataMonitorWnd monitor;
    const QByteArray frame = QByteArray::fromHex("7E01A0FF7E");
    // A frame line is "Send===>>" and two spaces, then each byte as two upper-case hex digits
    // separated by spaces.
    QCOMPARE(TfrmDataMonitorWnd::frameLine(frame), QStringLiteral("Send===>>  7E 01 A0 FF 7E"));
    for (int i = 0; i < frames; ++i)
        monitor.addFrame(quint8(command), frame);
    QCOMPARE(monitor.text()->blockCount(), lines);
    // The last line is always the newest frame.
    QCOMPARE(monitor.text()->document()->lastBlock().text(), TfrmDataMonitorWnd::frameLine(frame));
}

void TestUpgradeWindow::oversizedFrameIsNotedAndShown()
{
    TfrmDataMonitorWnd monitor;
    // A frame of exactly kOverSize bytes.
    const QByteArray frame(TfrmDataMonitorWnd::kOverSize, char(0x7E));
    // One byte under the size gives a plain line; at the size, an "OVER " line comes before the
    // frame's line, three lines in all.
    monitor.addFrame(0xE2, frame.left(TfrmDataMonitorWnd::kOverSize - 1));
    monitor.addFrame(0xE2, frame);
    const QStringList lines = monitor.text()->toPlainText().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines.at(1), QStringLiteral("OVER "));
    QCOMPARE(lines.at(2), TfrmDataMonitorWnd::frameLine(frame));
}

void TestUpgradeWindow::cancelEndsTheWaitForASignFallenSilent()
{
    // The sign answers the version, the start and the first block, then
    // never again: without the cancel each block would wait three times 8 s.
    QTemporaryDir dir;
    // With drop-after=3 the virtual sign answers three requests and then goes silent.
    VirtualSignProcess process({kSerial}, {QStringLiteral("--fault"), QStringLiteral("drop-after=3")});
    QVERIFY(process.ready());
    const std::unique_ptr<SignLink> link = linkTo(process, dir);
    DeviceList devices(dir.filePath(QStringLiteral("Regedit")));
    devices.add(kSerial);
    const QString archive = dir.filePath(QStringLiteral("v6300.cross"));
    QVERIFY(ZipBuilder::write(archive, PackageMaker::members("19082600", 5000, 100)));
    TfrmUpgrade window(TfrmUpgrade::Parts{
        link.get(), &devices, dir.path(), nullptr, nullptr, {}, [] { return testPort(); }});
    window.setWaits({0, 0, 0});
    window.setPackageChooser([&](QWidget*, const QString&) { return archive; });
    window.show();
    const auto button = [&](const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); };
    QTest::mouseClick(button("btn1"), Qt::LeftButton);
    QTest::mouseClick(button("btn2"), Qt::LeftButton);
    QTest::mouseClick(button("btn3"), Qt::LeftButton);
    QVERIFY(window.isLoading());
    // The first block has gone: the run waits for the second one's answer.
    QTRY_VERIFY(window.findChild<QProgressBar*>(QStringLiteral("pb1"))->value() > 0);
    // The cancel is clicked while the run waits on its own thread.
    QTest::mouseClick(button("btn3"), Qt::LeftButton);
    // The run ends on its thread, so its end is waited for.
    QTRY_VERIFY(!window.isLoading());
    QCOMPARE(MessageBox::lastText(), QStringLiteral("THE UPGRADE WAS CANCELLED."));
    QCOMPARE(button("btn3")->text(), QStringLiteral("LOAD"));
}

QTEST_MAIN(TestUpgradeWindow)
#include "TestUpgradeWindow.moc"
