#include "VirtualSign.h"

#include "CommandFrame.h"
#include "Crc16.h"
#include "SerialNumber.h"
#include "SignClass.h"
#include "SignCommands.h"
#include "StuffedFrame.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>

namespace {

// Offsets in a record, counted from its FF 00.
constexpr int kAddressAt = 2;
constexpr int kAddressSize = 10;
constexpr int kCommandAt = 12;
constexpr int kPayloadAt = 13;
// Item records: a fixed part up to the page byte, then the data, the sum and the end mark.
constexpr int kItemKindAt = 39;
constexpr int kItemPageAt = 40;
constexpr int kItemDataAt = 41;
constexpr int kItemDataInPayload = kItemDataAt - kPayloadAt;
constexpr int kSmallestPage = 96;
constexpr quint8 kSinglePageByte = 0x10; // one page in all, page 0

// Longer than any record or stuffed frame the PC sends: past this the start
// byte was not the start of one.
constexpr int kMaxRecord = 2048;
constexpr int kMaxStuffed = 2 * (16 + 4096) + 2;
// Direction, address, command and length.
constexpr int kStuffedHeader = 14;
constexpr int kStuffedMinimum = kStuffedHeader + 2;

const QByteArray kStartDisplay("Startdisplay");

quint8 byteAt(const QByteArray& bytes, int i)
{
    return quint8(bytes.at(i));
}

quint32 bigEndian(const QByteArray& bytes, int at, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | byteAt(bytes, at + i);
    return value;
}

QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

bool isEndMark(const QByteArray& bytes, int i)
{
    return i + 1 < bytes.size() && byteAt(bytes, i) == 0xFF &&
           (byteAt(bytes, i + 1) == 0x27 || byteAt(bytes, i + 1) == 0x28);
}

int scanEndMark(const QByteArray& bytes, int from)
{
    for (int i = from; i + 1 < bytes.size(); ++i) {
        if (isEndMark(bytes, i))
            return i;
    }
    return -1;
}

bool isStuffedAway(quint8 byte)
{
    return byte == 0x55 || byte == 0xFF || byte == 0xF0 || byte == 0xA5 || byte == 0xA6;
}

bool isBitmapKind(quint8 kind)
{
    return kind >= 0xF5 && kind <= 0xF7;
}

std::optional<int> fixedPayloadLength(quint8 command)
{
    using namespace SignCommands;
    switch (command) {
    case ReadCounter:
    case ServiceToAll:
    case ReadSystemOptions:
        return 0;
    case BrightnessNormal:
    case BrightnessSpecial:
        return 1;
    case DriverStyle:
    case Rotation:
    case RandomPlay:
    case Outline:
    case TemperatureCorrection:
        return 2;
    case SynchroniseRandom:
        return 3;
    case SwitchOffTime:
    case SwitchOnTime:
    case WriteSystemOptions:
        return 5;
    case SetMaster:
        return 11;
    case SetClock:
        return 13;
    case SpecialPeriods:
        return 73;
    case WorkingHours:
        return 113;
    default:
        return std::nullopt;
    }
}

// The page size the PC cuts a sign's bitmaps into, from the serial's family
// after the aliases of the later families.
int pageSizeOf(const QString& serial)
{
    const QString family = SignClass::familyAlias(serial).left(3);
    if (family.startsWith(QLatin1String("XC")))
        return 216;
    if (family == QLatin1String("XA5") || family == QLatin1String("XA7") || family == QLatin1String("XB7"))
        return 384;
    return kSmallestPage;
}

// Item records carry one data byte, or one bitmap page whose FF bytes make a
// search for the end mark useless: the length comes from the kind.
int itemLength(const QByteArray& bytes, int pageSize, QString* note)
{
    if (bytes.size() <= kItemPageAt)
        return -1;
    const bool bitmap = isBitmapKind(byteAt(bytes, kItemKindAt));
    // A text2 item of a 384-byte family is a single page (page byte 10) of
    // only the 96 bytes it has; its sum tells it apart from a full page that
    // happens to hold an end mark there.
    QList<int> sizes{1};
    if (bitmap) {
        const bool singlePage = byteAt(bytes, kItemPageAt) == kSinglePageByte;
        sizes = pageSize > kSmallestPage && singlePage ? QList<int>{kSmallestPage, pageSize} : QList<int>{pageSize};
    }
    for (const int size : sizes) {
        const int sumAt = kItemDataAt + size;
        if (bytes.size() < sumAt + 3)
            return -1;
        const bool sumMatches = CommandFrame::checksum(bytes.mid(kItemDataAt, size)) == byteAt(bytes, sumAt);
        if (isEndMark(bytes, sumAt + 1) && (size == sizes.last() || sumMatches))
            return sumAt + 3;
    }
    // Not the length the kind calls for: take the first end mark preceded by
    // the sum of the data before it.
    *note = QStringLiteral("length");
    quint8 sum = 0;
    for (int i = kItemDataAt; i + 2 < bytes.size(); ++i) {
        if (i > kItemDataAt && byteAt(bytes, i) == sum && isEndMark(bytes, i + 1))
            return i + 3;
        sum = quint8(sum + byteAt(bytes, i));
    }
    return -1;
}

// The length of the record at the start of bytes, end mark included, or -1
// while it is not complete.
int recordLength(const QByteArray& bytes, int pageSize, QString* note)
{
    const quint8 command = byteAt(bytes, kCommandAt);
    if (command < SignCommands::SetMaster)
        return itemLength(bytes, pageSize, note);
    std::optional<int> payload = fixedPayloadLength(command);
    if (command == SignCommands::RandomList) {
        if (bytes.size() < kPayloadAt + 2)
            return -1;
        payload = 3 + byteAt(bytes, kPayloadAt + 1);
    }
    if (payload) {
        const int end = kPayloadAt + *payload;
        if (bytes.size() < end + 2)
            return -1;
        if (isEndMark(bytes, end))
            return end + 2;
        *note = QStringLiteral("length");
    }
    const int end = scanEndMark(bytes, kPayloadAt);
    return end < 0 ? -1 : end + 2;
}

QByteArray lastByteFlipped(QByteArray bytes)
{
    if (!bytes.isEmpty())
        bytes[bytes.size() - 1] = char(quint8(bytes.back()) ^ 0x01);
    return bytes;
}

QByteArray garbage()
{
    QByteArray bytes;
    for (int i = 0; i < 12; ++i)
        bytes.append(char(i));
    return bytes;
}

// Far more than a sign's firmware and animations together: a block that
// would take more is not kept, so that a few frames with far offsets cannot
// make the simulator take gigabytes.
constexpr qsizetype kMostKeptBytes = 64 * 1024 * 1024;
constexpr int kFirmwareBlock = 1020;
constexpr int kAnimationBlock = 980;

// False, keeping nothing, when the images would grow beyond kMostKeptBytes (kept: all they hold now).
bool writeAt(QByteArray* image, quint32 offset, const QByteArray& block, qsizetype kept)
{
    const qsizetype end = qsizetype(offset) + block.size();
    if (kept + qMax<qsizetype>(0, end - image->size()) > kMostKeptBytes)
        return false;
    if (image->size() < end)
        image->resize(end, '\0');
    std::copy(block.cbegin(), block.cend(), image->begin() + offset);
    return true;
}

} // namespace

