#pragma once

#include <QString>

// What a program file shares with the rest of the editor besides the items.
struct ProgramFileContext
{
    // The data folder: "1.bmp", the bitmap files of text items, vivizudu.ini.
    QString home;
    // Saving: the hours snapshot written in every row (the caller gives
    // WorkingHours::snapshot() or SpecialPeriods::snapshot()).
    // Opening: the TimeSect read back.
    QString hoursSnapshot;
    // Opening: whether the TimeSect goes into the program's hours keys
    // (working hours or special periods). A history open of the special
    // program leaves it to the history, which restores its periods itself.
    bool restoreHours = true;
    // Opening: why a TimeSect that looked like a snapshot was not taken.
    QString hoursMessage;
    // The sign-choice flag (`isyesorno`).
    bool signChoice = false;
    // The current sign class, kept as `XB_XCID` of a special program's rows.
    int signClass = 0;
};
