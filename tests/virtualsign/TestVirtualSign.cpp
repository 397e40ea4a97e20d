// The virtual sign: its answers to every frame the PC sends, its reading of
// records whatever the chunking, its faults, and the program on a real
// pseudo-terminal.

#include "CommandFrame.h"
#include "Crc16.h"
#include "SerialNumber.h"
#include "SignCommands.h"
#include "StuffedFrame.h"
#include "VirtualSign.h"
#include "support/Hex.h"
#include "support/VirtualSignProcess.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// Registers the fault enum with Qt's meta-type system, which QTest::addColumn and QFETCH need for
// the fault column in faultNames_data.
Q_DECLARE_METATYPE(VirtualSign::Fault)

namespace {

// The serial most tests play; frames addressed to it are expected to be answered.
const QString kSerial = QStringLiteral("XA010-0006");
// A second played serial. kVersionQuery is addressed to it, which is why versionQuery builds its
// sign from this serial alone and why the tests feeding that query play kPlayed.
const QString kSecondSerial = QStringLiteral("XA010-0007");
// Played by no sign here, so frames to it show what goes unanswered and what does not count
// towards a fault.
const QString kStranger = QStringLiteral("XA010-0009");
// The pair most tests hand to VirtualSign, so that one sign answers both kOutlineFrame and
// kVersionQuery.
const QStringList kPlayed{kSerial, kSecondSerial};

// The payload goes in as given, so callers wrap it in withChecksum themselves where the command
// carries a sum.
QByteArray frame(const QString& serial, quint8 command, const QByteArray& payload = {})
{
    return CommandFrame::frame(CommandFrame::body(serial, command, payload));
}

// Always in the direction from the PC, addressed by the serial's address bytes; the empty default
// payload is what the version and upgrade start/end frames use.
QByteArray stuffed(const QString& serial, quint8 command, const QByteArray& payload = {})
{
    return StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromPc, CommandFrame::address(serial), command, payload);
}

// Most significant byte first, as the upgrade payloads carry offsets and totals: 1020 gives 00 00
// 03 FC.
QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes;
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xFF));
    return bytes;
}

// Joins the bytes of every answer in order and drops their delays, so tests compare what went back
// apart from the holds; faults and answersHeldAsByAnAdapter check delays on their own.
QByteArray answerBytes(const QList<VirtualSign::Answer>& answers)
{
    QByteArray bytes;
    for (const VirtualSign::Answer& answer : answers)
        bytes += answer.bytes;
    return bytes;
}

// Renders each record as one line of compact JSON, so two signs' logs can be compared as plain
// strings, element by element.
QStringList logLines(const QList<VirtualSign::Record>& records)
{
    QStringList lines;
    for (const VirtualSign::Record& record : records)
        lines << QString::fromUtf8(QJsonDocument(record.toJson()).toJson(QJsonDocument::Compact));
    return lines;
}

// Bitmap-like data full of what looks like frame boundaries: end marks,
// record starts, preambles, delimiters and escapes.
QByteArray trickyData(int size, quint32 seed)
{
    // Each pattern is picked by the state's bits from 20 upward, modulo 6.
    static const QByteArray kPatterns[] = {hex("FF27"),   hex("FF28"), hex("FF00"),
                                           hex("55FF55"), hex("7E"),   hex("FFFF7D")};
    QByteArray data;
    quint32 x = seed;
    while (data.size() < size) {
        // A linear congruential step; the same seed always yields the same bytes, so a test can
        // build identical data twice.
        x = x * 1103515245u + 12345u;
        // When bits 16 and 17 are both zero, about one step in four, a whole pattern is appended;
        // otherwise the state's top byte is.
        if (((x >> 16) & 3) == 0)
            data += kPatterns[(x >> 20) % 6];
        else
            data += char(x >> 24);
    }
    // A pattern added near the end can carry the data up to two bytes past size; truncate cuts it
    // back to exactly size.
    data.truncate(size);
    return data;
}

// An item record as the transfer writes it: no date window, plays in
// opening hours, effect 1, speed 3, pause 5.
QByteArray itemRecord(const QString& serial, quint8 number, quint8 kind, quint8 page, const QByteArray& data)
{
    // Record start and the address bytes come first, then the item number.
    QByteArray record = CommandFrame::kRecordStart + CommandFrame::address(serial);
    record.append(char(number));
    record.append(QByteArray(15, '\0'));
    record.append('\x01');
    record.append(QByteArray(4, '\0'));
    record.append('\0');
    record.append(hex("0101030500"));
    record.append(char(kind)).append(char(page));
    // The data's checksum follows the data, and the sign answers the record with that checksum; so
    // the tests expect CommandFrame::checksum(data) per record, for example 15 for the one-byte
    // data 15.
    record.append(data).append(char(CommandFrame::checksum(data)));
    return record + CommandFrame::kRecordEnd;
}

// A worked outline setting and a worked version query.
const QByteArray kOutlineFrame = hex("55FF55FF00 58413031302D30303036 E0 0101 FF28");
// stuffedFramesLeftUnanswered derives two rows from this frame: it changes the byte just before
// the closing 7E for its bad-CRC row, and the byte after 7D to 01 for its unknown-escape row.
const QByteArray kVersionQuery = hex("7E01 58413031302D30303037 E4 0000 7DE127 7E");

} // namespace

// Each slot that has a matching _data slot runs once per row that the _data slot adds, and fetches
// the row's columns by name.
class TestVirtualSign : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commandAnswers_data();
    void commandAnswers();
    void programTransactionWithBitmapPages_data();
    void programTransactionWithBitmapPages();
    void retriedRecordNeedsNoNewPreamble();
    void anyChunkingGivesTheSameAnswersAndLog_data();
    void anyChunkingGivesTheSameAnswersAndLog();
    void versionQuery_data();
    void versionQuery();
    void stuffedFramesLeftUnanswered_data();
    void stuffedFramesLeftUnanswered();
    void upgradeIsAssembled();
    void upgradeBlocksAreChecked_data();
    void upgradeBlocksAreChecked();
    void failBlockRefusesOneBlockEveryTime();
    void wholeFirmwareGivesTheNewVersion();
    void writtenOptionsAreReadBack();
    void faults_data();
    void faults();
    void answersHeldAsByAnAdapter_data();
    void answersHeldAsByAnAdapter();
    void faultNames_data();
    void faultNames();
    void bytesOutsideFramesAreRawRecords();
    void abandonedFramesDoNotSwallowTheNext_data();
    void abandonedFramesDoNotSwallowTheNext();
    void programOnPseudoTerminal();
    void linkPathHandling_data();
    void linkPathHandling();
};