QJsonObject VirtualSign::Record::toJson() const
{
    QJsonObject object = details;
    static const char* const kTypes[] = {"command", "end", "stuffed", "raw"};
    object.insert(QStringLiteral("type"), QLatin1String(kTypes[int(type)]));
    object.insert(QStringLiteral("bytes"), hex(bytes));
    if (!serial.isEmpty())
        object.insert(QStringLiteral("serial"), serial);
    if (command >= 0) {
        object.insert(QStringLiteral("command"), hex(QByteArray(1, char(command))));
        object.insert(QStringLiteral("payload"), hex(payload));
    }
    object.insert(QStringLiteral("answer"), hex(answer));
    if (delayMs > 0)
        object.insert(QStringLiteral("delay_ms"), delayMs);
    if (!note.isEmpty())
        object.insert(QStringLiteral("note"), note);
    return object;
}

VirtualSign::VirtualSign(const QStringList& serials)
    : VirtualSign(serials, Options())
{
}

VirtualSign::VirtualSign(const QStringList& serials, const Options& options)
    : m_serials(serials)
    , m_options(options)
{
    m_options.version = m_options.version.leftJustified(4, '\0', true);
    m_options.systemOptions = m_options.systemOptions.leftJustified(4, '\0', true);
}

bool VirtualSign::parseFault(const QString& text, Options* options, QString* error)
{
    static const std::pair<const char*, Fault> kNames[] = {{"silent", Fault::Silent},
                                                           {"wrong-echo", Fault::WrongEcho},
                                                           {"late", Fault::Late},
                                                           {"garbage", Fault::Garbage}};
    for (const auto& [name, fault] : kNames) {
        if (text == QLatin1String(name)) {
            options->fault = fault;
            return true;
        }
    }
    // The counted faults: drop-after may be 0 (never answers), the wrong echo comes at answer 1 or later.
    static const std::tuple<const char*, Fault, int Options::*, int> kCounted[] = {
        {"drop-after=", Fault::DropAfter, &Options::dropAfter, 0},
        {"wrong-echo-at=", Fault::WrongEchoAt, &Options::wrongEchoAt, 1},
        {"fail-block=", Fault::FailBlock, &Options::failBlock, 1}};
    for (const auto& [prefix, fault, count, least] : kCounted) {
        const QLatin1String name(prefix);
        if (!text.startsWith(name))
            continue;
        bool ok = false;
        const int value = text.mid(name.size()).toInt(&ok);
        if (ok && value >= least) {
            options->fault = fault;
            options->*count = value;
            return true;
        }
    }
    *error = QStringLiteral("unknown fault \"%1\": silent, wrong-echo, late, garbage, drop-after=N, "
                            "wrong-echo-at=N or fail-block=N")
                 .arg(text);
    return false;
}

