#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The frames of the version query and the upgrade: 7E, direction, address,
// command, length, payload, CRC, 7E, with everything between the delimiters
// stuffed so that no delimiter and none of the transmitter's special bytes
// occur inside.
namespace StuffedFrame {

constexpr char kDelimiter = char(0x7E);
constexpr char kEscape = char(0x7D);
constexpr quint8 kFromPc = 0x01;
constexpr quint8 kFromSign = 0x02;

// Stuffed upgrade and query commands (unrelated to the command-frame bytes of the same value).
constexpr quint8 kUpgradeStart = 0xE1;
constexpr quint8 kUpgradeData = 0xE2;
constexpr quint8 kUpgradeEnd = 0xE3;
constexpr quint8 kVersion = 0xE4;
constexpr quint8 kUpgradeE5 = 0xE5;
constexpr quint8 kUpgradeE6 = 0xE6;
constexpr quint8 kUpgradeE7 = 0xE7;

// Sizes of the sign's answers as the PC reads them from the raw bytes.
constexpr int kStatusAnswerSize = 19;
constexpr int kVersionAnswerSize = 22;
constexpr int kVersionReadSize = 20; // enough to reach the four version bytes
constexpr int kStatusOffset = 15;

QByteArray StuffBytes(const QByteArray& bytes);
// The inverse of StuffBytes; nullopt for an escape that is not followed by a
// known code.
std::optional<QByteArray> UnstuffBytes(const QByteArray& bytes);

QByteArray BuildStuffedFrame(quint8 direction, const QByteArray& address, quint8 command,
                             const QByteArray& payload = {});

// The answer to a query or an upgrade command, judged from fixed offsets of
// the raw bytes: the sign's answers are read as they arrive, not unstuffed.
bool IsStatusAccepted(const QByteArray& answer);

// Whether answer starts as the answer to frame does: 7E, from the sign, the
// address and the command the frame carried. An answer left over from
// another sign or another command is not taken for this one's. (Answers to
// the same command of the same sign, such as two upgrade blocks, look alike.)
bool AnswersFrame(const QByteArray& answer, const QByteArray& frame);

// The version of an E4 answer: bytes 15 to 17 as hexadecimal digits, a point,
// byte 18 in decimal (19 01 23 05 gives 190123.5), the same number whatever
// the locale's decimal separator. Byte 15 FF means the sign has no version to
// give; hexadecimal letters make the text unreadable as a number.
struct VersionAnswer
{
    enum Status { Ok, NoVersion, Unreadable };
    Status status = Unreadable;
    double version = 0;
};
VersionAnswer DecodeVersion(const QByteArray& answer);
// The same number from four bytes alone (a firmware file carries them at its bytes 4 to 7).
VersionAnswer DecodeVersionBytes(const QByteArray& four);
// The version as the text the user reads (190123.5).
QString VersionText(double version);

} // namespace StuffedFrame
