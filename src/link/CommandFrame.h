#pragma once

#include <QByteArray>
#include <QString>

// Command frames: 55 FF 55, then records FF 00, address, command, payload,
// each ending FF 27 (more records follow) or FF 28 (the last). The sign
// answers a record with one byte.
namespace CommandFrame {

const QByteArray kPreamble("\x55\xFF\x55", 3);
const QByteArray kRecordStart("\xFF\x00", 2);
const QByteArray kEnd("\xFF\x28", 2);
const QByteArray kRecordEnd("\xFF\x27", 2);
constexpr quint8 kAck = 0xAA;

// The address field: the serial number, one byte per character, unchanged.
QByteArray address(const QString& serial);

// A body: FF 00, address, command, payload.
QByteArray body(const QString& serial, quint8 command, const QByteArray& payload = {});
// A complete single-record frame around a body.
QByteArray frame(const QByteArray& body);

// The low 8 bits of the sum of the bytes.
quint8 checksum(const QByteArray& bytes);
// The payload followed by its checksum.
QByteArray withChecksum(const QByteArray& payload);

// The answer a settings body is acknowledged with: its checksum echoed for
// the commands with a two-byte (A3, AB) or three-byte (AD) payload, AA for
// every other body.
quint8 expectedEcho(const QByteArray& body);

// "55 FF 55" for logs and messages.
QString hex(const QByteArray& bytes);

} // namespace CommandFrame