QList<VirtualSign::Answer> VirtualSign::feed(const QByteArray& received)
{
    m_buffer.append(received);
    QList<Answer> answers;
    while (step(&answers)) {
    }
    return answers;
}

void VirtualSign::lineIdle()
{
    flushRaw();
    if (m_buffer.isEmpty() && m_prefix.isEmpty())
        return;
    Record record;
    // A preamble that no record followed is a command frame cut short too.
    record.type = m_buffer.isEmpty() || byteAt(m_buffer, 0) == 0xFF ? RecordType::Command
                  : byteAt(m_buffer, 0) == 0x7E                     ? RecordType::Stuffed
                                                                    : RecordType::Raw;
    record.bytes = m_prefix + m_buffer;
    if (record.type == RecordType::Command && m_buffer.size() > kCommandAt) {
        record.serial = QString::fromLatin1(m_buffer.mid(kAddressAt, kAddressSize));
        record.command = byteAt(m_buffer, kCommandAt);
        record.payload = m_buffer.mid(kPayloadAt);
    }
    record.note = QStringLiteral("incomplete");
    m_records.append(record);
    m_prefix.clear();
    consume(int(m_buffer.size()));
}

QList<VirtualSign::Record> VirtualSign::takeRecords()
{
    return std::exchange(m_records, {});
}

bool VirtualSign::step(QList<Answer>* answers)
{
    if (m_buffer.isEmpty())
        return false;
    switch (byteAt(m_buffer, 0)) {
    case 0x7E:
        return stepStuffed(answers);
    case 0x55: {
        const QByteArray& preamble = CommandFrame::kPreamble;
        const int seen = int(qMin(m_buffer.size(), preamble.size()));
        if (m_buffer.left(seen) != preamble.left(seen)) {
            takeRawByte();
            return true;
        }
        if (seen < preamble.size())
            return false;
        flushRaw();
        m_prefix += preamble;
        consume(int(preamble.size()));
        return true;
    }
    case 0xFF: {
        if (m_buffer.size() < 2)
            return false;
        if (m_buffer.startsWith(CommandFrame::kRecordStart))
            return stepRecord(answers);
        if (m_buffer.startsWith(CommandFrame::kEnd)) {
            // The lone end mark after the last record of a transaction.
            flushRaw();
            Record record;
            record.type = RecordType::End;
            record.bytes = m_prefix + CommandFrame::kEnd;
            m_records.append(record);
            m_prefix.clear();
            consume(int(CommandFrame::kEnd.size()));
            return true;
        }
        takeRawByte();
        return true;
    }
    default:
        takeRawByte();
        return true;
    }
}

