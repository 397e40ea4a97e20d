#pragma once

#include <QString>
#include <array>

class IniFile;

namespace IniForData {

// Every key of sections "time" and "bright" as plain values, for rewriting
// the brightness keys from the history: load all, change the brightness,
// save all. Missing keys are created with these defaults. Waiting for the
// history window's re-apply, which will call it.
class TIniOptions
{
public:
    static constexpr int kDays = 7;

    // [day 0..6][period 0..1]
    std::array<std::array<int, 2>, kDays> timestarth{};
    std::array<std::array<int, 2>, kDays> timestartm{};
    std::array<std::array<int, 2>, kDays> timeendh{};
    std::array<std::array<int, 2>, kDays> timeendm{};
    std::array<bool, kDays> timenonstop{};
    int timeNormalCloseth = 18;
    int timeNormalClosetm = 0;
    int timeNormalStartth = 9;
    int timeNormalStarttm = 0;
    bool timeNormalCheck = false;
    std::array<QString, 6> timeSpecialTimeYear;
    std::array<QString, 12> timeSpecialTime;
    int brightbrightauto = 2;
    int brightbright = 2;
    int brightSbrightauto = 2;
    int brightSbright = 2;

    TIniOptions();

    void LoadSettings(const IniFile* ini);
    bool SaveSettings(IniFile* ini, QString* error = nullptr) const;
    void LoadFromFile(const QString& fileName);
    bool SaveToFile(const QString& fileName, QString* error = nullptr) const;
};

} // namespace IniForData