// Each row is a line fed to a fresh sign playing kPlayed, paired with the bytes it must answer; an
// empty answer means the sign stays silent.
void TestVirtualSign::commandAnswers_data()
{
    using namespace SignCommands;
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("answer");

    const QByteArray workingHours = QByteArray(112, '1');
    const QByteArray periods = QByteArray(72, '2');
    // kOutlineFrame is written out byte by byte, so this row also checks the framing that frame()
    // builds for the other rows.
    QTest::newRow("outline E0: AA") << kOutlineFrame << hex("AA");
    // The payload's last byte 02 is the sum of 01 and 01, and the answer is that sum.
    QTest::newRow("synchronise AD: its sum") << hex("55FF55FF00 58413031302D30303036 AD 010102 FF28") << hex("02");
    QTest::newRow("master A0: AA") << frame(kSerial, SetMaster, CommandFrame::withChecksum("00000-0000")) << hex("AA");
    QTest::newRow("driver style A3: echo") << frame(kSerial, DriverStyle, hex("0202")) << hex("02");
    QTest::newRow("rotation AB: echo") << frame(kSerial, Rotation, hex("0303")) << hex("03");
    QTest::newRow("random play AC: echo") << frame(kSerial, RandomPlay, hex("0101")) << hex("01");
    // The answer is the payload's byte sum modulo 256: '2'+'3'+'3'+'0' is 0x32+0x33+0x33+0x30 =
    // 0xC8.
    QTest::newRow("switch-off A5: sum") << frame(kSerial, SwitchOffTime, CommandFrame::withChecksum("2330"))
                                        << hex("C8");
    // Likewise 0x30+0x38+0x33+0x30 = 0xCB.
    QTest::newRow("switch-on A6: sum") << frame(kSerial, SwitchOnTime, CommandFrame::withChecksum("0830")) << hex("CB");
    QTest::newRow("working hours DB: sum") << frame(kSerial, WorkingHours, CommandFrame::withChecksum(workingHours))
                                           << QByteArray(1, char(CommandFrame::checksum(workingHours)));
    QTest::newRow("special periods DD: sum") << frame(kSerial, SpecialPeriods, CommandFrame::withChecksum(periods))
                                             << QByteArray(1, char(CommandFrame::checksum(periods)));
    QTest::newRow("clock DA: AA") << frame(kSerial, SetClock, hex("45303234303331353530393035")) << hex("AA");
    QTest::newRow("brightness DC: AA") << frame(kSerial, BrightnessNormal, "3") << hex("AA");
    QTest::newRow("brightness DE: AA") << frame(kSerial, BrightnessSpecial, "0") << hex("AA");
    QTest::newRow("temperature E1 of -1: AA") << frame(kSerial, TemperatureCorrection, hex("FFFF")) << hex("AA");
    // 0B B8 is 3000, the counter's default, high byte first.
    QTest::newRow("counter A2: two bytes high first") << frame(kSerial, ReadCounter) << hex("0BB8");
    QTest::newRow("options A9: four bytes") << frame(kSerial, ReadSystemOptions) << hex("00010206");
    // The payload holds FF 27, yet the frame is not cut there; the sum 00+03+FF+27+05 = 0x12E
    // keeps only its low byte, 2E.
    QTest::newRow("random list F8 holding FF 27: sum")
        << frame(kSerial, RandomList, CommandFrame::withChecksum(hex("0003FF2705"))) << hex("2E");
    // No withChecksum here, because the trailing 00 is already the sum of 00 00.
    QTest::newRow("empty random list F8: sum 00") << frame(kSerial, RandomList, hex("000000")) << hex("00");
    // An item record written out by hand in the layout itemRecord builds: one data byte 15
    // followed by its sum 15, and answered with that sum.
    QTest::newRow("item record: its sum")
        << hex("55FF55 FF00 58413031302D30303036 01 000000000000000000000000000000 01 00000000 00"
               "0101030500 15 01 15 15 FF27 FF28")
        << hex("15");
    // The every-sign address is answered for A4, but not for E0 in the row below.
    QTest::newRow("service A4 to every sign: AA") << frame(SerialNumber::kEverySign, ServiceToAll) << hex("AA");
    QTest::newRow("second serial played") << frame(kSecondSerial, Outline, hex("0000")) << hex("AA");
    QTest::newRow("another sign's frame: nothing") << frame(kStranger, Outline, hex("0101")) << QByteArray();
    QTest::newRow("another sign's A4: nothing") << frame(kStranger, ServiceToAll) << QByteArray();
    QTest::newRow("every-sign address for E0: nothing")
        << frame(SerialNumber::kEverySign, Outline, hex("0101")) << QByteArray();
    // A1 is not answered, yet commandAnswers still requires a Command record for it.
    QTest::newRow("unknown command: nothing") << frame(kSerial, 0xA1, hex("0101")) << QByteArray();
}

void TestVirtualSign::commandAnswers()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, answer);

    VirtualSign sign(kPlayed);
    const QList<VirtualSign::Answer> answers = sign.feed(line);
    // With default options no answer is held back, so every delay is zero.
    QCOMPARE(answerBytes(answers), answer);
    for (const VirtualSign::Answer& a : answers)
        QCOMPARE(a.delayMs, 0);

    // The first record describes the fed line even when nothing went back; its answer field must
    // equal what was returned, empty included.
    const QList<VirtualSign::Record> records = sign.takeRecords();
    QVERIFY(!records.isEmpty());
    const VirtualSign::Record& record = records.first();
    QCOMPARE(record.type, VirtualSign::RecordType::Command);
    QCOMPARE(record.answer, answer);
    // A note mentioning length would mean the sign measured the frame differently from how it was
    // built.
    QVERIFY2(!record.note.contains(QLatin1String("length")), qPrintable(record.note));
    // toBool(true) lets a record without sum_ok pass; only an explicit false fails.
    QVERIFY(record.details.value(QStringLiteral("sum_ok")).toBool(true));
    // The record may hold the line without its trailing end mark.
    QVERIFY(record.bytes == line || record.bytes + CommandFrame::kEnd == line);
    // Nothing of the line may be left buffered once its frame has been read.
    QVERIFY(!sign.hasPendingInput());
}

// Each row gives a serial, the size of each page's data and the page count; the sign derives its
// class from the serial, and each row pairs the serial with a page size as the row names state.
void TestVirtualSign::programTransactionWithBitmapPages_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<int>("pageBytes");
    QTest::addColumn<int>("pages");

    QTest::newRow("XA0, three pages of 96") << QStringLiteral("XA010-0006") << 96 << 3;
    QTest::newRow("XC1, one page of 216") << QStringLiteral("XC110-0001") << 216 << 1;
    QTest::newRow("XH1 plays as XC, 216") << QStringLiteral("XH110-0001") << 216 << 2;
    QTest::newRow("XA5, two pages of 384") << QStringLiteral("XA510-0001") << 384 << 2;
    QTest::newRow("XB7, one page of 384") << QStringLiteral("XB710-0001") << 384 << 1;
    QTest::newRow("XA7 text2, one page of 96") << QStringLiteral("XA710-0001") << 96 << 1;
    QTest::newRow("XA0, twelve pages over two item numbers") << QStringLiteral("XA010-0006") << 96 << 12;
}

