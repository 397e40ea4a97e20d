#pragma once

#include "ProgramRow.h"

#include <QString>
#include <QVector>
#include <optional>

// The SQLite table of a program file: one table named after the file, the
// 38 columns in order, one row per item from the last position down to 0.
// Everything in a file is checked before it is used: the format, the bounds
// of what it may hold and the one name that chooses files of the home.
class ProgramTable
{
public:
    // What a file may hold: a file past these bounds is refused before its
    // rows are read. A full program of text items is far below them.
    static constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;
    static constexpr int kMaxTextLength = 1000;
    static constexpr int kMaxPictureBytes = 1024 * 1024;

    // The checked rows of a file in file order, touching nothing: the file
    // alone is copied into a private folder and read there, so nothing that
    // lies beside it (a journal and what it names) is ever looked at.
    static std::optional<QVector<ProgramRow>> read(const QString& path, QString* error);
    // Writes the rows (in position order) as a new file that replaces `path`
    // only when it is complete: a crash or a full disk leaves the old file.
    static bool write(const QString& path, const QVector<ProgramRow>& rows, QString* error);

    // The table a file is written with: its base name.
    static QString tableNameOf(const QString& path);
};
