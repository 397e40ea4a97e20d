/*
 * Keeps up to kMax recent files under the keys File1 to File6. load drops empty entries, missing
 * files and exact duplicates. with puts the absolute path first, and remember stores that list
 * back.
 */
#include "RecentProgramFiles.h"

#include "IniFile.h"

#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("RecentFiles");

// Index 0 gives "File1".
QString keyOf(int i)
{
    return QStringLiteral("File%1").arg(i + 1);
}

} // namespace

QStringList RecentProgramFiles::load(const IniFile& ini)
{
    QStringList files;
    for (int i = 0; i < kMax; ++i) {
        const QString file = ini.readString(kSection, keyOf(i));
        if (!file.isEmpty() && QFileInfo(file).isFile() && !files.contains(file))
            files << file;
    }
    return files;
}

QStringList RecentProgramFiles::with(QStringList list, const QString& file)
{
    const QString absolute = QFileInfo(file).absoluteFilePath();
    list.removeAll(absolute);
    list.prepend(absolute);
    // The list is cut to at most kMax entries, so the oldest entries fall off the end.
    return list.mid(0, kMax);
}

bool RecentProgramFiles::remember(IniFile& ini, const QString& file, QString* error)
{
    const QStringList files = with(load(ini), file);
    QList<QPair<QString, QString>> entries;
    // Every key is written: a dropped file leaves no stale entry behind.
    for (int i = 0; i < kMax; ++i)
        entries.append({keyOf(i), files.value(i)});
    return ini.writeStrings(kSection, entries, error);
}