void TestVirtualSign::programTransactionWithBitmapPages()
{
    QFETCH(QString, serial);
    QFETCH(int, pageBytes);
    QFETCH(int, pages);

    // One preamble, an animation item, a text item page by page, a lone end mark.
    QByteArray line = CommandFrame::kPreamble;
    // An animation item numbered 1 with one data byte; its expected answer is 15, the sum of that
    // byte.
    const QByteArray animation = itemRecord(serial, 1, 0x15, 0x01, hex("15"));
    line += animation;
    QList<QByteArray> records{animation};
    QByteArray expected = hex("15");
    for (int k = 0; k < pages; ++k) {
        // Seeded by page index, so every page differs and each is full of frame-like bytes.
        const QByteArray data = trickyData(pageBytes, quint32(k + 1));
        // With up to eight pages, every page is kind F5. With more, the first eight pages take F6
        // and the rest F7, so twelve pages give eight F6 then four F7.
        const quint8 kind = pages <= 8 ? 0xF5 : k < 8 ? 0xF6 : 0xF7;
        // Pages after the eighth move to item number 3, so twelve pages span items 2 and 3.
        const quint8 number = pages > 8 && k >= 8 ? 3 : 2;
        // The page byte is pages*16+k: three pages give 30, 31, 32, and twelve give C0 up to CB,
        // still within a byte.
        const QByteArray record = itemRecord(serial, number, kind, quint8(pages * 16 + k), data);
        line += record;
        records << record;
        expected += char(CommandFrame::checksum(data));
    }
    // A single end mark closes the whole transaction, after the last record.
    line += CommandFrame::kEnd;

    // The sign plays only the row's serial, so every record in the line must be addressed to it to
    // be answered.
    VirtualSign sign({serial});
    QCOMPARE(answerBytes(sign.feed(line)), expected);

    const QList<VirtualSign::Record> log = sign.takeRecords();
    // One record per item record, with the preamble logged together with the first one, plus one
    // End record for the closing mark.
    QCOMPARE(log.size(), records.size() + 1);
    QCOMPARE(log.first().bytes, CommandFrame::kPreamble + records.first());
    for (int i = 1; i < records.size(); ++i) {
        QCOMPARE(log.at(i).type, VirtualSign::RecordType::Command);
        QCOMPARE(log.at(i).bytes, records.at(i));
        QCOMPARE(log.at(i).details.value(QStringLiteral("sum_ok")).toBool(), true);
    }
    QCOMPARE(log.last().type, VirtualSign::RecordType::End);
    QCOMPARE(log.last().bytes, CommandFrame::kEnd);
}

void TestVirtualSign::retriedRecordNeedsNoNewPreamble()
{
    // A settings transaction whose first answer went astray: the record and
    // its end mark again, then the closing end mark once more.
    const QByteArray record =
        CommandFrame::body(kSerial, SignCommands::SwitchOffTime, CommandFrame::withChecksum("2330")) +
        CommandFrame::kEnd;
    VirtualSign sign({kSerial});
    // The preamble opens the transaction once, and the first record is answered with its sum C8.
    QCOMPARE(answerBytes(sign.feed(CommandFrame::kPreamble + record)), hex("C8"));
    // Fed again without a preamble, the same record is still read and answered.
    QCOMPARE(answerBytes(sign.feed(record)), hex("C8"));
    // The closing end mark on its own is logged as End and answered with nothing.
    QCOMPARE(answerBytes(sign.feed(CommandFrame::kEnd)), QByteArray());

    const QList<VirtualSign::Record> log = sign.takeRecords();
    // Three records: the first with its preamble, the retry, and the End.
    QCOMPARE(log.size(), 3);
    QCOMPARE(log.at(0).bytes, CommandFrame::kPreamble + record);
    QCOMPARE(log.at(1).bytes, record);
    QCOMPARE(log.at(2).type, VirtualSign::RecordType::End);
}

// Sizes of 1, 2, 5 and 17 bytes cut frames, escapes and end marks at varied points.
void TestVirtualSign::anyChunkingGivesTheSameAnswersAndLog_data()
{
    QTest::addColumn<int>("chunk");
    QTest::newRow("one byte") << 1;
    QTest::newRow("two bytes") << 2;
    QTest::newRow("five bytes") << 5;
    QTest::newRow("seventeen bytes") << 17;
}

void TestVirtualSign::anyChunkingGivesTheSameAnswersAndLog()
{
    QFETCH(int, chunk);

    // The line mixes every kind of input the sign reads, so chunk boundaries fall inside each
    // parser state.
    QByteArray line = kOutlineFrame;
    line += CommandFrame::kPreamble;
    line += itemRecord(kSerial, 1, 0xF5, 0x20, trickyData(96, 7));
    line += itemRecord(kSerial, 1, 0xF5, 0x21, trickyData(96, 8));
    line += CommandFrame::kEnd;
    line += kVersionQuery;
    // No upgrade start comes before this block; the test needs only the same answer and log
    // whether the line is fed whole or in pieces.
    line += stuffed(kSerial, StuffedFrame::kUpgradeData, hex("00000000") + trickyData(300, 9));
    line += frame(kSerial, SignCommands::WriteSystemOptions, CommandFrame::withChecksum(hex("01050310")));
    line += frame(kSerial, SignCommands::ReadSystemOptions);
    line += SignCommands::kRadioServiceSequence;
    line += "Startdisplay";

    // Plays both serials, because kVersionQuery goes to the second one.
    VirtualSign whole(kPlayed);
    const QByteArray wholeAnswers = answerBytes(whole.feed(line));
    const QStringList wholeLog = logLines(whole.takeRecords());
    // Ten records: the outline, the first item record with its preamble, the second item record,
    // the end mark, the version query, the upgrade block, the two options frames, the radio
    // sequence and the text.
    QCOMPARE(wholeLog.size(), 10);

    VirtualSign pieces(kPlayed);
    QByteArray piecesAnswers;
    // mid clips the last chunk at the line's end, so the final piece may be shorter than chunk.
    for (int i = 0; i < line.size(); i += chunk)
        piecesAnswers += answerBytes(pieces.feed(line.mid(i, chunk)));
    QCOMPARE(piecesAnswers, wholeAnswers);
    // The logs must match line by line, not only in count, so every record's bytes, notes and
    // details must come out the same.
    QCOMPARE(logLines(pieces.takeRecords()), wholeLog);
}

void TestVirtualSign::versionQuery_data()
{
    QTest::addColumn<QByteArray>("versionBytes");
    QTest::addColumn<double>("version");
    // An empty row keeps the default options' version, which the row expects to decode to
    // 190123.5; the second row expects 06 02 10 00 to decode to 60210.0.
    QTest::newRow("default 19 01 23 05") << QByteArray() << 190123.5;
    QTest::newRow("06 02 10 00") << hex("06021000") << 60210.0;
}

void TestVirtualSign::versionQuery()
{
    QFETCH(QByteArray, versionBytes);
    QFETCH(double, version);

    VirtualSign::Options options;
    if (!versionBytes.isEmpty())
        options.version = versionBytes;
    VirtualSign sign({kSecondSerial}, options);
    const QByteArray answer = answerBytes(sign.feed(kVersionQuery));

    // Layout checked below: 7E and direction 02, the address at 2 to 11, the command at 12, the
    // version at 15 to 18, and the closing delimiter.
    QCOMPARE(answer.size(), StuffedFrame::kVersionAnswerSize);
    QCOMPARE(answer.left(2), hex("7E02"));
    QCOMPARE(answer.mid(2, 10), CommandFrame::address(kSecondSerial));
    QCOMPARE(quint8(answer.at(12)), StuffedFrame::kVersion);
    QCOMPARE(answer.mid(15, 4), options.version);
    QCOMPARE(answer.back(), StuffedFrame::kDelimiter);
    // Unstuffs everything between the two delimiters; the content's last two bytes, at 18 and 19,
    // are a CRC-16 of the rest, high byte first.
    const auto content = StuffedFrame::UnstuffBytes(answer.mid(1, answer.size() - 2));
    QVERIFY(content);
    QCOMPARE(Crc16(content->chopped(2)), quint16(quint8(content->at(18)) << 8 | quint8(content->at(19))));
    // The same decoder the link uses must read the sign's answer as Ok.
    const StuffedFrame::VersionAnswer decoded = StuffedFrame::DecodeVersion(answer);
    QCOMPARE(decoded.status, StuffedFrame::VersionAnswer::Ok);
    QCOMPARE(decoded.version, version);
}

