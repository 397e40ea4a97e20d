#pragma once

#include <QString>

class IniFile;

namespace UIniConfig {

// The sign-wide options an upgrade package brings in its "Config.ini"
// (section "System"): summer time, maximum brightness, the mode of the
// timed brightness function and its period in months.
class TIniOptions
{
public:
    int SystemSummerTime = 0;
    int SystemMaxBright = 1;
    int SystemMode = 2;
    int SystemMonth = 6;

    void LoadSettings(const IniFile* ini);
    bool SaveSettings(IniFile* ini, QString* error = nullptr) const;
    void LoadFromFile(const QString& fileName);
    bool SaveToFile(const QString& fileName, QString* error = nullptr) const;

    // The four bytes in the order the sign takes them.
    QByteArray bytes() const;
};

} // namespace UIniConfig
