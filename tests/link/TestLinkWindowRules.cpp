// The rules of the link's windows without their widgets: the keys of the
// port settings and when they reach the file, the frames of each button, the
// choices offered, the command runs and the help texts' language and address.

#include "CommandFrame.h"
#include "CommandSequence.h"
#include "Home.h"
#include "IniFile.h"
#include "LinkHelp.h"
#include "PortSettings.h"
#include "SignCommands.h"
#include "SignLink.h"
#include "support/FakeClock.h"
#include "support/Hex.h"
#include "support/MemoryLink.h"
#include "support/MemoryPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Tests the rules behind the link's windows without any widgets: PortSettings reads and stores the
// system section of a home's vivizudu.ini, builds the command bodies each button sends, and works
// out the port, sign, code and style choices; CommandSequence runs those commands over a link;
// LinkHelp picks the help language and support address. HomeFixture gives each test a temporary
// home with chosen ini content, and LinkFixture gives a link over a memory port whose fake sign
// answers each complete frame after a delay on a fake clock. Most tests are data-driven: a _data
// slot lists rows, and its partner fetches one row and checks the result.
const QString kSystem = QStringLiteral("system");
// The serial used by the store and command tests and expected back as HardSN.
const QString kSerial = QStringLiteral("XA010-0006");

// Returns an empty array when the file can't be opened, so a missing file reads as empty.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates missing parent folders first, then replaces any earlier content with bytes.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A home with a vivizudu.ini of the given content.
struct HomeFixture
{
    // Declared before home so the folder exists when home is built from its path; members are
    // built in declaration order.
    QTemporaryDir dir;
    Home home{dir.path()};

    // A null array writes no file at all, while an empty but non-null array writes an empty file.
    explicit HomeFixture(const QByteArray& ini = QByteArray())
    {
        if (!ini.isNull())
            writeBytes(home.iniPath(), ini);
    }
    // Builds a new IniFile on the home's path at every call.
    IniFile ini() const { return IniFile(home.iniPath()); }
};

// A link over a memory port whose sign answers every frame with answer.
struct LinkFixture : MemoryLink
{
    // The fake sign answers only writes ending in FF 28; dropping the first three and the last two
    // bytes leaves the body, so a 20-byte write gives a 15-byte body, whose expected echo is sent
    // back.
    LinkFixture()
    {
        port->onWrite = [this](const QByteArray& written) {
            if (!written.endsWith(hex("FF 28")))
                return;
            const QByteArray body = written.mid(3, written.size() - 5);
            const char answer = char(CommandFrame::expectedEcho(body));
            // The answer is fed through the fake clock 20 later, so it arrives after the write has
            // returned rather than inside onWrite.
            clock->schedule(20, [this, answer] { port->feed(QByteArray(1, answer)); });
        };
    }
};

// These values come back as keys in buttonsStoreTheirKeys_data: Outline 1, BBMode_SYNCHRONISE 1,
// BBMode_RANDOM 0, regulateTem -3 and HardSN.
PortSettings::Values chosenValues()
{
    PortSettings::Values v;
    v.outline = 1;
    v.hardStyle = 1;
    v.synchronise = true;
    v.random = false;
    v.temperature = -3;
    v.hardSN = kSerial;
    return v;
}

// Only the number and the device path are set; the other PortChoice fields keep their defaults.
PortChoice port(int number, const QString& devicePath = QString())
{
    PortChoice choice;
    choice.portNumber = number;
    choice.devicePath = devicePath;
    return choice;
}

using Entries = QMap<QString, QString>;

} // namespace

// Registered so these types can serve as columns of test data.
Q_DECLARE_METATYPE(PortSettings::Values)
Q_DECLARE_METATYPE(PortSettings::Stored::Status)
Q_DECLARE_METATYPE(QList<PortSettings::Command>)
Q_DECLARE_METATYPE(LinkHelp::Language)

class TestLinkWindowRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What the port settings read and store
    void creationReads_data();
    void creationReads();
    void buttonsStoreTheirKeys_data();
    void buttonsStoreTheirKeys();
    void typedDeviceIsStoredAndCleared();
    void protectedFileKeepsOldValues_data();
    void protectedFileKeepsOldValues();
    void refusedWriteNamesTheFile();

    // What they send and offer
    void buttonFrames_data();
    void buttonFrames();
    void portChoice_data();
    void portChoice();
    void signChoice_data();
    void signChoice();
    void accessCode_data();
    void accessCode();
    void styleButtonToggles_data();
    void styleButtonToggles();
    void summerTimeNeedsTheFlagFile();

    // Runs of several transactions
    void commandsRunInOrder();
    void portFailureEndsARun_data();
    void portFailureEndsARun();

    // Help texts
    void helpLanguage_data();
    void helpLanguage();
    void supportMail_data();
    void supportMail();
};

void TestLinkWindowRules::creationReads_data()
{
    QTest::addColumn<QByteArray>("ini"); // null: no file
    QTest::addColumn<PortSettings::Values>("expected");

    // With no file, every value checked equals that of a default-built Values.
    QTest::newRow("no file: the defaults") << QByteArray() << PortSettings::Values{};
    PortSettings::Values set;
    set.outline = 1;
    set.hardStyle = 1;
    set.hardSN = QStringLiteral("XB100-0001");
    set.customAngle = 2;
    set.customAngleEnable = true;
    set.synchronise = true;
    set.random = false;
    // Section and key names here differ in case from the ones written elsewhere, so reading must
    // ignore case.
    QTest::newRow("every key set, names in any case")
        << QByteArray("[SYSTEM]\noutline=1\nHardStyle=1\nhardsn=XB100-0001\nCustomAngle=2\nCustomAngleEnable=1\n"
                      "BBMode_SYNCHRONISE=1\nBBMode_RANDOM=0\n")
        << set;
    // A value that isn't a number, an empty one included, gives the default rather than zero or
    // true.
    QTest::newRow("not numbers: the defaults")
        << QByteArray("[system]\nOutline=x\nBBMode_RANDOM=yes\nCustomAngle=\n") << PortSettings::Values{};
}

void TestLinkWindowRules::creationReads()
{
    QFETCH(QByteArray, ini);
    QFETCH(PortSettings::Values, expected);
    HomeFixture f(ini);
    const PortSettings::Values v = PortSettings(f.home).values();
    QCOMPARE(v.outline, expected.outline);
    QCOMPARE(v.hardStyle, expected.hardStyle);
    QCOMPARE(v.hardSN, expected.hardSN);
    QCOMPARE(v.customAngle, expected.customAngle);
    QCOMPARE(v.customAngleEnable, expected.customAngleEnable);
    QCOMPARE(v.synchronise, expected.synchronise);
    QCOMPARE(v.random, expected.random);
}

// Each row presses one button and lists the whole system section afterwards; keys no button owns,
// such as Caption, must survive every store.
void TestLinkWindowRules::buttonsStoreTheirKeys_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<Entries>("expected"); // the whole section "system" afterwards

    const Entries before = {{"commport", "1"}, {"Caption", "Ma pharmacie"}};
    // OK writes port number 4, the chosen device as commpath and the window's values, but not
    // HardStyle.
    Entries port = before;
    port.insert({{"commport", "4"},
                 {"Outline", "1"},
                 {"BBMode_SYNCHRONISE", "1"},
                 {"BBMode_RANDOM", "0"},
                 {"regulateTem", "-3"},
                 {"HardSN", kSerial},
                 {"commpath", "/tmp/sign"}});
    QTest::newRow("OK") << "port" << port;
    // The temperature button stores everything OK stores, plus HardStyle.
    Entries temperature = port;
    temperature.insert("HardStyle", "1");
    QTest::newRow("temperature") << "temperature" << temperature;
    // The style button stores only HardStyle and the serial.
    Entries style = before;
    style.insert({{"HardStyle", "1"}, {"HardSN", kSerial}});
    QTest::newRow("driver style") << "style" << style;
    // The rotation button stores only CustomAngle, with no serial.
    Entries rotation = before;
    rotation.insert("CustomAngle", "2");
    QTest::newRow("rotation") << "rotation" << rotation;
    // Summer time off stores the serial and DST as 0.
    Entries summer = before;
    summer.insert({{"HardSN", kSerial}, {"DST", "0"}});
    QTest::newRow("summer time") << "summer" << summer;
}