void TestVirtualSign::stuffedFramesLeftUnanswered_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("note");

    QByteArray badCrc = kVersionQuery;
    // Changes the byte just before the closing 7E, which belongs to the CRC, so only the CRC check
    // fails.
    badCrc[badCrc.size() - 2] = char(0x28);
    QTest::newRow("bad CRC") << badCrc << QStringLiteral("bad crc");
    // Matches kVersionQuery except that the byte after 7D is changed from E1 to 01.
    QTest::newRow("unknown escape") << hex("7E01 58413031302D30303037 E4 0000 7D0127 7E")
                                    << QStringLiteral("unknown escape");
    QTest::newRow("another sign") << stuffed(kStranger, StuffedFrame::kVersion) << QStringLiteral("not addressed");
    // Direction kFromSign, as the sign itself sends; the sign leaves it unanswered.
    QTest::newRow("from a sign") << StuffedFrame::BuildStuffedFrame(
                                        StuffedFrame::kFromSign, CommandFrame::address(kSerial), StuffedFrame::kVersion)
                                 << QStringLiteral("direction 02");
    QTest::newRow("unknown command") << stuffed(kSerial, 0xE9) << QStringLiteral("unknown command");
}

void TestVirtualSign::stuffedFramesLeftUnanswered()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, note);

    VirtualSign sign(kPlayed);
    // Every bad frame goes unanswered.
    QCOMPARE(answerBytes(sign.feed(line)), QByteArray());
    // The frame after it is read as usual.
    QCOMPARE(answerBytes(sign.feed(kVersionQuery)).size(), StuffedFrame::kVersionAnswerSize);
    const QList<VirtualSign::Record> log = sign.takeRecords();
    // Two records: the refused frame with its note, then the query that followed it.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.first().bytes, line);
    QCOMPARE(log.first().note, note);
    QVERIFY(log.first().answer.isEmpty());
}

void TestVirtualSign::upgradeIsAssembled()
{
    // The 1500 bytes of firmware go in two data blocks, 1020 bytes at offset 0 and 480 at offset
    // 1020; the 1000-byte animation goes in two E7 blocks of 980 and 20 bytes.
    const QByteArray firmware = trickyData(1500, 3);
    const QByteArray animation = trickyData(1000, 4);
    const auto animationBlock = [&](int offset, int size) {
        // The payload layout matches the animationBlock helper below: animation number 0007, mark
        // 1312068D, 0003 007E, the total 1000 and the block's offset.
        const QByteArray payload =
            hex("0007 1312068D 0003 007E") + bigEndian32(quint32(animation.size())) + bigEndian32(quint32(offset));
        return stuffed(kSerial, StuffedFrame::kUpgradeE7, payload + animation.mid(offset, size));
    };
    // The animation blocks come without a start frame of their own, as they also do in
    // upgradeBlocksAreChecked's animation rows.
    const QList<QByteArray> frames{
        stuffed(kSerial, StuffedFrame::kUpgradeStart),
        stuffed(kSerial, StuffedFrame::kUpgradeData, hex("00000000") + firmware.left(1020)),
        stuffed(kSerial, StuffedFrame::kUpgradeData, bigEndian32(1020) + firmware.mid(1020)),
        stuffed(kSerial, StuffedFrame::kUpgradeEnd),
        animationBlock(0, 980),
        animationBlock(980, 20),
    };

    VirtualSign sign({kSerial});
    for (const QByteArray& f : frames) {
        const QByteArray answer = answerBytes(sign.feed(f));
        // Every frame, start and end included, gets an accepted status sent in the sign's
        // direction and echoing the frame's command byte at index 12.
        QVERIFY(StuffedFrame::IsStatusAccepted(answer));
        QCOMPARE(answer.at(1), char(StuffedFrame::kFromSign));
        QCOMPARE(answer.at(12), f.at(12));
    }
    // Both pieces join into the original bytes in order, and the second serial receives nothing.
    QVERIFY(sign.firmwareComplete(kSerial));
    QCOMPARE(sign.firmware(kSerial), firmware);
    QCOMPARE(sign.animations(kSerial).value(7), animation);
    QVERIFY(sign.firmware(kSecondSerial).isEmpty());
    // Each assembled file is handed over once: the firmware, and the animation named by its number
    // 7.
    const QList<VirtualSign::Received> received = sign.takeReceived();
    QCOMPARE(received.size(), 2);
    QCOMPARE(received.at(0).name, QStringLiteral("firmware.bin"));
    QCOMPARE(received.at(0).bytes, firmware);
    QCOMPARE(received.at(1).name, QStringLiteral("animation-7.txtbin"));
    QCOMPARE(received.at(1).bytes, animation);

    const QList<VirtualSign::Record> log = sign.takeRecords();
    // One record per frame; index 2 is the second data block and index 5 the last animation block.
    QCOMPARE(log.size(), frames.size());
    QCOMPARE(log.at(2).details.value(QStringLiteral("offset")).toInt(), 1020);
    QCOMPARE(log.at(5).details.value(QStringLiteral("animation")).toInt(), 7);
    QCOMPARE(log.at(5).details.value(QStringLiteral("total")).toInt(), 1000);
}

namespace {

// An E7 block: two bytes of animation number high first, the mark, 0003 007E, then total and
// offset as 32-bit big-endian values, then the bytes. The mark is a parameter so that a row can
// send a wrong one.
QByteArray animationBlock(int number, quint32 total, quint32 offset, const QByteArray& bytes,
                          const QByteArray& mark = hex("1312068D"))
{
    QByteArray payload;
    payload.append(char(number >> 8)).append(char(number & 0xFF)).append(mark).append(hex("0003 007E"));
    payload += bigEndian32(total) + bigEndian32(offset) + bytes;
    return stuffed(kSerial, StuffedFrame::kUpgradeE7, payload);
}

// A data block: a 32-bit big-endian offset followed by the bytes.
QByteArray firmwareBlock(quint32 offset, const QByteArray& bytes)
{
    return stuffed(kSerial, StuffedFrame::kUpgradeData, bigEndian32(offset) + bytes);
}

} // namespace

