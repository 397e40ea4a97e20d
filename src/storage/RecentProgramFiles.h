#pragma once

#include <QStringList>

class IniFile;

// The program files last saved or opened, newest first, kept in the home's
// vivizudu.ini (section "RecentFiles"). A file that is gone is dropped.
class RecentProgramFiles
{
public:
    static constexpr int kMax = 6;

    // The files still there, at most kMax.
    static QStringList load(const IniFile& ini);
    // `list` with `file` first, once, cut to kMax.
    static QStringList with(QStringList list, const QString& file);
    // Puts `file` first in the stored list.
    static bool remember(IniFile& ini, const QString& file, QString* error = nullptr);
};