void TestLinkWindowRules::buttonsStoreTheirKeys()
{
    QFETCH(QString, button);
    QFETCH(Entries, expected);
    // The Language section must come through every button untouched.
    HomeFixture f("[system]\ncommport=1\nCaption=Ma pharmacie\n[Language]\nLanguage=FRANCAIS\n");
    PortSettings settings(f.home);
    const PortChoice chosenPort = port(4, QStringLiteral("/tmp/sign"));
    PortSettings::Stored result;
    if (button == QLatin1String("port"))
        result = settings.storePort(chosenValues(), chosenPort);
    else if (button == QLatin1String("temperature"))
        result = settings.storeTemperature(chosenValues(), chosenPort);
    else if (button == QLatin1String("style"))
        result = settings.storeStyle(1, kSerial);
    else if (button == QLatin1String("rotation"))
        result = settings.storeRotation(2);
    else
        result = settings.storeSummerTime(chosenValues(), false);

    QCOMPARE(result.status, PortSettings::Stored::Written);
    Entries section;
    // Copied into a map so the comparison doesn't depend on the order of keys in the file.
    for (const auto& [key, value] : f.ini().entries(kSystem))
        section.insert(key, value);
    QCOMPARE(section, expected);
    QCOMPARE(f.ini().readString("Language", "Language"), QStringLiteral("FRANCAIS"));
}

// A typed device is stored as commpath; storing again with no device removes the key rather than
// writing it empty.
void TestLinkWindowRules::typedDeviceIsStoredAndCleared()
{
    HomeFixture f("[system]\ncommport=2\n");
    PortSettings settings(f.home);
    QCOMPARE(settings.storePort(chosenValues(), port(2, "/dev/ttyACM0")).status, PortSettings::Stored::Written);
    QCOMPARE(f.ini().readString(kSystem, "commpath"), QStringLiteral("/dev/ttyACM0"));
    QCOMPARE(settings.storePort(chosenValues(), port(2)).status, PortSettings::Stored::Written);
    QVERIFY(!f.ini().contains(kSystem, "commpath"));
}

void TestLinkWindowRules::protectedFileKeepsOldValues_data()
{
    QTest::addColumn<QString>("protection");
    QTest::addColumn<QString>("reason");
    QTest::newRow("read-only") << "read-only"
                               << "the file is read-only";
    QTest::newRow("a folder in its place") << "folder"
                                           << "it is a folder";
}

// A protected file is never changed, not even its read-only mark; the new
// values count for the rest of the run.
void TestLinkWindowRules::protectedFileKeepsOldValues()
{
    QFETCH(QString, protection);
    QFETCH(QString, reason);
    const QByteArray before("[system]\r\ncommport=1\r\nOutline=0\r\nHardSN=XA010-0001\r\n");
    // The folder case writes no file and then makes a folder at the ini's own path.
    HomeFixture f(protection == QLatin1String("read-only") ? before : QByteArray());
    if (protection == QLatin1String("read-only"))
        QVERIFY(QFile::setPermissions(f.home.iniPath(), QFile::ReadOwner | QFile::ReadUser));
    else
        QVERIFY(QDir().mkpath(f.home.iniPath()));
    // Taken after protecting, to show that storing neither clears the read-only mark nor touches
    // the folder.
    const auto permissions = QFile::permissions(f.home.iniPath());
    PortSettings settings(f.home);

    // Skipped means the write wasn't tried; the error names the file with native separators and
    // ends with the row's reason.
    const PortSettings::Stored result = settings.storePort(chosenValues(), port(5));
    QCOMPARE(result.status, PortSettings::Stored::Skipped);
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(f.home.iniPath())), qPrintable(result.error));
    QVERIFY2(result.error.endsWith(reason), qPrintable(result.error));
    // values() already holds the new outline and serial although nothing reached the file.
    QCOMPARE(settings.values().outline, 1);
    QCOMPARE(settings.values().hardSN, kSerial);
    QCOMPARE(QFile::permissions(f.home.iniPath()), permissions);
    if (protection == QLatin1String("read-only"))
        QCOMPARE(readBytes(f.home.iniPath()), before);
    else
        QVERIFY(QFileInfo(f.home.iniPath()).isDir());
}