// Every block is checked as a sign checks it; a bad one is answered with
// the failure status and kept nowhere, and the ones before it stay.
void TestVirtualSign::upgradeBlocksAreChecked_data()
{
    QTest::addColumn<QList<QByteArray>>("before");
    QTest::addColumn<QByteArray>("bad");
    QTest::addColumn<QString>("note");

    const QByteArray start = stuffed(kSerial, StuffedFrame::kUpgradeStart);
    const QByteArray full(1020, 'f');
    const QByteArray a980(980, 'a');
    // No start frame comes before it, so it is refused with the note "no start".
    QTest::newRow("firmware without start") << QList<QByteArray>{} << firmwareBlock(0, "near") << "no start";
    // 0xFFFFFFF0/1020*1020 is 4294967040, the largest multiple of 1020 not above 0xFFFFFFF0: on
    // the grid, far past anything received, and with one byte still under 2^32.
    QTest::newRow("firmware too far out")
        << QList<QByteArray>{start} << firmwareBlock(0xFFFFFFF0u / 1020 * 1020, "x") << "offset";
    // After one full block at 0 the next must be at 1020; 2040 leaves a gap.
    QTest::newRow("firmware gap") << QList<QByteArray>{start, firmwareBlock(0, full)} << firmwareBlock(2040, "x")
                                  << "offset";
    // Offsets go in steps of 1020, and 2 is off that grid.
    QTest::newRow("firmware offset off the grid") << QList<QByteArray>{start} << firmwareBlock(2, "near") << "offset";
    // 1021 bytes, one more than a full block.
    QTest::newRow("firmware block too big") << QList<QByteArray>{start} << firmwareBlock(0, full + "x") << "size";
    // Once a five-byte block is taken at 0, a block at 1020 is refused for its offset.
    QTest::newRow("firmware after a short block")
        << QList<QByteArray>{start, firmwareBlock(0, "short")} << firmwareBlock(1020, "x") << "offset";
    // Mark 13120600 in place of 1312068D.
    QTest::newRow("animation mark") << QList<QByteArray>{} << animationBlock(7, 1000, 0, a980, hex("13120600"))
                                    << "mark";
    // 980 bytes against a total of only 900.
    QTest::newRow("animation beyond total") << QList<QByteArray>{} << animationBlock(7, 900, 0, a980) << "total";
    // Three bytes at offset 0 of a total of 1000; a short block is accepted where it ends the
    // total, as the 20-byte block in upgradeIsAssembled is.
    QTest::newRow("animation short before the end")
        << QList<QByteArray>{} << animationBlock(7, 1000, 0, "abc") << "size";
    // The second block claims 1001 where the first claimed 1000, though its 21 bytes at 980 would
    // end exactly at 1001.
    QTest::newRow("animation total changes") << QList<QByteArray>{animationBlock(7, 1000, 0, a980)}
                                             << animationBlock(7, 1001, 980, "abcdefghijklmnopqrstu") << "total";
    // After a block at 0 the next must be at 980; 1960 skips one.
    QTest::newRow("animation gap") << QList<QByteArray>{animationBlock(7, 3000, 0, a980)}
                                   << animationBlock(7, 3000, 1960, QByteArray(980, 'b')) << "offset";
    // 980*2191309 is 2147482820, the largest multiple of 980 not above 2^31-1, and the total is
    // one byte past it; the row expects the refusal to name the total.
    QTest::newRow("animation too far out")
        << QList<QByteArray>{} << animationBlock(7, 980u * 2191309 + 1, 980u * 2191309, "x") << "total";
}

void TestVirtualSign::upgradeBlocksAreChecked()
{
    QFETCH(QList<QByteArray>, before);
    QFETCH(QByteArray, bad);
    QFETCH(QString, note);

    VirtualSign sign({kSerial});
    // Every earlier frame must be accepted, so the bad block is the only refusal.
    for (const QByteArray& f : before)
        QVERIFY(StuffedFrame::IsStatusAccepted(answerBytes(sign.feed(f))));
    // Snapshots taken before the bad block and compared after it, to show nothing of the bad block
    // was kept.
    const QByteArray firmware = sign.firmware(kSerial);
    const QMap<int, QByteArray> animations = sign.animations(kSerial);
    const QByteArray answer = answerBytes(sign.feed(bad));
    // A refusal is still an answer, not silence.
    QVERIFY(!answer.isEmpty());
    QVERIFY(!StuffedFrame::IsStatusAccepted(answer));
    // The last record is the bad block's, and its note names the check that failed.
    QCOMPARE(sign.takeRecords().last().note, note);
    QCOMPARE(sign.firmware(kSerial), firmware);
    QCOMPARE(sign.animations(kSerial), animations);
}

void TestVirtualSign::failBlockRefusesOneBlockEveryTime()
{
    VirtualSign::Options options;
    QString error;
    // fail-block=2 makes the second firmware block the refused one.
    QVERIFY(VirtualSign::parseFault(QStringLiteral("fail-block=2"), &options, &error));
    VirtualSign sign({kSerial}, options);
    const QByteArray full(1020, 'f');
    QVERIFY(StuffedFrame::IsStatusAccepted(answerBytes(sign.feed(stuffed(kSerial, StuffedFrame::kUpgradeStart)))));
    QVERIFY(StuffedFrame::IsStatusAccepted(answerBytes(sign.feed(firmwareBlock(0, full)))));
    // Refused on each of three tries, not only the first.
    for (int attempt = 0; attempt < 3; ++attempt)
        QVERIFY(!StuffedFrame::IsStatusAccepted(answerBytes(sign.feed(firmwareBlock(1020, "second")))));
    // The first block again is still the first: accepted.
    QVERIFY(StuffedFrame::IsStatusAccepted(answerBytes(sign.feed(firmwareBlock(0, full)))));
    // Resending block 0 replaces it rather than appending, so the firmware stays 1020 bytes.
    QCOMPARE(sign.firmware(kSerial), full);
}

void TestVirtualSign::wholeFirmwareGivesTheNewVersion()
{
    VirtualSign sign({kSerial, kSecondSerial});
    QByteArray firmware(2040, 'x');
    // The test places its new version, 19 08 26 12, at bytes 4 to 7 of the image.
    firmware.replace(4, 4, hex("19082612"));
    const QList<QByteArray> frames{stuffed(kSerial, StuffedFrame::kUpgradeStart), firmwareBlock(0, firmware.left(1020)),
                                   firmwareBlock(1020, firmware.mid(1020)),
                                   stuffed(kSerial, StuffedFrame::kUpgradeEnd)};
    for (const QByteArray& f : frames) {
        // Before the end the sign still has its old version.
        QCOMPARE(sign.version(kSerial), VirtualSign::Options().version);
        QVERIFY(StuffedFrame::IsStatusAccepted(answerBytes(sign.feed(f))));
    }
    QCOMPARE(sign.version(kSerial), hex("19082612"));
    // Only the upgraded serial changes; the other keeps the default version.
    QCOMPARE(sign.version(kSecondSerial), VirtualSign::Options().version);
    const QByteArray answer = answerBytes(sign.feed(stuffed(kSerial, StuffedFrame::kVersion)));
    // Read back through a version query, 19 08 26 12 decodes to 190826.18.
    QCOMPARE(StuffedFrame::DecodeVersion(answer).version, 190826.18);
}

