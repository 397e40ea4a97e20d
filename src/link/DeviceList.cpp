#include "DeviceList.h"

#include "IniFile.h"
#include "SerialNumber.h"

#include <QDir>
#include <QFile>

namespace {
const QString kSystem = QStringLiteral("system");
const QString kUsing = QStringLiteral("using");
} // namespace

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

bool DeviceList::contains(const QString& serial) const
{
    return SerialNumber::isValid(serial) && QFile::exists(entryPath(serial));
}

QString DeviceList::entryPath(const QString& serial) const
{
    return QDir(m_folder).filePath(serial + QStringLiteral(".ini"));
}

bool DeviceList::isUsing(const QString& serial) const
{
    // Entries are named by the file system; only a serial number is looked up.
    if (!SerialNumber::isValid(serial))
        return false;
    return IniFile(entryPath(serial)).readBool(kSystem, kUsing, false);
}

bool DeviceList::setUsing(const QString& serial, bool inUse, QString* error)
{
    if (!SerialNumber::isValid(serial)) {
        if (error)
            *error = SerialNumber::invalidMessage(serial);
        return false;
    }
    IniFile entry(entryPath(serial));
    return entry.writeBool(kSystem, kUsing, inUse, error);
}

bool DeviceList::add(const QString& serial, QString* error)
{
    if (!SerialNumber::isValid(serial)) {
        if (error)
            *error = SerialNumber::invalidMessage(serial);
        return false;
    }
    if (contains(serial))
        return true;
    if (!QDir().mkpath(m_folder)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(m_folder));
        return false;
    }
    return setUsing(serial, false, error);
}

bool DeviceList::remove(const QString& serial, QString* error)
{
    if (!SerialNumber::isValid(serial)) {
        if (error)
            *error = SerialNumber::invalidMessage(serial);
        return false;
    }
    const QString path = entryPath(serial);
    if (!QFile::exists(path))
        return true;
    QFile file(path);
    if (!file.remove()) {
        if (error)
            *error = QStringLiteral("Cannot delete %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
        return false;
    }
    return true;
}
