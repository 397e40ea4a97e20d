#pragma once

#include "SignRecord.h"

#include <QByteArray>
#include <QList>
#include <optional>

// Cuts what a sign receives, in any chunks, into the units the PC sends:
// command records (after their preamble), lone end marks, stuffed frames and
// the bytes outside any frame. Item records carry bitmap pages full of bytes
// that look like end marks, so their length comes from the item's kind.
class FrameReader
{
public:
    // Offsets in a record, counted from its FF 00.
    static constexpr int kAddressAt = 2;
    static constexpr int kAddressSize = 10;
    static constexpr int kCommandAt = 12;
    static constexpr int kPayloadAt = 13;
    // Item records: a fixed part up to the page byte, then the data, the sum and the end mark.
    static constexpr int kItemKindAt = 39;
    static constexpr int kItemPageAt = 40;
    static constexpr int kItemDataAt = 41;
    static constexpr int kItemDataInPayload = kItemDataAt - kPayloadAt;
    // A stuffed frame's direction, address, command and length; then the data and the CRC.
    static constexpr int kStuffedHeader = 14;
    static constexpr int kStuffedMinimum = kStuffedHeader + 2;

    // The payload length of a command that has a fixed one.
    static std::optional<int> fixedPayloadLength(quint8 command);

    struct Unit
    {
        SignRecord record;
        bool answerable = false; // a whole command record, or a stuffed frame that unstuffs
        QByteArray content;      // of a stuffed frame: unstuffed, between the delimiters
    };

    void append(const QByteArray& bytes);
    // The next unit complete in what has arrived; nothing while more bytes are needed.
    std::optional<Unit> next();
    // The line went quiet: bytes outside frames become a raw record and a
    // frame cut short is a record noted "incomplete", so the next frame starts clean.
    QList<SignRecord> idle();
    bool hasPendingInput() const { return !m_buffer.isEmpty() || !m_raw.isEmpty() || !m_prefix.isEmpty(); }

private:
    bool step();
    bool stepRecord();
    bool stepStuffed();
    void takeRawByte();
    void flushRaw();
    void consume(int count);

    QByteArray m_buffer;   // received, not yet part of a finished unit
    QByteArray m_prefix;   // a preamble waiting for its first record
    QByteArray m_raw;      // bytes outside frames, not yet a record
    int m_stuffedScan = 1; // where the search for a closing delimiter resumes
    QList<Unit> m_ready;   // units finished, not yet taken
};
