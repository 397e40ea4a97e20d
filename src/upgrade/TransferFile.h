#pragma once

#include <QByteArray>
#include <QString>

// A file cut into the blocks of an upgrade transfer: 1020 bytes a block for
// firmware, 980 for an animation; the last block holds the rest, or a full
// block when the size divides evenly.
class TransferFile
{
public:
    static constexpr int kFirmwareBlock = 1020;
    static constexpr int kAnimationBlock = 980;
    // The sign's offsets and sizes are four bytes; its memory is far smaller.
    static constexpr qint64 kLargest = 16 * 1024 * 1024;

    TransferFile() = default;
    TransferFile(QByteArray data, int blockSize);

    // False, with a message naming the file, when it cannot be read, is
    // empty or is larger than any sign takes.
    static bool load(const QString& path, int blockSize, TransferFile* file, QString* error);
    // Why a file of size bytes cannot be sent ("is empty", "is larger than
    // ... bytes"), or an empty text when it can: the rule of load, for a
    // package judged before it is read, with the largest size of its kind.
    static QString sizeRefusal(qint64 size, qint64 largest = kLargest);

    const QByteArray& data() const { return m_data; }
    qint64 size() const { return m_data.size(); }
    int blockSize() const { return m_blockSize; }
    int blockCount() const;
    QByteArray block(int index) const;
    quint32 offsetOf(int index) const { return quint32(index) * quint32(m_blockSize); }

private:
    QByteArray m_data;
    int m_blockSize = kFirmwareBlock;
};
