#pragma once

#include <QString>

class IniFile;

// Where a GIF of the preview is proposed: named after its program, in the
// folder the last GIF went to (kept in vivizudu.ini), else beside the
// program's file, else in the user's home folder.
class GifSavePlace
{
public:
    // `programFile`: empty before the program was saved or opened; the GIF
    // then takes the program's name.
    static QString proposal(const IniFile& ini, const QString& programFile, const QString& programName);
    static bool remember(IniFile& ini, const QString& gifPath, QString* error = nullptr);
};
