#pragma once

#include <QDir>
#include <QDirIterator>
#include <QStringList>

// Every file and folder below dir, hidden ones too, relative to it and sorted:
// what a step left behind, compared before and after.
inline QStringList fileTree(const QString& dir)
{
    QStringList entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(dir).relativeFilePath(it.next());
    entries.sort();
    return entries;
}