// The write check is made to answer yes, so the store does try the read-only file and gets Failed,
// not the Skipped a refusing check gives.
void TestLinkWindowRules::refusedWriteNamesTheFile()
{
    HomeFixture f("[system]\ncommport=1\n");
    QVERIFY(QFile::setPermissions(f.home.iniPath(), QFile::ReadOwner | QFile::ReadUser));
    PortSettings settings(f.home);
    // Writable by the check's word, refused by the file all the same.
    settings.setWriteCheck([](const QString&, QString*) { return true; });
    const PortSettings::Stored result = settings.storeRotation(1);
    QCOMPARE(result.status, PortSettings::Stored::Failed);
    QVERIFY2(result.error.contains(QDir::toNativeSeparators(f.home.iniPath())), qPrintable(result.error));
    // As with Skipped, the new angle is kept in values() after the failure.
    QCOMPARE(settings.values().customAngle, 1);
}

// Each row lists the bodies one button builds and checks, past the serial's address, the command
// byte and payload, the kind of answer each waits for and the byte each expects back.
void TestLinkWindowRules::buttonFrames_data()
{
    using Command = PortSettings::Command;
    QTest::addColumn<QList<Command>>("commands");
    QTest::addColumn<QByteArray>("tails"); // command and payload of each body, in order
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QByteArray>("echoes"); // the answer each body is acknowledged with

    PortSettings::Values bb2;
    bb2.outline = 1;
    bb2.synchronise = true;
    bb2.random = false;
    // Outline waits for an acknowledgement AA, synchronise-and-random for an echo; in every Echo
    // row below, the echo equals the last payload byte.
    QTest::newRow("OK: outline, then synchronise on and random off")
        << PortSettings::portCommands(kSerial, bb2) << hex("E0 01 01 AD 01 00 01")
        << QList<int>{Command::Ack, Command::Echo} << hex("AA 01");
    // Default Values give outline 0, hence E0 00 00; both options on give AD 01 01 02, where sync
    // on and random off gave AD 01 00 01.
    QTest::newRow("OK: both options on") << PortSettings::portCommands(kSerial,
                                                                       [] {
                                                                           PortSettings::Values v;
                                                                           v.synchronise = v.random = true;
                                                                           return v;
                                                                       }())
                                         << hex("E0 00 00 AD 01 01 02") << QList<int>{Command::Ack, Command::Echo}
                                         << hex("AA 02");
    // -3 is sent as its two's-complement byte FD and 10 as 0A, each written twice.
    QTest::newRow("temperature -3") << PortSettings::temperatureCommands(kSerial, -3) << hex("E1 FD FD")
                                    << QList<int>{Command::Ack} << hex("AA");
    QTest::newRow("temperature 10") << PortSettings::temperatureCommands(kSerial, 10) << hex("E1 0A 0A")
                                    << QList<int>{Command::Ack} << hex("AA");
    // Style choice 1 travels as 02.
    QTest::newRow("style 595") << PortSettings::styleCommands(kSerial, 1) << hex("A3 02 02")
                               << QList<int>{Command::Echo} << hex("02");
    QTest::newRow("rotation choice 1") << PortSettings::rotationCommands(kSerial, 1) << hex("AB 01 01")
                                       << QList<int>{Command::Echo} << hex("01");
    // Choice 2 goes out as 03, while choice 1 stays 01.
    QTest::newRow("rotation choice 2 travels as 3")
        << PortSettings::rotationCommands(kSerial, 2) << hex("AB 03 03") << QList<int>{Command::Echo} << hex("03");
}

