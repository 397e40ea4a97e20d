/*
 * Plays one or more signs on the receiving end: feed() passes incoming bytes to a FrameReader and
 * answers each answerable unit it yields. A command record goes through answerRecord and a stuffed
 * frame through answerStuffed. When they answer, both pass a right answer and a wrong one to
 * deliver(), where the FaultPolicy decides what goes back, if anything, and after what delay.
 * Upgrade frames go to the UpgradeAssembler, whose last whole firmware supplies the version
 * answer.
 */
#include "VirtualSign.h"

#include "WireBytes.h"

#include "CommandFrame.h"
#include "Crc16.h"
#include "SerialNumber.h"
#include "SignCommands.h"
#include "StuffedFrame.h"

#include <utility>

using WireBytes::bigEndian;
using WireBytes::hex;
constexpr auto byteAt = WireBytes::at;

namespace {

// The wrong echo differs from the right one only in the lowest bit of its last byte: 41 42 becomes
// 41 43, and empty stays empty.
QByteArray lastByteFlipped(QByteArray bytes)
{
    if (!bytes.isEmpty())
        bytes[bytes.size() - 1] = char(quint8(bytes.back()) ^ 0x01);
    return bytes;
}

// Pads version and system options with zero bytes or cuts them, to exactly four bytes: AB CD
// becomes AB CD 00 00.
VirtualSign::Options normalised(VirtualSign::Options options)
{
    options.version = options.version.leftJustified(4, '\0', true);
    options.systemOptions = options.systemOptions.leftJustified(4, '\0', true);
    return options;
}

} // namespace

VirtualSign::VirtualSign(const QStringList& serials)
    : VirtualSign(serials, Options())
{
}

VirtualSign::VirtualSign(const QStringList& serials, const Options& options)
    : m_serials(serials)
    , m_options(normalised(options))
    , m_faults(options)
{
}

bool VirtualSign::parseFault(const QString& text, Options* options, QString* error)
{
    return FaultPolicy::parse(text, options, error);
}

QList<VirtualSign::Answer> VirtualSign::feed(const QByteArray& received)
{
    m_reader.append(received);
    QList<Answer> answers;
    // Answers are appended in the order units complete, and every unit is logged, including ones
    // that are not answered.
    while (std::optional<FrameReader::Unit> unit = m_reader.next()) {
        if (unit->answerable && unit->record.type == RecordType::Command)
            answerRecord(&unit->record, &answers);
        else if (unit->answerable)
            answerStuffed(&unit->record, unit->content, &answers);
        m_records.append(unit->record);
    }
    return answers;
}

void VirtualSign::lineIdle()
{
    // Logs what the reader was holding back until the line fell quiet; nothing is answered for it.
    m_records += m_reader.idle();
}

QList<VirtualSign::Record> VirtualSign::takeRecords()
{
    return std::exchange(m_records, {});
}

void VirtualSign::answerRecord(Record* record, QList<Answer>* answers)
{
    using namespace SignCommands;
    const quint8 command = quint8(record->command);
    const QByteArray& payload = record->payload;
    // The every-sign address reaches these signs through this flag only together with the
    // service-to-all command.
    const bool toEverySign = record->serial == SerialNumber::kEverySign && command == ServiceToAll;

    // The payloads that end with a sum say whether it is right; the answer is
    // the byte received all the same, as the sign echoes what it got.
    const bool item = command < SetMaster;
    // Item records, fixed payloads of two or more bytes other than SetClock, and the random list
    // end with a sum over the data before it.
    const bool summed = item || (FrameReader::fixedPayloadLength(command).value_or(0) >= 2 && command != SetClock) ||
                        command == RandomList;
    if (summed && !payload.isEmpty()) {
        const QByteArray data =
            item ? payload.mid(FrameReader::kItemDataInPayload, payload.size() - FrameReader::kItemDataInPayload - 1)
                 : payload.chopped(1);
        record->details.insert(QStringLiteral("sum_ok"), CommandFrame::checksum(data) == quint8(payload.back()));
    }

    // The sum is checked first, so records for other signs also show whether it was right.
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
        // The counter goes back high byte first: 3000 (0x0BB8) is answered 0B B8.
        expected.append(char(m_options.counter >> 8)).append(char(m_options.counter & 0xFF));
        break;
    case ReadSystemOptions:
        expected = m_options.systemOptions;
        break;
    case WriteSystemOptions:
        // Shorter payloads leave the stored options as they were; either way the last byte is
        // echoed.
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
        // An empty answer here means either a known command with an empty payload or a command the
        // sign does not know; neither gets a reply.
        record->note = item || FrameReader::fixedPayloadLength(command) || command == RandomList
                           ? QStringLiteral("empty payload")
                           : QStringLiteral("unknown command");
        return;
    }
    deliver(expected, lastByteFlipped(expected), record, answers);
}

void VirtualSign::answerStuffed(Record* record, const QByteArray& content, QList<Answer>* answers)
{
    const int length = int(bigEndian(content, 12, 2));
    const QByteArray address = content.mid(1, FrameReader::kAddressSize);
    const quint8 command = byteAt(content, 11);
    // Fields are filled before any check, so even a refused frame is logged with its sign, command
    // and payload.
    record->serial = QString::fromLatin1(address);
    record->command = command;
    record->payload = content.mid(FrameReader::kStuffedHeader, length);
    if (content.size() != FrameReader::kStuffedMinimum + length) {
        record->note = QStringLiteral("length");
        return;
    }
    // The CRC covers the header and payload and is compared with the two bytes after them, read
    // high byte first.
    if (Crc16(content.left(FrameReader::kStuffedHeader + length)) !=
        bigEndian(content, FrameReader::kStuffedHeader + length, 2)) {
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
        payload =
            QByteArray(1, m_upgrades.keep(record->serial, command, record->payload, record, m_faults) ? '\0' : '\x01');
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
    // The version from the last whole firmware received, otherwise the one from the options.
    const QByteArray received = m_upgrades.version(serial);
    return received.isEmpty() ? m_options.version : received;
}

void VirtualSign::deliver(const QByteArray& expected, const QByteArray& wrong, Record* record, QList<Answer>* answers)
{
    const FaultPolicy::Outcome outcome = m_faults.answer(expected, wrong, m_options.answerDelayMs);
    // When the fault policy sends nothing, its note explains why, and no answer is queued.
    if (!outcome.sent) {
        record->note = outcome.note;
        return;
    }
    record->answer = outcome.bytes;
    record->delayMs = outcome.delayMs;
    answers->append({outcome.bytes, outcome.delayMs});
}
