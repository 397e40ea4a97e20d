#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// A text command sent to the running editor by another program (the history
// viewer shortcuts). Unknown texts parse to None and are ignored.
struct CopyDataCommand
{
    enum Kind { None, ProgramShow, CurrenShow, HistoryShow };

    Kind kind = None;
    int number = 0; // the program number of CurrenShow: 0 normal, 1 special

    static CopyDataCommand parse(const QString& text);

    // The largest copied-data block taken from another program: a command is a few words.
    static constexpr qint64 kMaxBytes = 64 * 1024;
    // The text of a copied-data block: UTF-16, ending at its first NUL (or at
    // the block's end when it has none). Nothing for a block that is not
    // UTF-16 (an odd size), too large, or missing.
    static std::optional<QString> textFromBlock(const void* data, qint64 size);
    // The block other programs send: the text in UTF-16 with its terminating NUL.
    static QByteArray blockFromText(const QString& text);

    bool operator==(const CopyDataCommand& other) const { return kind == other.kind && number == other.number; }
};
