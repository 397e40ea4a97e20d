#include "FrameReader.h"

#include "WireBytes.h"

#include "CommandFrame.h"
#include "SignClass.h"
#include "SignCommands.h"
#include "StuffedFrame.h"

#include <algorithm>
#include <utility>

using WireBytes::bigEndian;
using WireBytes::hex;
constexpr auto byteAt = WireBytes::at;

namespace {
constexpr int kSmallestPage = 96;
constexpr quint8 kSinglePageByte = 0x10; // one page in all, page 0

// Longer than any record or stuffed frame the PC sends: past this the start
// byte was not the start of one.
constexpr int kMaxRecord = 2048;
constexpr int kMaxStuffed = 2 * (16 + 4096) + 2;
const QByteArray kStartDisplay("Startdisplay");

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
    if (bytes.size() <= FrameReader::kItemPageAt)
        return -1;
    const bool bitmap = isBitmapKind(byteAt(bytes, FrameReader::kItemKindAt));
    // A text2 item of a 384-byte family is a single page (page byte 10) of
    // only the 96 bytes it has; its sum tells it apart from a full page that
    // happens to hold an end mark there.
    QList<int> sizes{1};
    if (bitmap) {
        const bool singlePage = byteAt(bytes, FrameReader::kItemPageAt) == kSinglePageByte;
        sizes = pageSize > kSmallestPage && singlePage ? QList<int>{kSmallestPage, pageSize} : QList<int>{pageSize};
    }
    for (const int size : sizes) {
        const int sumAt = FrameReader::kItemDataAt + size;
        if (bytes.size() < sumAt + 3)
            return -1;
        const bool sumMatches =
            CommandFrame::checksum(bytes.mid(FrameReader::kItemDataAt, size)) == byteAt(bytes, sumAt);
        if (isEndMark(bytes, sumAt + 1) && (size == sizes.last() || sumMatches))
            return sumAt + 3;
    }
    // Not the length the kind calls for: take the first end mark preceded by
    // the sum of the data before it.
    *note = QStringLiteral("length");
    quint8 sum = 0;
    for (int i = FrameReader::kItemDataAt; i + 2 < bytes.size(); ++i) {
        if (i > FrameReader::kItemDataAt && byteAt(bytes, i) == sum && isEndMark(bytes, i + 1))
            return i + 3;
        sum = quint8(sum + byteAt(bytes, i));
    }
    return -1;
}

// The length of the record at the start of bytes, end mark included, or -1
// while it is not complete.
int recordLength(const QByteArray& bytes, int pageSize, QString* note)
{
    const quint8 command = byteAt(bytes, FrameReader::kCommandAt);
    if (command < SignCommands::SetMaster)
        return itemLength(bytes, pageSize, note);
    std::optional<int> payload = FrameReader::fixedPayloadLength(command);
    if (command == SignCommands::RandomList) {
        if (bytes.size() < FrameReader::kPayloadAt + 2)
            return -1;
        payload = 3 + byteAt(bytes, FrameReader::kPayloadAt + 1);
    }
    if (payload) {
        const int end = FrameReader::kPayloadAt + *payload;
        if (bytes.size() < end + 2)
            return -1;
        if (isEndMark(bytes, end))
            return end + 2;
        *note = QStringLiteral("length");
    }
    const int end = scanEndMark(bytes, FrameReader::kPayloadAt);
    return end < 0 ? -1 : end + 2;
}

} // namespace

std::optional<int> FrameReader::fixedPayloadLength(quint8 command)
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

void FrameReader::append(const QByteArray& bytes)
{
    m_buffer.append(bytes);
}

std::optional<FrameReader::Unit> FrameReader::next()
{
    while (m_ready.isEmpty() && step()) {
    }
    if (m_ready.isEmpty())
        return std::nullopt;
    return m_ready.takeFirst();
}

QList<SignRecord> FrameReader::idle()
{
    flushRaw();
    if (!m_buffer.isEmpty() || !m_prefix.isEmpty()) {
        SignRecord record;
        // A preamble that no record followed is a command frame cut short too.
        record.type = m_buffer.isEmpty() || byteAt(m_buffer, 0) == 0xFF ? SignRecord::Type::Command
                      : byteAt(m_buffer, 0) == 0x7E                     ? SignRecord::Type::Stuffed
                                                                        : SignRecord::Type::Raw;
        record.bytes = m_prefix + m_buffer;
        if (record.type == SignRecord::Type::Command && m_buffer.size() > kCommandAt) {
            record.serial = QString::fromLatin1(m_buffer.mid(kAddressAt, kAddressSize));
            record.command = byteAt(m_buffer, kCommandAt);
            record.payload = m_buffer.mid(kPayloadAt);
        }
        record.note = QStringLiteral("incomplete");
        m_ready.append(Unit{record, false, {}});
        m_prefix.clear();
        consume(int(m_buffer.size()));
    }
    QList<SignRecord> records;
    for (const Unit& unit : std::exchange(m_ready, {}))
        records.append(unit.record);
    return records;
}

bool FrameReader::step()
{
    if (m_buffer.isEmpty())
        return false;
    switch (byteAt(m_buffer, 0)) {
    case 0x7E:
        return stepStuffed();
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
            return stepRecord();
        if (m_buffer.startsWith(CommandFrame::kEnd)) {
            // The lone end mark after the last record of a transaction.
            flushRaw();
            SignRecord record;
            record.type = SignRecord::Type::End;
            record.bytes = m_prefix + CommandFrame::kEnd;
            m_ready.append(Unit{record, false, {}});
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

bool FrameReader::stepRecord()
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
    SignRecord record;
    record.type = SignRecord::Type::Command;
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
    m_ready.append(Unit{record, true, {}});
    return true;
}

bool FrameReader::stepStuffed()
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
        SignRecord record;
        record.type = SignRecord::Type::Stuffed;
        record.bytes = m_buffer.left(close);
        record.note = QStringLiteral("incomplete");
        m_ready.append(Unit{record, false, {}});
        consume(close);
        return true;
    }
    flushRaw();
    SignRecord record;
    record.type = SignRecord::Type::Stuffed;
    record.bytes = m_buffer.left(close + 1);
    consume(close + 1);
    if (!unstuffed)
        record.note = QStringLiteral("unknown escape");
    m_ready.append(Unit{record, unstuffed.has_value(), unstuffed.value_or(QByteArray())});
    return true;
}

void FrameReader::takeRawByte()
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

void FrameReader::flushRaw()
{
    if (m_raw.isEmpty())
        return;
    SignRecord record;
    record.type = SignRecord::Type::Raw;
    record.bytes = m_raw;
    const bool printable = std::all_of(m_raw.cbegin(), m_raw.cend(), [](char c) { return c >= 0x20 && c < 0x7F; });
    if (printable)
        record.details.insert(QStringLiteral("text"), QString::fromLatin1(m_raw));
    m_ready.append(Unit{record, false, {}});
    m_raw.clear();
}

void FrameReader::consume(int count)
{
    m_buffer.remove(0, count);
    m_stuffedScan = 1;
}