void TestVirtualSign::writtenOptionsAreReadBack()
{
    VirtualSign::Options options;
    // Options given at construction are what the first A9 read returns.
    options.systemOptions = hex("01010003");
    VirtualSign sign({kSerial}, options);
    QCOMPARE(answerBytes(sign.feed(frame(kSerial, SignCommands::ReadSystemOptions))), hex("01010003"));
    const QByteArray written = CommandFrame::withChecksum(hex("00050210"));
    // The answer to the write is the last byte of what withChecksum produced.
    QCOMPARE(answerBytes(sign.feed(frame(kSerial, SignCommands::WriteSystemOptions, written))), written.right(1));
    QCOMPARE(answerBytes(sign.feed(frame(kSerial, SignCommands::ReadSystemOptions))), hex("00050210"));
    // systemOptions() reports the same value the read returned.
    QCOMPARE(sign.systemOptions(), hex("00050210"));
}

void TestVirtualSign::faults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QList<QByteArray>>("answers");
    QTest::addColumn<int>("delayMs");

    const QByteArray address = CommandFrame::address(kSerial);
    const QByteArray garbage = hex("000102030405060708090A0B");
    const QByteArray upgradeStart = stuffed(kSerial, StuffedFrame::kUpgradeStart);
    const QByteArray readOptions = frame(kSerial, SignCommands::ReadSystemOptions);
    // The payload's sum byte 02 is the usual answer; wrong-echo turns it into 03.
    const QByteArray synchronise = frame(kSerial, SignCommands::SynchroniseRandom, hex("010102"));

    // With silent set, neither the command frame nor the stuffed frame is answered.
    QTest::newRow("silent") << QStringLiteral("silent") << kOutlineFrame + upgradeStart << QList<QByteArray>() << 0;
    // The wrong-echo rows expect the usual answer changed by one: AA becomes AB, 02 becomes 03,
    // options ending 06 end in 07, and the upgrade status carries 01.
    QTest::newRow("wrong-echo, AA") << QStringLiteral("wrong-echo") << kOutlineFrame << QList<QByteArray>{hex("AB")}
                                    << 0;
    QTest::newRow("wrong-echo, sum") << QStringLiteral("wrong-echo") << synchronise << QList<QByteArray>{hex("03")}
                                     << 0;
    QTest::newRow("wrong-echo, options") << QStringLiteral("wrong-echo") << readOptions
                                         << QList<QByteArray>{hex("00010207")} << 0;
    QTest::newRow("wrong-echo, upgrade status")
        << QStringLiteral("wrong-echo") << upgradeStart
        << QList<QByteArray>{StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromSign, address,
                                                             StuffedFrame::kUpgradeStart, hex("01"))}
        << 0;
    // late gives the right answer, held for kLateDelayMs.
    QTest::newRow("late") << QStringLiteral("late") << kOutlineFrame << QList<QByteArray>{hex("AA")}
                          << VirtualSign::kLateDelayMs;
    // garbage sends twelve fixed bytes in place of the answer, for command and stuffed frames
    // alike.
    QTest::newRow("garbage, command") << QStringLiteral("garbage") << kOutlineFrame << QList<QByteArray>{garbage} << 0;
    QTest::newRow("garbage, stuffed") << QStringLiteral("garbage") << upgradeStart << QList<QByteArray>{garbage} << 0;
    // Three answerable frames, of which only the first two are answered: AA and the sum 02.
    QTest::newRow("drop-after=2") << QStringLiteral("drop-after=2") << kOutlineFrame + synchronise + readOptions
                                  << QList<QByteArray>{hex("AA"), hex("02")} << 0;
    QTest::newRow("drop-after=0") << QStringLiteral("drop-after=0") << kOutlineFrame << QList<QByteArray>() << 0;
    // Only the second answer is altered, 02 to 03; the first and third keep AA.
    QTest::newRow("wrong-echo-at=2: only the second answer")
        << QStringLiteral("wrong-echo-at=2") << kOutlineFrame + synchronise + kOutlineFrame
        << QList<QByteArray>{hex("AA"), hex("03"), hex("AA")} << 0;
    // The stranger's frame goes unanswered and does not use up the one answer drop-after=1 allows,
    // so the outline is still answered.
    QTest::newRow("other signs' frames do not count")
        << QStringLiteral("drop-after=1") << frame(kStranger, SignCommands::ReadCounter) + kOutlineFrame
        << QList<QByteArray>{hex("AA")} << 0;
}

void TestVirtualSign::faults()
{
    QFETCH(QString, fault);
    QFETCH(QByteArray, line);
    QFETCH(QList<QByteArray>, answers);
    QFETCH(int, delayMs);

    VirtualSign::Options options;
    QString error;
    QVERIFY2(VirtualSign::parseFault(fault, &options, &error), qPrintable(error));
    VirtualSign sign({kSerial}, options);
    const QList<VirtualSign::Answer> given = sign.feed(line);
    // Counts are compared first, so a missing or extra answer fails before the byte comparisons.
    QCOMPARE(given.size(), answers.size());
    for (int i = 0; i < given.size(); ++i) {
        QCOMPARE(given.at(i).bytes, answers.at(i));
        QCOMPARE(given.at(i).delayMs, delayMs);
    }
    // The log says what went back, or that nothing did.
    int logged = 0;
    // Only records that carry an answer are matched, in order, against the expected answers;
    // silent frames are skipped.
    for (const VirtualSign::Record& record : sign.takeRecords()) {
        if (!record.answer.isEmpty())
            QCOMPARE(record.answer, answers.at(logged++));
    }
    // Also fails if an expected answer has no record.
    QCOMPARE(logged, answers.size());
}

void TestVirtualSign::answersHeldAsByAnAdapter_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("delayMs"); // of every answer
    // An empty fault leaves the options as set, so this row tests the 16 ms hold alone.
    QTest::newRow("each answer, the command's and the stuffed one") << QString() << 16;
    // late adds to the hold: kLateDelayMs plus 16.
    QTest::newRow("on top of a late answer") << QStringLiteral("late") << VirtualSign::kLateDelayMs + 16;
}

void TestVirtualSign::answersHeldAsByAnAdapter()
{
    QFETCH(QString, fault);
    QFETCH(int, delayMs);
    VirtualSign::Options options;
    options.answerDelayMs = 16;
    QString error;
    // The empty row skips parseFault; the other row's fault must parse.
    QVERIFY(fault.isEmpty() || VirtualSign::parseFault(fault, &options, &error));
    VirtualSign sign({kSerial, kSecondSerial}, options);
    // One command frame to kSerial and one stuffed frame to kSecondSerial, and both are answered.
    const QList<VirtualSign::Answer> answers = sign.feed(kOutlineFrame + kVersionQuery);
    QCOMPARE(answers.size(), 2);
    for (const VirtualSign::Answer& answer : answers)
        QCOMPARE(answer.delayMs, delayMs);
    // The log says how long each was held.
    for (const VirtualSign::Record& record : sign.takeRecords())
        QCOMPARE(record.toJson().value(QStringLiteral("delay_ms")).toInt(), delayMs);
}

