/*
 * Reads a transfer file whole, refusing empty or oversized ones, and cuts its bytes into
 * fixed-size blocks addressed by index and byte offset.
 */
#include "TransferFile.h"

#include <QDir>
#include <QFile>

TransferFile::TransferFile(QByteArray data, int blockSize)
    : m_data(std::move(data))
    , m_blockSize(blockSize)
{
}

bool TransferFile::load(const QString& path, int blockSize, TransferFile* file, QString* error)
{
    const QString shown = QDir::toNativeSeparators(path);
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(shown, in.errorString());
        return false;
    }
    // Reading one byte past the limit lets sizeRefusal see an oversized file without the rest of
    // it being read.
    const QByteArray data = in.read(kLargest + 1);
    const QString refusal = sizeRefusal(data.size());
    if (!refusal.isEmpty()) {
        *error = shown + QLatin1Char(' ') + refusal;
        return false;
    }
    *file = TransferFile(data, blockSize);
    return true;
}

QString TransferFile::sizeRefusal(qint64 size, qint64 largest)
{
    if (size <= 0)
        return QStringLiteral("is empty");
    if (size > largest)
        return QStringLiteral("is larger than %1 bytes").arg(largest);
    return {};
}

int TransferFile::blockCount() const
{
    // Rounds up: 2041 bytes in blocks of 1020 give (2041 + 1019) / 1020 = 3 blocks, the last
    // holding one byte.
    return int((m_data.size() + m_blockSize - 1) / m_blockSize);
}

QByteArray TransferFile::block(int index) const
{
    return m_data.mid(qsizetype(index) * m_blockSize, m_blockSize);
}
