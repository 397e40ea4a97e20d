#include "DeviceList.h"

#include <QDir>

DeviceList::DeviceList(QString folder)
    : m_folder(std::move(folder))
{
}

QStringList DeviceList::serials() const
{
    const QStringList files = QDir(m_folder).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    QStringList serials;
    for (const QString& file : files)
        serials << file.left(file.size() - 4);
    return serials;
}

QString DeviceList::entryPath(const QString& serial) const
{
    return QDir(m_folder).filePath(serial + QStringLiteral(".ini"));
}