bool VirtualSign::stepRecord(QList<Answer>* answers)
{
    if (m_buffer.size() <= kCommandAt)
        return false;
    const QString serial = QString::fromLatin1(m_buffer.mid(kAddressAt, kAddressSize));
    QString note;
    int length = recordLength(m_buffer, pageSizeOf(serial), &note);
    if (length < 0) {
        if (m_buffer.size() <= kMaxRecord)
            return false;
        const int end = scanEndMark(m_buffer, kPayloadAt);
        if (end < 0) {
            takeRawByte();
            return true;
        }
        length = end + 2;
        note = QStringLiteral("length");
    }
    flushRaw();
    Record record;
    record.type = RecordType::Command;
    record.bytes = m_prefix + m_buffer.left(length);
    record.serial = serial;
    record.command = byteAt(m_buffer, kCommandAt);
    record.payload = m_buffer.mid(kPayloadAt, length - kPayloadAt - 2);
    record.note = note;
    if (record.command < SignCommands::SetMaster && m_buffer.size() > kItemPageAt) {
        record.details.insert(QStringLiteral("item"), record.command);
        record.details.insert(QStringLiteral("kind"), hex(m_buffer.mid(kItemKindAt, 1)));
        record.details.insert(QStringLiteral("page"), hex(m_buffer.mid(kItemPageAt, 1)));
    }
    m_prefix.clear();
    consume(length);
    answerRecord(&record, answers);
    m_records.append(record);
    return true;
}

bool VirtualSign::stepStuffed(QList<Answer>* answers)
{
    // Stuffed content never holds the bytes the stuffing replaces: one of
    // them means the 7E did not open a frame (a command frame follows, say).
    int close = -1;
    for (int i = m_stuffedScan; i < m_buffer.size() && close < 0; ++i) {
        const quint8 byte = byteAt(m_buffer, i);
        if (byte == quint8(StuffedFrame::kDelimiter)) {
            close = i;
        } else if (isStuffedAway(byte)) {
            takeRawByte();
            return true;
        }
    }
    if (close < 0) {
        if (m_buffer.size() > kMaxStuffed) {
            takeRawByte();
            return true;
        }
        m_stuffedScan = int(qMax<qsizetype>(1, m_buffer.size()));
        return false;
    }
    const QByteArray content = m_buffer.mid(1, close - 1);
    const std::optional<QByteArray> unstuffed = StuffedFrame::UnstuffBytes(content);
    // Shorter than its header says, or cut inside an escape: the frame was
    // abandoned and the delimiter just found opens the next one.
    bool cutShort = content.endsWith(StuffedFrame::kEscape);
    if (unstuffed) {
        cutShort = cutShort || unstuffed->size() < kStuffedMinimum ||
                   unstuffed->size() < kStuffedMinimum + int(bigEndian(*unstuffed, 12, 2));
    }
    if (cutShort) {
        // Two delimiters in a row: the first opened nothing, but it was received.
        if (content.isEmpty()) {
            takeRawByte();
            return true;
        }
        flushRaw();
        Record record;
        record.type = RecordType::Stuffed;
        record.bytes = m_buffer.left(close);
        record.note = QStringLiteral("incomplete");
        m_records.append(record);
        consume(close);
        return true;
    }
    flushRaw();
    Record record;
    record.type = RecordType::Stuffed;
    record.bytes = m_buffer.left(close + 1);
    consume(close + 1);
    if (unstuffed)
        answerStuffed(&record, *unstuffed, answers);
    else
        record.note = QStringLiteral("unknown escape");
    m_records.append(record);
    return true;
}

