/*
 * Lists and deletes the numbered copies in one folder: names are "N.db" or temporaries
 * "N.db.<anything>.tmp" with an optional -journal, -wal or -shm ending. entries returns the
 * matching files in name order, highest gives the largest finished number, and removeAllBut clears
 * the folder while sparing top-level copies numbered above a cleared limit.
 */
#include "HistoryCopies.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <optional>

namespace {

const QDir::Filters kAllFiles = QDir::Files | QDir::Hidden | QDir::System;

// "12.db", or "12.db.Ab12Cd.tmp" with SQLite's files of that temporary.
const QRegularExpression& copyName()
{
    // At most nine digits, so the number always fits an int: 999999999 is the largest.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,9})\\.db(\\..+\\.tmp(-journal|-wal|-shm)?)?$"));
    return pattern;
}

std::optional<HistoryCopies::Entry> entryOf(const QString& name)
{
    const QRegularExpressionMatch match = copyName().match(name);
    if (!match.hasMatch())
        return std::nullopt;
    // Capture 2 is present only for a temporary, which sets its flag.
    return HistoryCopies::Entry{name, match.captured(1).toInt(), match.hasCaptured(2)};
}

} // namespace

HistoryCopies::HistoryCopies(QString folder)
    : m_folder(std::move(folder))
{
}

QString HistoryCopies::fileName(int bianhao)
{
    return QString::number(bianhao) + QStringLiteral(".db");
}

QVector<HistoryCopies::Entry> HistoryCopies::entries() const
{
    QVector<Entry> found;
    // QDir::Name sorts as text, so "10.db" comes before "9.db".
    for (const QString& name : QDir(m_folder).entryList(kAllFiles, QDir::Name)) {
        if (const std::optional<Entry> entry = entryOf(name))
            found.append(*entry);
    }
    return found;
}

int HistoryCopies::highest() const
{
    // Folders too: a name taken by anything cannot be renamed over.
    int highest = 0;
    for (const QString& name : QDir(m_folder).entryList(kAllFiles | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const std::optional<Entry> entry = entryOf(name);
        if (entry && !entry->temporary)
            highest = qMax(highest, entry->number);
    }
    // 0 when nothing numbered is there.
    return highest;
}

bool HistoryCopies::isEmpty() const
{
    return QDir(m_folder).isEmpty(kAllFiles | QDir::Dirs | QDir::NoDotAndDotDot);
}

bool HistoryCopies::remove(const QString& name, QString* error) const
{
    const QString path = QDir(m_folder).filePath(name);
    // The journal is removed first and its result ignored; a file already gone counts as deleted.
    QFile::remove(path + QStringLiteral("-journal"));
    if (QFile::remove(path) || !QFileInfo::exists(path))
        return true;
    if (error)
        *error = QStringLiteral("Cannot delete %1").arg(QDir::toNativeSeparators(path));
    return false;
}

bool HistoryCopies::removeAllBut(int highestCleared, QString* error) const
{
    const QDir top(m_folder);
    // Walks subfolders as well; only top-level matching files above highestCleared are kept,
    // folders themselves are not removed, and the first failed delete stops the walk with earlier
    // deletions kept.
    QDirIterator files(m_folder, kAllFiles, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QFileInfo info(file);
        // A later record's, or one being written: a cleared number is never given again.
        const std::optional<Entry> entry = entryOf(info.fileName());
        if (entry && entry->number > highestCleared && info.dir() == top)
            continue;
        if (!QFile::remove(file)) {
            if (error)
                *error = QStringLiteral("Cannot delete %1").arg(QDir::toNativeSeparators(file));
            return false;
        }
    }
    return true;
}
