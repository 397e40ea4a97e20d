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
    const QByteArray data = in.read(kLargest + 1);
    if (data.isEmpty()) {
        *error = QStringLiteral("%1 is empty").arg(shown);
        return false;
    }
    if (data.size() > kLargest) {
        *error = QStringLiteral("%1 is larger than %2 bytes").arg(shown).arg(kLargest);
        return false;
    }
    *file = TransferFile(data, blockSize);
    return true;
}

int TransferFile::blockCount() const
{
    return int((m_data.size() + m_blockSize - 1) / m_blockSize);
}

QByteArray TransferFile::block(int index) const
{
    return m_data.mid(qsizetype(index) * m_blockSize, m_blockSize);
}
