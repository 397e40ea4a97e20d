/*
 * Builds the stuffed frames sent to the sign and judges its answers. A frame's content is
 * direction, address, command, a two-byte payload length, the payload and a CRC over all of these;
 * the content is stuffed and wrapped in delimiters, and UnstuffBytes reverses the stuffing.
 * Answers are never unstuffed. AnswersFrame rebuilds the stuffed header the answer must start
 * with, and the status and version checks read fixed offsets of the raw bytes. DecodeVersion
 * passes its four bytes to DecodeVersionBytes, and VersionText prints the number that results.
 */
#include "StuffedFrame.h"

#include "Crc16.h"

namespace StuffedFrame {

namespace {

struct Escape
{
    char byte;
    char code;
};

constexpr Escape kEscapes[] = {
    {char(0x7D), char(0xE1)}, {char(0x7E), char(0xE2)}, {char(0x55), char(0xE3)}, {char(0xFF), char(0xE4)},
    {char(0xF0), char(0xE5)}, {char(0xA5), char(0xE6)}, {char(0xA6), char(0xE7)},
};

} // namespace

QByteArray StuffBytes(const QByteArray& bytes)
{
    QByteArray out;
    // A quarter extra is only a size hint; append still grows the array when more bytes need
    // escaping.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char b : bytes) {
        bool escaped = false;
        // Each byte found in the table becomes two bytes, the escape followed by its code; any
        // other byte is copied unchanged.
        for (const Escape& e : kEscapes) {
            if (b == e.byte) {
                out.append(kEscape).append(e.code);
                escaped = true;
                break;
            }
        }
        if (!escaped)
            out.append(b);
    }
    return out;
}

std::optional<QByteArray> UnstuffBytes(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != kEscape) {
            out.append(bytes.at(i));
            continue;
        }
        // An escape that is the last byte has no code after it, so the whole input is rejected
        // rather than the escape being dropped.
        if (++i >= bytes.size())
            return std::nullopt;
        bool known = false;
        for (const Escape& e : kEscapes) {
            if (bytes.at(i) == e.code) {
                out.append(e.byte);
                known = true;
                break;
            }
        }
        if (!known)
            return std::nullopt;
    }
    return out;
}

QByteArray BuildStuffedFrame(quint8 direction, const QByteArray& address, quint8 command, const QByteArray& payload)
{
    QByteArray content;
    content.append(char(direction)).append(address).append(char(command));
    // The length is sent high byte first and keeps only the low 16 bits of the size; a payload of
    // 300 bytes gives 01 2C.
    content.append(char((payload.size() >> 8) & 0xFF)).append(char(payload.size() & 0xFF));
    content.append(payload);
    // The CRC is computed before stuffing and appended high byte first, so its own bytes are
    // stuffed like the rest.
    const quint16 crc = Crc16(content);
    content.append(char(crc >> 8)).append(char(crc & 0xFF));
    QByteArray frame;
    frame.append(kDelimiter).append(StuffBytes(content)).append(kDelimiter);
    return frame;
}

bool AnswersFrame(const QByteArray& answer, const QByteArray& frame)
{
    // Direction, address and command of what was sent, as the sign sends them back.
    constexpr int kHeader = 12;
    const std::optional<QByteArray> sent = UnstuffBytes(frame.mid(1, frame.size() - 2));
    // Sent content shorter than the header, or content that does not unstuff, can match no answer.
    if (!sent || sent->size() < kHeader)
        return false;
    QByteArray header = sent->left(kHeader);
    // Only the direction changes in the answer's header. It is stuffed again because answers are
    // compared as raw bytes.
    header[0] = char(kFromSign);
    const QByteArray expected = QByteArray(1, kDelimiter) + StuffBytes(header);
    // Only this prefix is compared; the length, status and CRC that follow are not checked here.
    return answer.startsWith(expected);
}

bool IsStatusAccepted(const QByteArray& answer)
{
    // The size check keeps at() in range, and a status byte of 0 at offset 15 means accepted.
    return answer.size() > kStatusOffset && answer.at(0) == kDelimiter && answer.at(kStatusOffset) == 0;
}

VersionAnswer DecodeVersion(const QByteArray& answer)
{
    // Nineteen bytes are enough to reach offsets 15 to 18, the four version bytes.
    if (answer.size() < 19 || answer.at(0) != kDelimiter)
        return {VersionAnswer::Unreadable, 0};
    return DecodeVersionBytes(answer.mid(15, 4));
}

VersionAnswer DecodeVersionBytes(const QByteArray& four)
{
    if (four.size() < 4)
        return {VersionAnswer::Unreadable, 0};
    if (quint8(four.at(0)) == 0xFF)
        return {VersionAnswer::NoVersion, 0};
    // Built with a point and read in the C locale: the user's decimal
    // separator cannot change the number.
    const QString text = QStringLiteral("%1%2%3.%4")
                             .arg(quint8(four.at(0)), 2, 16, QLatin1Char('0'))
                             .arg(quint8(four.at(1)), 2, 16, QLatin1Char('0'))
                             .arg(quint8(four.at(2)), 2, 16, QLatin1Char('0'))
                             .arg(quint8(four.at(3)));
    // A byte whose hexadecimal form has a letter makes the text fail to parse, which gives
    // Unreadable.
    bool ok = false;
    const double version = text.toDouble(&ok);
    if (!ok)
        return {VersionAnswer::Unreadable, 0};
    return {VersionAnswer::Ok, version};
}

QString VersionText(double version)
{
    // Fifteen significant digits keep the digit after the point; the default of six would round
    // 190123.5 to a whole number.
    return QString::number(version, 'g', 15);
}

} // namespace StuffedFrame