void VirtualSign::takeRawByte()
{
    m_raw.append(m_buffer.at(0));
    consume(1);
    // The PC's raw texts end on their own, without a gap to wait for.
    for (const QByteArray& known : {kStartDisplay, SignCommands::kRadioServiceSequence}) {
        if (m_raw.endsWith(known)) {
            m_raw.chop(known.size());
            flushRaw();
            m_raw = known;
            flushRaw();
            return;
        }
    }
}

void VirtualSign::flushRaw()
{
    if (m_raw.isEmpty())
        return;
    Record record;
    record.type = RecordType::Raw;
    record.bytes = m_raw;
    const bool printable = std::all_of(m_raw.cbegin(), m_raw.cend(), [](char c) { return c >= 0x20 && c < 0x7F; });
    if (printable)
        record.details.insert(QStringLiteral("text"), QString::fromLatin1(m_raw));
    m_records.append(record);
    m_raw.clear();
}

void VirtualSign::consume(int count)
{
    m_buffer.remove(0, count);
    m_stuffedScan = 1;
}

void VirtualSign::answerRecord(Record* record, QList<Answer>* answers)
{
    using namespace SignCommands;
    const quint8 command = quint8(record->command);
    const QByteArray& payload = record->payload;
    const bool toEverySign = record->serial == SerialNumber::kEverySign && command == ServiceToAll;

    // The payloads that end with a sum say whether it is right; the answer is
    // the byte received all the same, as the sign echoes what it got.
    const bool item = command < SetMaster;
    const bool summed =
        item || (fixedPayloadLength(command).value_or(0) >= 2 && command != SetClock) || command == RandomList;
    if (summed && !payload.isEmpty()) {
        const QByteArray data =
            item ? payload.mid(kItemDataInPayload, payload.size() - kItemDataInPayload - 1) : payload.chopped(1);
        record->details.insert(QStringLiteral("sum_ok"), CommandFrame::checksum(data) == quint8(payload.back()));
    }

    if (!m_serials.contains(record->serial) && !toEverySign) {
        record->note = QStringLiteral("not addressed");
        return;
    }
    QByteArray expected;
    switch (command) {
    case SetMaster:
    case ServiceToAll:
    case SetClock:
    case BrightnessNormal:
    case BrightnessSpecial:
    case Outline:
    case TemperatureCorrection:
        expected = QByteArray(1, char(CommandFrame::kAck));
        break;
    case ReadCounter:
        expected.append(char(m_options.counter >> 8)).append(char(m_options.counter & 0xFF));
        break;
    case ReadSystemOptions:
        expected = m_options.systemOptions;
        break;
    case WriteSystemOptions:
        if (payload.size() >= 4)
            m_options.systemOptions = payload.left(4);
        [[fallthrough]];
    case DriverStyle:
    case SwitchOffTime:
    case SwitchOnTime:
    case Rotation:
    case RandomPlay:
    case SynchroniseRandom:
    case WorkingHours:
    case SpecialPeriods:
    case RandomList:
        expected = payload.right(1);
        break;
    default:
        if (item)
            expected = payload.right(1);
        break;
    }
    if (expected.isEmpty()) {
        record->note = item || fixedPayloadLength(command) || command == RandomList ? QStringLiteral("empty payload")
                                                                                    : QStringLiteral("unknown command");
        return;
    }
    deliver(expected, lastByteFlipped(expected), record, answers);
}