void TestLinkWindowRules::buttonFrames()
{
    using Command = PortSettings::Command;
    QFETCH(QList<Command>, commands);
    QFETCH(QByteArray, tails);
    QFETCH(QList<int>, answers);
    QFETCH(QByteArray, echoes);

    QByteArray seenTails;
    QList<int> seenAnswers;
    QByteArray seenEchoes;
    for (const Command& command : commands) {
        // Each body must begin with the record start and the serial's address; the tail starts 2
        // plus the serial's length into it, 12 bytes for XA010-0006.
        QVERIFY(command.body.startsWith(QByteArray(CommandFrame::kRecordStart + CommandFrame::address(kSerial))));
        seenTails += command.body.mid(2 + kSerial.size());
        seenAnswers << command.answer;
        seenEchoes += char(CommandFrame::expectedEcho(command.body));
    }
    // Compared as spaced hex so that a failure prints readable bytes.
    QCOMPARE(seenTails.toHex(' '), tails.toHex(' '));
    QCOMPARE(seenAnswers, answers);
    QCOMPARE(seenEchoes.toHex(' '), echoes.toHex(' '));
}

// Each row starts from port current with the manual name COM12 and device /old, picks a list item
// and types a device, then expects the chosen number, device path and the item that shows that
// number.
void TestLinkWindowRules::portChoice_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("devicePath");
    QTest::addColumn<int>("shownItem"); // of the chosen number

    // Item 2 chooses port 3, so items count from 0 for port 1, as item 0 giving port 1 in the
    // blanks row shows.
    QTest::newRow("Com3") << 1 << 2 << "" << 3 << "" << 2;
    // Item -1 means nothing was picked: the current number stays, and portItem gives -1 because no
    // item shows 12.
    QTest::newRow("nothing chosen keeps COM12") << 12 << -1 << "" << 12 << "" << -1;
    // The typed text is trimmed to become the device path, while the number still comes from the
    // item.
    QTest::newRow("a typed device, trimmed") << 2 << 1 << "  /dev/ttyUSB3 " << 2 << "/dev/ttyUSB3" << 1;
    // Blank typed text, like the empty text of the other rows, drops the old /old path.
    QTest::newRow("blanks clear the device") << 2 << 0 << "   " << 1 << "" << 0;
    // Port 7 has no item, so -1 is shown although 7 is kept.
    QTest::newRow("port 7 is beyond the group") << 7 << -1 << "" << 7 << "" << -1;
}

void TestLinkWindowRules::portChoice()
{
    QFETCH(int, current);
    QFETCH(int, item);
    QFETCH(QString, typed);
    QFETCH(int, number);
    QFETCH(QString, devicePath);
    QFETCH(int, shownItem);

    PortChoice before;
    before.portNumber = current;
    before.portName = QStringLiteral("COM12");
    before.manual = true;
    before.devicePath = QStringLiteral("/old");
    // The name and the manual flag pass through unchanged; only the number and device path follow
    // the choice.
    const PortChoice chosen = PortSettings::choosePort(before, item, typed);
    QCOMPARE(chosen.portNumber, number);
    QCOMPARE(chosen.devicePath, devicePath);
    QCOMPARE(chosen.portName, before.portName);
    QCOMPARE(chosen.manual, true);
    QCOMPARE(PortSettings::portItem(chosen.portNumber), shownItem);
}

// Index is where HardSN sits among the known signs, or the sole sign when there is just one, else
// -1.
void TestLinkWindowRules::signChoice_data()
{
    QTest::addColumn<QStringList>("signs");
    QTest::addColumn<QString>("hardSN");
    QTest::addColumn<int>("index");

    const QStringList two = {"XA010-0001", "XB100-0002"};
    QTest::newRow("HardSN among several") << two << "XB100-0002" << 1;
    // An unknown HardSN picks nothing when there are several signs, but the sole sign when there
    // is one.
    QTest::newRow("HardSN unknown, several signs") << two << "FFFF-FFFF" << -1;
    QTest::newRow("HardSN unknown, one sign") << QStringList{"XA010-0001"} << "FFFF-FFFF" << 0;
    QTest::newRow("no sign") << QStringList{} << "FFFF-FFFF" << -1;
    // An empty HardSN is treated like an unknown one.
    QTest::newRow("empty HardSN, one sign") << QStringList{"XA010-0001"} << "" << 0;
}

