#pragma once

#include "ProgramStore.h"

#include <QByteArray>

class IniFile;

// The brightness of a program: automatic, or one of three manual levels,
// kept in section "bright" of vivizudu.ini ("brightauto"/"bright" for the
// normal program, "Sbrightauto"/"Sbright" for the special one).
struct Brightness
{
    int autoValue = 1; // 1 automatic, 2 manual
    int level = 1;     // 1 low, 2 normal, 3 strong

    // 0 automatic, 1 to 3 the manual level; -1 for stored values that mean nothing.
    int index() const;
    static Brightness fromIndex(int index, int previousLevel);

    static Brightness load(const IniFile& ini, ProgramKind program);
    // Automatic writes the auto key only: the level keeps its previous value.
    bool save(IniFile& ini, ProgramKind program, QString* error = nullptr) const;

    // The two bytes sent: DC (normal) or DE (special), then "0" + index.
    static QByteArray code(ProgramKind program, int index);
};