void VirtualSign::answerStuffed(Record* record, const QByteArray& content, QList<Answer>* answers)
{
    const int length = int(bigEndian(content, 12, 2));
    const QByteArray address = content.mid(1, kAddressSize);
    const quint8 command = byteAt(content, 11);
    record->serial = QString::fromLatin1(address);
    record->command = command;
    record->payload = content.mid(kStuffedHeader, length);
    if (content.size() != kStuffedMinimum + length) {
        record->note = QStringLiteral("length");
        return;
    }
    if (Crc16(content.left(kStuffedHeader + length)) != bigEndian(content, kStuffedHeader + length, 2)) {
        record->note = QStringLiteral("bad crc");
        return;
    }
    if (byteAt(content, 0) != StuffedFrame::kFromPc) {
        record->note = QStringLiteral("direction %1").arg(hex(content.left(1)));
        return;
    }
    if (!m_serials.contains(record->serial)) {
        record->note = QStringLiteral("not addressed");
        return;
    }
    QByteArray payload;
    QByteArray wrong;
    switch (command) {
    case StuffedFrame::kVersion:
        payload = version(record->serial);
        // A version the PC cannot read, whatever it makes of the stuffing.
        wrong = QByteArray(4, char(0xFF));
        break;
    case StuffedFrame::kUpgradeStart:
    case StuffedFrame::kUpgradeData:
    case StuffedFrame::kUpgradeEnd:
    case StuffedFrame::kUpgradeE5:
    case StuffedFrame::kUpgradeE6:
    case StuffedFrame::kUpgradeE7:
        // A refused block is answered with the failure status whatever the fault.
        payload = QByteArray(1, keepUpgrade(record->serial, command, record->payload, record) ? '\0' : '\x01');
        wrong = QByteArray(1, '\x01');
        break;
    default:
        record->note = QStringLiteral("unknown command");
        return;
    }
    deliver(StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromSign, address, command, payload),
            StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromSign, address, command, wrong), record, answers);
}

QByteArray VirtualSign::version(const QString& serial) const
{
    const QByteArray received = m_upgrades.value(serial).version;
    return received.isEmpty() ? m_options.version : received;
}

QList<VirtualSign::Received> VirtualSign::takeReceived()
{
    return std::exchange(m_received, {});
}

bool VirtualSign::failsBlock(const QString& serial, quint8 command, quint32 number, quint32 offset)
{
    if (m_options.fault != Fault::FailBlock)
        return false;
    QByteArray key = serial.toLatin1();
    key.append(char(command)).append(QByteArray::number(number)).append(':').append(QByteArray::number(offset));
    if (!m_blocks.contains(key))
        m_blocks.append(key);
    return m_blocks.indexOf(key) + 1 == m_options.failBlock;
}

// Firmware: E1 starts it, E2 blocks of at most 1020 bytes follow at their
// offsets in order (a block may come again), E3 ends it.
bool VirtualSign::keepUpgrade(const QString& serial, quint8 command, const QByteArray& payload, Record* record)
{
    QJsonObject& details = record->details;
    Upgrade& upgrade = m_upgrades[serial];
    const auto refuse = [record](const char* why) {
        record->note = QLatin1String(why);
        return false;
    };
    switch (command) {
    case StuffedFrame::kUpgradeStart:
        upgrade.firmware.clear();
        upgrade.firmwareStarted = true;
        upgrade.firmwareComplete = false;
        return true;
    case StuffedFrame::kUpgradeData: {
        if (payload.size() < 4)
            return refuse("size");
        const quint32 offset = bigEndian(payload, 0, 4);
        const QByteArray block = payload.mid(4);
        details.insert(QStringLiteral("offset"), qint64(offset));
        details.insert(QStringLiteral("size"), block.size());
        if (!upgrade.firmwareStarted)
            return refuse("no start");
        if (block.isEmpty() || block.size() > kFirmwareBlock)
            return refuse("size");
        if (offset % kFirmwareBlock != 0 || offset > quint32(upgrade.firmware.size()))
            return refuse("offset");
        if (failsBlock(serial, command, 0, offset))
            return refuse("fault fail-block");
        upgrade.firmware.truncate(offset);
        if (!writeAt(&upgrade.firmware, offset, block, keptBytes()))
            return refuse("offset");
        return true;
    }
    case StuffedFrame::kUpgradeEnd:
        details.insert(QStringLiteral("firmware_size"), upgrade.firmware.size());
        if (upgrade.firmwareStarted && upgrade.firmware.size() >= 8) {
            upgrade.firmwareComplete = true;
            upgrade.version = upgrade.firmware.mid(4, 4);
            m_received.append({serial, QStringLiteral("firmware.bin"), upgrade.firmware});
        }
        upgrade.firmwareStarted = false;
        return true;
    case StuffedFrame::kUpgradeE7:
        return keepAnimationBlock(serial, payload, record);
    default:
        return true;
    }
}