void TestLinkWindowRules::signChoice()
{
    QFETCH(QStringList, signs);
    QFETCH(QString, hardSN);
    QFETCH(int, index);

    HomeFixture f;
    // Each sign becomes known through a file Regedit/<serial>.ini, and knownSigns() must list them
    // in this order.
    for (const QString& serial : signs)
        writeBytes(f.home.file("Regedit/" + serial + ".ini"), "[sign]\n");
    const PortSettings settings(f.home);
    QCOMPARE(settings.knownSigns(), signs);
    QCOMPARE(PortSettings::signIndex(settings.knownSigns(), hardSN), index);
    // hasSign is true for the chosen serial and false for the empty string used when none is
    // chosen.
    QCOMPARE(PortSettings::hasSign(index >= 0 ? signs.at(index) : QString()), index >= 0);
}

// The built-in code opens only when typed exactly, case and length both; a code in the file
// replaces it, and an empty code opens nothing, not even empty input.
void TestLinkWindowRules::accessCode_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");

    QTest::newRow("built-in code") << QByteArray() << "KESTRALM" << true;
    QTest::newRow("built-in code, other case") << QByteArray() << "kestralm" << false;
    QTest::newRow("built-in code, part of it") << QByteArray() << "KESTRAL" << false;
    QTest::newRow("an installation's own code") << QByteArray("[system]\nAccessCode=Rot4te\n") << "Rot4te" << true;
    QTest::newRow("its own code replaces the built-in one")
        << QByteArray("[system]\nAccessCode=Rot4te\n") << "KESTRALM" << false;
    QTest::newRow("an empty code opens nothing") << QByteArray("[system]\nAccessCode=\n") << "" << false;
}

void TestLinkWindowRules::accessCode()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    HomeFixture f(ini);
    QCOMPARE(PortSettings(f.home).accessCodeMatches(typed), opens);
}

// CustomAngleEnable decides whether rotation is offered; pressing toggles the style part, and the
// code panel opens only when showing it with rotation offered.
void TestLinkWindowRules::styleButtonToggles_data()
{
    QTest::addColumn<bool>("rotationOffered");
    QTest::addColumn<bool>("styleShown");
    QTest::addColumn<bool>("style");
    QTest::addColumn<bool>("codePanel");

    QTest::newRow("offered, shows") << true << false << true << true;
    QTest::newRow("offered, hides") << true << true << false << false;
    QTest::newRow("not offered, shows") << false << false << true << false;
    QTest::newRow("not offered, hides") << false << true << false << false;
}

void TestLinkWindowRules::styleButtonToggles()
{
    QFETCH(bool, rotationOffered);
    QFETCH(bool, styleShown);
    QFETCH(bool, style);
    QFETCH(bool, codePanel);
    HomeFixture f(rotationOffered ? QByteArray("[system]\nCustomAngleEnable=1\n") : QByteArray());
    const PortSettings::StyleToggle toggle = PortSettings(f.home).toggleStyle(styleShown);
    QCOMPARE(toggle.style, style);
    QCOMPARE(toggle.codePanel, codePanel);
    // In no row does this toggle show the rotation part.
    QVERIFY(!toggle.rotation);
}

// Summer time is offered only when a plain file named dst.flag sits in the home folder.
void TestLinkWindowRules::summerTimeNeedsTheFlagFile()
{
    HomeFixture f;
    const PortSettings settings(f.home);
    QVERIFY(!settings.summerTimeOffered());
    QVERIFY(QDir(f.home.dir()).mkdir("dst.flag"));
    QVERIFY(!settings.summerTimeOffered()); // a folder of that name is not the marker
    QVERIFY(QDir(f.home.dir()).rmdir("dst.flag"));
    writeBytes(f.home.file("dst.flag"), "");
    QVERIFY(settings.summerTimeOffered());
    // Rotation pictures are taken from FAQ/Help/Fr in the home, named by the choice number.
    QCOMPARE(settings.rotationPicture(2), f.home.file("FAQ/Help/Fr/2.png"));
}

void TestLinkWindowRules::commandsRunInOrder()
{
    LinkFixture f;
    PortSettings::Values v;
    v.outline = 1;
    v.synchronise = true;
    // Random isn't set here, yet its frame matches the both-options-on body of buttonFrames, so
    // Values starts with random on.
    const LinkResult result = CommandSequence::send(f.link, PortSettings::portCommands(kSerial, v));
    QVERIFY2(result, qPrintable(result.message()));
    const QByteArray address = CommandFrame::address(kSerial);
    // Each body is wrapped as 55 FF 55 FF 00, address, command and payload, then FF 28.
    QCOMPARE(f.port->written(), hex("55 FF 55 FF 00") + address + hex("E0 01 01 FF 28") + hex("55 FF 55 FF 00") +
                                    address + hex("AD 01 01 02 FF 28"));
    QCOMPARE(f.port->openedPaths.size(), 2); // a transaction each
}