void TestVirtualSign::faultNames_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<VirtualSign::Fault>("fault");
    QTest::addColumn<int>("count");
    using F = VirtualSign::Fault;
    // Each row gives the text, whether it parses, the fault it sets and its count; text that does
    // not parse leaves the fault None and the count zero.
    QTest::newRow("drop-after=12") << QStringLiteral("drop-after=12") << true << F::DropAfter << 12;
    // Zero is accepted for drop-after, and the faults test shows it answers nothing; the rows
    // below refuse zero for wrong-echo-at and fail-block.
    QTest::newRow("drop-after=0") << QStringLiteral("drop-after=0") << true << F::DropAfter << 0;
    QTest::newRow("drop-after=-1") << QStringLiteral("drop-after=-1") << false << F::None << 0;
    QTest::newRow("drop-after=x") << QStringLiteral("drop-after=x") << false << F::None << 0;
    // A fault that takes a count is refused without its =count.
    QTest::newRow("drop-after") << QStringLiteral("drop-after") << false << F::None << 0;
    QTest::newRow("wrong-echo-at=9") << QStringLiteral("wrong-echo-at=9") << true << F::WrongEchoAt << 9;
    QTest::newRow("wrong-echo-at=0") << QStringLiteral("wrong-echo-at=0") << false << F::None << 0;
    QTest::newRow("wrong-echo") << QStringLiteral("wrong-echo") << true << F::WrongEcho << 0;
    QTest::newRow("fail-block=3") << QStringLiteral("fail-block=3") << true << F::FailBlock << 3;
    QTest::newRow("fail-block=0") << QStringLiteral("fail-block=0") << false << F::None << 0;
    // Names are matched case by case: Silent is refused, while silent parses in faults_data.
    QTest::newRow("Silent") << QStringLiteral("Silent") << false << F::None << 0;
    QTest::newRow("empty") << QString() << false << F::None << 0;
}

void TestVirtualSign::faultNames()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(VirtualSign::Fault, fault);
    QFETCH(int, count);
    VirtualSign::Options options;
    QString error;
    QCOMPARE(VirtualSign::parseFault(text, &options, &error), valid);
    // An error message is set exactly when parsing fails.
    QCOMPARE(error.isEmpty(), valid);
    QCOMPARE(options.fault, fault);
    // The count is read from the field the fault uses; DropAfter and None both read dropAfter,
    // which stays zero when nothing parsed.
    const int counted = fault == VirtualSign::Fault::WrongEchoAt ? options.wrongEchoAt
                        : fault == VirtualSign::Fault::FailBlock ? options.failBlock
                                                                 : options.dropAfter;
    QCOMPARE(counted, count);
}

void TestVirtualSign::bytesOutsideFramesAreRawRecords()
{
    VirtualSign sign({kSerial});
    // The line is built from bytes outside any frame: the radio sequence twice, a text, the two
    // stray bytes U?, then the outline frame and two trailing bytes.
    QByteArray line = SignCommands::kRadioServiceSequence + SignCommands::kRadioServiceSequence;
    line += "Startdisplay";
    line += "U?";
    line += kOutlineFrame;
    line += "\x01\x02";
    // Only the outline is answered.
    QCOMPARE(answerBytes(sign.feed(line)), hex("AA"));
    // The two bytes after the frame stay buffered until the line goes quiet.
    QVERIFY(sign.hasPendingInput());
    // lineIdle stands for that quiet and logs what was pending.
    sign.lineIdle();
    QVERIFY(!sign.hasPendingInput());

    const QList<VirtualSign::Record> log = sign.takeRecords();
    // Six records: four raw pieces, the outline, then the two trailing bytes.
    QCOMPARE(log.size(), 6);
    const QList<QByteArray> raw{SignCommands::kRadioServiceSequence, SignCommands::kRadioServiceSequence,
                                "Startdisplay", "U?"};
    for (int i = 0; i < raw.size(); ++i) {
        QCOMPARE(log.at(i).type, VirtualSign::RecordType::Raw);
        QCOMPARE(log.at(i).bytes, raw.at(i));
        QVERIFY(log.at(i).answer.isEmpty());
    }
    // A raw record of printable text also carries it in a "text" field.
    QCOMPARE(log.at(2).toJson().value(QStringLiteral("text")).toString(), QStringLiteral("Startdisplay"));
    QCOMPARE(log.at(4).bytes, kOutlineFrame);
    QCOMPARE(log.at(5).bytes, hex("0102"));
}

void TestVirtualSign::abandonedFramesDoNotSwallowTheNext_data()
{
    QTest::addColumn<QByteArray>("partial");
    QTest::addColumn<bool>("idleBetween");
    QTest::addColumn<QByteArray>("next");
    QTest::addColumn<QByteArray>("answer");

    // Twelve bytes of the outline, then quiet: the piece is logged on its own, and the whole frame
    // after it is read from its start.
    QTest::newRow("command frame, quiet line") << kOutlineFrame.left(12) << true << kOutlineFrame << hex("AA");
    // The preamble and the first 80 bytes of an item record.
    QTest::newRow("item record, quiet line")
        << CommandFrame::kPreamble + itemRecord(kSerial, 1, 0xF5, 0x10, trickyData(96, 5)).left(80) << true
        << kOutlineFrame << hex("AA");
    // The first nine bytes of the stuffed query, cut inside its address.
    QTest::newRow("stuffed frame, quiet line") << kVersionQuery.left(9) << true << kOutlineFrame << hex("AA");
    // With no quiet in between, the command frame that follows must still be read and answered.
    QTest::newRow("stuffed frame, command frame at once")
        << kVersionQuery.left(9) << false << kOutlineFrame << hex("AA");
    // Neither a lone delimiter nor two of them may swallow the outline frame that follows.
    QTest::newRow("stray delimiter, command frame at once") << hex("7E") << false << kOutlineFrame << hex("AA");
    QTest::newRow("two delimiters, command frame at once") << hex("7E7E") << false << kOutlineFrame << hex("AA");
    // The preamble with no record after it.
    QTest::newRow("preamble alone, quiet line") << CommandFrame::kPreamble << true << kOutlineFrame << hex("AA");
    // A cut stuffed frame followed at once by a whole one; the whole one is still answered, with
    // status 00 for the upgrade end.
    QTest::newRow("stuffed frame, next frame at once")
        << kVersionQuery.left(9) << false << stuffed(kSerial, StuffedFrame::kUpgradeEnd)
        << StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromSign, CommandFrame::address(kSerial),
                                           StuffedFrame::kUpgradeEnd, hex("00"));
}

void TestVirtualSign::abandonedFramesDoNotSwallowTheNext()
{
    QFETCH(QByteArray, partial);
    QFETCH(bool, idleBetween);
    QFETCH(QByteArray, next);
    QFETCH(QByteArray, answer);

    VirtualSign sign(kPlayed);
    QCOMPARE(answerBytes(sign.feed(partial)), QByteArray());
    if (idleBetween)
        sign.lineIdle();
    QCOMPARE(answerBytes(sign.feed(next)), answer);
    const QList<VirtualSign::Record> log = sign.takeRecords();
    // Exactly two records: the abandoned piece, unanswered, and the next frame.
    QCOMPARE(log.size(), 2);
    QCOMPARE(log.first().bytes, partial);
    QVERIFY(log.first().answer.isEmpty());
    QCOMPARE(log.last().bytes, next);
}