// Animation blocks: the number, the mark 13 12 06 8D, the still frame, the
// mirror id, the file's total and the block's offset, then at most 980
// bytes. Blocks come in order from offset 0 (a block may come again); only
// the last may be short.
bool VirtualSign::keepAnimationBlock(const QString& serial, const QByteArray& payload, Record* record)
{
    constexpr int kHeader = 18;
    QJsonObject& details = record->details;
    const auto refuse = [record](const char* why) {
        record->note = QLatin1String(why);
        return false;
    };
    if (payload.size() < kHeader)
        return refuse("size");
    const int number = int(bigEndian(payload, 0, 2));
    const quint32 total = bigEndian(payload, 10, 4);
    const quint32 offset = bigEndian(payload, 14, 4);
    const QByteArray block = payload.mid(kHeader);
    details.insert(QStringLiteral("animation"), number);
    details.insert(QStringLiteral("static_frame"), int(bigEndian(payload, 6, 2)));
    details.insert(QStringLiteral("mirror_id"), int(bigEndian(payload, 8, 2)));
    details.insert(QStringLiteral("total"), qint64(total));
    details.insert(QStringLiteral("offset"), qint64(offset));
    details.insert(QStringLiteral("size"), block.size());
    if (payload.mid(2, 4) != QByteArray::fromHex("1312068D"))
        return refuse("mark");
    Upgrade& upgrade = m_upgrades[serial];
    if (block.isEmpty() || block.size() > kAnimationBlock)
        return refuse("size");
    if (total == 0 || offset + quint64(block.size()) > total)
        return refuse("total");
    if (block.size() < kAnimationBlock && offset + quint32(block.size()) != total)
        return refuse("size");
    if (offset % kAnimationBlock != 0)
        return refuse("offset");
    const QByteArray animation = upgrade.animations.value(number);
    if (offset > 0 && upgrade.animationTotals.value(number) != total)
        return refuse("total");
    if (offset > quint32(animation.size()))
        return refuse("offset");
    if (failsBlock(serial, StuffedFrame::kUpgradeE7, quint32(number), offset))
        return refuse("fault fail-block");
    QByteArray image = animation.left(offset);
    if (!writeAt(&image, offset, block, keptBytes() - animation.size()))
        return refuse("offset");
    upgrade.animations.insert(number, image);
    upgrade.animationTotals.insert(number, total);
    if (quint32(image.size()) == total)
        m_received.append({serial, QStringLiteral("animation-%1.txtbin").arg(number), image});
    return true;
}

qsizetype VirtualSign::keptBytes() const
{
    qsizetype kept = 0;
    for (const Upgrade& upgrade : m_upgrades) {
        kept += upgrade.firmware.size();
        for (const QByteArray& animation : upgrade.animations)
            kept += animation.size();
    }
    return kept;
}

void VirtualSign::deliver(const QByteArray& expected, const QByteArray& wrong, Record* record, QList<Answer>* answers)
{
    ++m_answerable;
    Answer answer{expected, m_options.answerDelayMs};
    switch (m_options.fault) {
    case Fault::None:
    case Fault::FailBlock: // refused blocks are answered in keepUpgrade
        break;
    case Fault::Silent:
        record->note = QStringLiteral("fault silent");
        return;
    case Fault::DropAfter:
        if (m_answerable > m_options.dropAfter) {
            record->note = QStringLiteral("fault drop-after");
            return;
        }
        break;
    case Fault::WrongEcho:
        answer.bytes = wrong;
        break;
    case Fault::WrongEchoAt:
        if (m_answerable == m_options.wrongEchoAt)
            answer.bytes = wrong;
        break;
    case Fault::Late:
        answer.delayMs += kLateDelayMs;
        break;
    case Fault::Garbage:
        answer.bytes = garbage();
        break;
    }
    record->answer = answer.bytes;
    record->delayMs = answer.delayMs;
    answers->append(answer);
}
