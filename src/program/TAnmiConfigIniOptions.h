#pragma once

#include <QString>

class IniFile;

// The settings file "Config.ini" of one animation of an upgrade package:
// what the sign is told about the animation, and its name in each language.
// Waiting for the upgrade run, which reads it for every animation it sends.
class TAnmiConfigIniOptions
{
public:
    // Section "setting".
    int settingStaticFrame = 3;
    int settingMirrorID = 126;
    // Section "Country": the animation's name per language.
    QString CountryENGLISH = QStringLiteral("Animation 126");
    QString CountryFRANCAIS = QStringLiteral("Animation 126");
    QString CountryITALIANO = QStringLiteral("Animation 126");
    QString CountryNEDERLANDS = QStringLiteral("Animation 126");

    // Missing keys give the defaults above.
    void LoadSettings(const IniFile& ini);
    bool SaveSettings(IniFile& ini, QString* error = nullptr) const;
    // A missing file reads as empty.
    void LoadFromFile(const QString& fileName);
    bool SaveToFile(const QString& fileName, QString* error = nullptr) const;

    // The name for a language of the four; empty for any other.
    QString countryName(const QString& language) const;

    bool operator==(const TAnmiConfigIniOptions& other) const;
};