void TestLinkWindowRules::portFailureEndsARun_data()
{
    QTest::addColumn<bool>("radioService");
    QTest::addColumn<bool>("failOpen");
    QTest::addColumn<int>("opened");
    QTest::addColumn<QByteArray>("written");

    const QByteArray sequence = SignCommands::kRadioServiceSequence;
    // Each raw write of the radio-service sequence opens the port on its own, so a full run opens
    // it kRadioServiceRepeats times.
    QTest::newRow("radio service, twelve raw writes")
        << true << false << SignCommands::kRadioServiceRepeats << sequence.repeated(SignCommands::kRadioServiceRepeats);
    // When the first open fails the run stops there, with one open tried and nothing written, for
    // the radio service and for the settings commands alike.
    QTest::newRow("radio service, no port") << true << true << 1 << QByteArray();
    QTest::newRow("settings, no port") << false << true << 1 << QByteArray();
}

void TestLinkWindowRules::portFailureEndsARun()
{
    QFETCH(bool, radioService);
    QFETCH(bool, failOpen);
    QFETCH(int, opened);
    QFETCH(QByteArray, written);

    LinkFixture f;
    f.port->failOpen = failOpen;
    const LinkResult result = radioService ? CommandSequence::writeRadioService(f.link)
                                           : CommandSequence::send(f.link, PortSettings::portCommands(kSerial, {}));
    QCOMPARE(bool(result), !failOpen);
    QCOMPARE(f.port->openedPaths.size(), opened);
    QCOMPARE(f.port->written().toHex(' '), written.toHex(' '));
}

// Only the four upper-case names map to a help language; other spellings, other case and Chinese
// all give Other.
void TestLinkWindowRules::helpLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<LinkHelp::Language>("help");
    QTest::newRow("FRANCAIS") << "FRANCAIS" << LinkHelp::Language::French;
    QTest::newRow("ENGLISH") << "ENGLISH" << LinkHelp::Language::English;
    QTest::newRow("NEDERLANDS") << "NEDERLANDS" << LinkHelp::Language::Dutch;
    QTest::newRow("ITALIANO") << "ITALIANO" << LinkHelp::Language::Italian;
    QTest::newRow("DUTCH is not NEDERLANDS") << "DUTCH" << LinkHelp::Language::Other;
    QTest::newRow("case counts") << "Francais" << LinkHelp::Language::Other;
    QTest::newRow("the default Chinese") << "Chinese" << LinkHelp::Language::Other;
}

void TestLinkWindowRules::helpLanguage()
{
    QFETCH(QString, language);
    QFETCH(LinkHelp::Language, help);
    QCOMPARE(LinkHelp::languageOf(language), help);
}

void TestLinkWindowRules::supportMail_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("address");
    // No address is made up: none set shows none.
    QTest::newRow("no file") << QByteArray() << QString();
    QTest::newRow("blank") << QByteArray("[system]\nSupportMail=  \n") << QString();
    // Section and key case differ from the blank row, and the address comes back as written.
    QTest::newRow("set") << QByteArray("[System]\nsupportmail=sav@pharmacie.example\n") << "sav@pharmacie.example";
}

void TestLinkWindowRules::supportMail()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, address);
    HomeFixture f(ini);
    QCOMPARE(LinkHelp::supportMail(f.home.iniPath()), address);
    // mailTo turns the address into a mailto: URL.
    if (!address.isEmpty())
        QCOMPARE(LinkHelp::mailTo(address).toString(), QStringLiteral("mailto:") + address);
    // A blank address gives an invalid URL, whatever the file holds.
    QVERIFY(!LinkHelp::mailTo(QStringLiteral(" ")).isValid());
}

// QTEST_GUILESS_MAIN runs these tests with a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestLinkWindowRules)
#include "TestLinkWindowRules.moc"