#ifdef Q_OS_UNIX
namespace {

// Writes one byte at a time and waits for each to go out, then reads until answerSize bytes have
// come or five seconds pass with nothing; a short answer returns what arrived.
QByteArray exchange(QSerialPort* port, const QByteArray& frame, int answerSize)
{
    for (const char byte : frame) {
        port->write(&byte, 1);
        port->waitForBytesWritten(1000);
    }
    QByteArray answer;
    while (answer.size() < answerSize && port->waitForReadyRead(5000))
        answer += port->readAll();
    return answer;
}

// 9600 baud, 8 data bits, no parity, one stop bit and no flow control, the rate the program is
// started with below.
bool openPort(QSerialPort* port)
{
    port->setBaudRate(QSerialPort::Baud9600);
    port->setDataBits(QSerialPort::Data8);
    port->setParity(QSerialPort::NoParity);
    port->setStopBits(QSerialPort::OneStop);
    port->setFlowControl(QSerialPort::NoFlowControl);
    return port->open(QIODevice::ReadWrite);
}

} // namespace
#endif

void TestVirtualSign::programOnPseudoTerminal()
{
#ifndef Q_OS_UNIX
    QSKIP("not on Windows: the virtualsign program needs a Unix pseudo-terminal");
#else
    QTemporaryDir dir;
    // The path where the program puts its symbolic link to the pseudo-terminal.
    const QString link = dir.filePath(QStringLiteral("cross-link"));
    const QString logPath = dir.filePath(QStringLiteral("sign.jsonl"));
    // Plays both serials and writes its log as JSON lines to logPath.
    VirtualSignProcess sign(VirtualSignProcess::Arguments{
        {QStringLiteral("--link"), link, QStringLiteral("--sign"), kSerial, QStringLiteral("--sign"), kSecondSerial,
         QStringLiteral("--log"), logPath, QStringLiteral("--baud"), QStringLiteral("9600")}});
    // The program's first output line announces the link once it exists; reading it first keeps
    // the test from opening the link too early.
    QCOMPARE(sign.nextLine(), QStringLiteral("ready ") + link);
    QVERIFY(QFileInfo(link).isSymLink());

    // The editor opens and closes the port around every transaction.
    {
        QSerialPort port(link);
        QVERIFY2(openPort(&port), qPrintable(port.errorString()));
        // One byte expected, AA.
        QCOMPARE(exchange(&port, kOutlineFrame, 1), hex("AA"));
        port.close();
    }
    {
        QSerialPort port(link);
        QVERIFY2(openPort(&port), qPrintable(port.errorString()));
        // kVersionQuery goes to the second serial, which the program plays.
        const QByteArray answer = exchange(&port, kVersionQuery, StuffedFrame::kVersionAnswerSize);
        QCOMPARE(StuffedFrame::DecodeVersion(answer).version, 190123.5);
        port.close();
    }
    // A frame cut short waits for a moment of quiet; "settle" logs it at once.
    {
        QSerialPort port(link);
        QVERIFY2(openPort(&port), qPrintable(port.errorString()));
        // Eight bytes of the outline, after which the port closes with the frame unfinished.
        port.write(kOutlineFrame.left(8));
        QVERIFY(port.waitForBytesWritten(1000));
        port.close();
    }
    // settle logs the cut piece at once; the 3 it returns matches the three log lines read below.
    QCOMPARE(sign.settle(), 3);

    // terminate sends SIGTERM; the program must then exit normally with code 0 and remove its
    // link.
    sign.process->terminate();
    QVERIFY(sign.process->waitForFinished(10000));
    QCOMPARE(sign.process->exitStatus(), QProcess::NormalExit);
    QCOMPARE(sign.process->exitCode(), 0);
    QVERIFY(!QFileInfo(link).isSymLink());

    QFile log(logPath);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // trimmed drops the final newline, so split yields exactly the records.
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    const QJsonObject outline = QJsonDocument::fromJson(lines.at(0)).object();
    QCOMPARE(outline.value(QStringLiteral("type")).toString(), QStringLiteral("command"));
    QCOMPARE(outline.value(QStringLiteral("serial")).toString(), kSerial);
    QCOMPARE(outline.value(QStringLiteral("command")).toString(), QStringLiteral("E0"));
    QCOMPARE(outline.value(QStringLiteral("payload")).toString(), QStringLiteral("0101"));
    // bytes is the whole frame as fed, in upper-case hex.
    QCOMPARE(outline.value(QStringLiteral("bytes")).toString().toLatin1(), kOutlineFrame.toHex().toUpper());
    QCOMPARE(outline.value(QStringLiteral("answer")).toString(), QStringLiteral("AA"));
    QVERIFY(outline.contains(QStringLiteral("t_ms")));
    const QJsonObject version = QJsonDocument::fromJson(lines.at(1)).object();
    QCOMPARE(version.value(QStringLiteral("type")).toString(), QStringLiteral("stuffed"));
    QCOMPARE(version.value(QStringLiteral("serial")).toString(), kSecondSerial);
    QCOMPARE(version.value(QStringLiteral("command")).toString(), QStringLiteral("E4"));
    // The answer is written in hex, two characters per byte.
    QCOMPARE(version.value(QStringLiteral("answer")).toString().size(), 2 * StuffedFrame::kVersionAnswerSize);
    const QJsonObject cut = QJsonDocument::fromJson(lines.at(2)).object();
    // The cut record holds exactly the eight bytes written.
    QCOMPARE(cut.value(QStringLiteral("bytes")).toString().toLatin1(), kOutlineFrame.left(8).toHex().toUpper());
#endif
}

void TestVirtualSign::linkPathHandling_data()
{
    QTest::addColumn<bool>("symbolicLink");
    QTest::newRow("an old symbolic link is replaced") << true;
    QTest::newRow("a regular file is left alone") << false;
}

void TestVirtualSign::linkPathHandling()
{
#ifndef Q_OS_UNIX
    QSKIP("not on Windows: the virtualsign program needs a Unix pseudo-terminal");
#else
    QFETCH(bool, symbolicLink);
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("cross-link"));
    const QString target = dir.filePath(QStringLiteral("somewhere"));
    {
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
    }
    // The link path holds either a symbolic link to the file or a plain copy of it.
    QVERIFY(symbolicLink ? QFile::link(target, link) : QFile::copy(target, link));

    VirtualSignProcess sign(
        VirtualSignProcess::Arguments{{QStringLiteral("--link"), link, QStringLiteral("--sign"), kSerial}});
    // A symbolic link in the way is replaced by one into /dev/ and removed on exit.
    if (symbolicLink) {
        QCOMPARE(sign.nextLine(), QStringLiteral("ready ") + link);
        QVERIFY(QFileInfo(link).symLinkTarget().startsWith(QLatin1String("/dev/")));
        sign.process->terminate();
        QVERIFY(sign.process->waitForFinished(10000));
        QCOMPARE(sign.process->exitCode(), 0);
        QVERIFY(!QFileInfo::exists(link));
    } else {
        // A regular file in the way makes the program quit with code 2 without announcing ready.
        QVERIFY(sign.process->waitForFinished(10000));
        QCOMPARE(sign.process->exitCode(), 2);
        QVERIFY(!QFileInfo(link).isSymLink());
    }
    // Neither the old link's target nor a file in the way is touched.
    QFile kept(symbolicLink ? target : link);
    // The old link's target, or the regular file left at the link path, still holds "keep".
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep"));
#endif
}

// Runs the tests under a QCoreApplication with no GUI; the .moc include below brings in the
// meta-object code for the class declared in this .cpp.
QTEST_GUILESS_MAIN(TestVirtualSign)
#include "TestVirtualSign.moc"
