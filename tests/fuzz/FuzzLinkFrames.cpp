// The link's byte-level functions on hostile bytes: stuffing and unstuffing,
// the CRC, the stuffed frame built around them, and the judging of answers
// as they come from the line (status, version, expected echo).

#include "CommandFrame.h"
#include "Crc16.h"
#include "FuzzSupport.h"
#include "StuffedFrame.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace StuffedFrame;

// The bytes the transmitter reserves: none may travel inside a stuffed frame.
bool isReserved(char byte)
{
    switch (quint8(byte)) {
    case 0x7E:
    case 0x55:
    case 0xFF:
    case 0xF0:
    case 0xA5:
    case 0xA6:
        return true;
    default:
        return false;
    }
}

void checkStuffing(const QByteArray& bytes)
{
    const QByteArray stuffed = StuffBytes(bytes);
    for (const char byte : stuffed)
        FUZZ_CHECK(!isReserved(byte));
    const std::optional<QByteArray> back = UnstuffBytes(stuffed);
    FUZZ_CHECK(back && *back == bytes);

    // Hostile stuffed bytes: never longer once unstuffed, and when they hold
    // no reserved byte they are the stuffing of what they unstuff to.
    if (const std::optional<QByteArray> unstuffed = UnstuffBytes(bytes)) {
        FUZZ_CHECK(unstuffed->size() <= bytes.size());
        if (std::none_of(bytes.cbegin(), bytes.cend(), isReserved))
            FUZZ_CHECK(StuffBytes(*unstuffed) == bytes);
    }
}

void checkFrame(const QByteArray& bytes)
{
    // CRC-16/XMODEM: the CRC appended high byte first leaves a remainder of 0.
    const quint16 crc = Crc16(bytes);
    FUZZ_CHECK(Crc16(bytes + char(crc >> 8) + char(crc & 0xFF)) == 0);

    // The length field has two bytes; no caller sends more.
    if (bytes.size() < 12 || bytes.size() - 12 > 0xFFFF)
        return;
    const QByteArray address = bytes.mid(1, 10);
    const QByteArray payload = bytes.mid(12);
    const QByteArray frame = BuildStuffedFrame(quint8(bytes.at(0)), address, quint8(bytes.at(11)), payload);
    FUZZ_CHECK(frame.size() >= 2 && frame.front() == kDelimiter && frame.back() == kDelimiter);
    FUZZ_CHECK(frame.count(kDelimiter) == 2);
    const std::optional<QByteArray> content = UnstuffBytes(frame.mid(1, frame.size() - 2));
    FUZZ_CHECK(content.has_value());
    FUZZ_CHECK(content->size() == 1 + 10 + 1 + 2 + payload.size() + 2);
    FUZZ_CHECK(content->mid(1, 10) == address);
    FUZZ_CHECK(((quint8(content->at(12)) << 8) | quint8(content->at(13))) == payload.size());
    FUZZ_CHECK(content->mid(14, payload.size()) == payload);
    FUZZ_CHECK(Crc16(*content) == 0);
}

// The version the sign's four bytes stand for, worked out digit by digit:
// nothing when one of the three first bytes holds a hexadecimal letter.
std::optional<double> versionOf(const QByteArray& answer)
{
    qint64 whole = 0;
    for (int i = 15; i <= 17; ++i) {
        const quint8 byte = quint8(answer.at(i));
        if ((byte >> 4) > 9 || (byte & 0x0F) > 9)
            return std::nullopt;
        whole = whole * 100 + (byte >> 4) * 10 + (byte & 0x0F);
    }
    const int last = quint8(answer.at(18));
    const int scale = last >= 100 ? 1000 : last >= 10 ? 100 : 10;
    return double(whole) + double(last) / scale;
}

void checkAnswerJudging(const QByteArray& answer)
{
    if (IsStatusAccepted(answer))
        FUZZ_CHECK(answer.size() > kStatusOffset && answer.at(0) == kDelimiter && answer.at(kStatusOffset) == 0);

    const VersionAnswer version = DecodeVersion(answer);
    const bool framed = answer.size() >= 19 && answer.at(0) == kDelimiter;
    if (!framed) {
        FUZZ_CHECK(version.status == VersionAnswer::Unreadable);
    } else if (quint8(answer.at(15)) == 0xFF) {
        FUZZ_CHECK(version.status == VersionAnswer::NoVersion);
    } else if (const std::optional<double> expected = versionOf(answer)) {
        FUZZ_CHECK(version.status == VersionAnswer::Ok);
        FUZZ_CHECK(std::fabs(version.version - *expected) <= 1e-9 * std::max(1.0, *expected));
        // The text the user reads is the same number.
        bool ok = false;
        FUZZ_CHECK(VersionText(version.version).toDouble(&ok) == version.version && ok);
    } else {
        FUZZ_CHECK(version.status == VersionAnswer::Unreadable);
    }

    // The echo a settings body asks for: AA, or the body's own checksum byte.
    const quint8 echo = CommandFrame::expectedEcho(answer);
    FUZZ_CHECK(echo == CommandFrame::kAck || (!answer.isEmpty() && echo == quint8(answer.back())));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = Fuzz::bytesOf(data, size);
    checkStuffing(bytes);
    checkFrame(bytes);
    checkAnswerJudging(bytes);
    return 0;
}
