#pragma once

#include <QString>

// A text command sent to the running editor by another program (the history
// viewer shortcuts). Unknown texts parse to None and are ignored.
struct CopyDataCommand
{
    enum Kind { None, ProgramShow, CurrenShow, HistoryShow };

    Kind kind = None;
    int number = 0; // the program number of CurrenShow: 0 normal, 1 special

    static CopyDataCommand parse(const QString& text);

    bool operator==(const CopyDataCommand& other) const
    {
        return kind == other.kind && number == other.number;
    }
};
