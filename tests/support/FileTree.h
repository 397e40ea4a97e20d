#pragma once

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

// fileTree with every file's size and digest: what a step must leave byte for byte as it was.
inline QStringList fileSnapshot(const QString& dir)
{
    QStringList entries = fileTree(dir);
    for (QString& entry : entries) {
        QFile file(QDir(dir).filePath(entry));
        if (QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly))
            entry += QStringLiteral(" %1 %2")
                         .arg(file.size())
                         .arg(QString::fromLatin1(
                             QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex()));
    }
    return entries;
}
