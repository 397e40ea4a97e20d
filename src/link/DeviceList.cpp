/*
 * Keeps one ini file per serial number in a folder: reads match file names case-insensitively
 * against the canonical serial, and writes go to an existing file of any case or else to the
 * canonical name. Every method that writes or deletes first checks SerialNumber::isValid.
 */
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
    // Only files matching *.ini, sorted by name.
    const QStringList files = QDir(m_folder).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    QStringList serials;
    // One sign however its file's name is written: an entry made by hand
    // in lower case is the same sign as its upper-case twin.
    for (const QString& file : files)
        serials << SerialNumber::canonical(file.left(file.size() - 4));
    serials.removeDuplicates();
    return serials;
}

bool DeviceList::contains(const QString& serial) const
{
    return SerialNumber::isValid(serial) && !entryFiles(serial).isEmpty();
}

QStringList DeviceList::entryFiles(const QString& serial) const
{
    QStringList paths;
    const QString wanted = SerialNumber::canonical(serial) + QStringLiteral(".ini");
    const QDir folder(m_folder);
    for (const QString& file : folder.entryList({QStringLiteral("*.ini")}, QDir::Files)) {
        // On a case-sensitive file system several spellings of one serial can match, and each is
        // returned.
        if (file.compare(wanted, Qt::CaseInsensitive) == 0)
            paths << folder.filePath(file);
    }
    return paths;
}

QString DeviceList::entryPath(const QString& serial) const
{
    const QString canonicalPath = QDir(m_folder).filePath(SerialNumber::canonical(serial) + QStringLiteral(".ini"));
    const QStringList existing = entryFiles(serial);
    // Prefers the canonical file when it exists, then the first other spelling found, and falls
    // back to the canonical name for a new entry.
    return existing.isEmpty() || existing.contains(canonicalPath) ? canonicalPath : existing.first();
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
    // An entry already present is left as it is, its using flag included.
    if (contains(serial))
        return true;
    if (!QDir().mkpath(m_folder)) {
        if (error)
            *error = QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(m_folder));
        return false;
    }
    // Writing using = false creates the entry file.
    return setUsing(serial, false, error);
}

bool DeviceList::remove(const QString& serial, QString* error)
{
    if (!SerialNumber::isValid(serial)) {
        if (error)
            *error = SerialNumber::invalidMessage(serial);
        return false;
    }
    // Deletes every spelling; stops at the first failure with earlier files already gone, and
    // succeeds at once when none exist.
    for (const QString& path : entryFiles(serial)) {
        QFile file(path);
        if (!file.remove()) {
            if (error)
                *error = QStringLiteral("Cannot delete %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
            return false;
        }
    }
    return true;
}
