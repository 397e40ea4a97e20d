/*
 * Reads and writes an animation's Config.ini: two integers under "setting" and four per-language
 * names under "Country", with the member defaults used for missing keys. The file helpers open an
 * IniFile by name and hand it to LoadSettings or SaveSettings. countryName and operator== work on
 * the loaded fields.
 */
#include "TAnmiConfigIniOptions.h"

#include "IniFile.h"

namespace {

const QString kSetting = QStringLiteral("setting");
const QString kCountry = QStringLiteral("Country");
// The same default name for every language.
const QString kDefaultName = QStringLiteral("Animation 126");

} // namespace

void TAnmiConfigIniOptions::LoadSettings(const IniFile& ini)
{
    settingStaticFrame = ini.readInt(kSetting, QStringLiteral("StaticFrame"), 3);
    settingMirrorID = ini.readInt(kSetting, QStringLiteral("MirrorID"), 126);
    CountryENGLISH = ini.readString(kCountry, QStringLiteral("ENGLISH"), kDefaultName);
    CountryFRANCAIS = ini.readString(kCountry, QStringLiteral("FRANCAIS"), kDefaultName);
    CountryITALIANO = ini.readString(kCountry, QStringLiteral("ITALIANO"), kDefaultName);
    CountryNEDERLANDS = ini.readString(kCountry, QStringLiteral("NEDERLANDS"), kDefaultName);
}

bool TAnmiConfigIniOptions::SaveSettings(IniFile& ini, QString* error) const
{
    // && stops at the first failed write, so the Country section is not written when the setting
    // section fails.
    return ini.writeStrings(kSetting,
                            {{QStringLiteral("StaticFrame"), QString::number(settingStaticFrame)},
                             {QStringLiteral("MirrorID"), QString::number(settingMirrorID)}},
                            error) &&
           ini.writeStrings(kCountry,
                            {{QStringLiteral("ENGLISH"), CountryENGLISH},
                             {QStringLiteral("FRANCAIS"), CountryFRANCAIS},
                             {QStringLiteral("ITALIANO"), CountryITALIANO},
                             {QStringLiteral("NEDERLANDS"), CountryNEDERLANDS}},
                            error);
}

void TAnmiConfigIniOptions::LoadFromFile(const QString& fileName)
{
    // Reads through a temporary IniFile that lasts only for this call.
    LoadSettings(IniFile(fileName));
}

bool TAnmiConfigIniOptions::SaveToFile(const QString& fileName, QString* error) const
{
    IniFile ini(fileName);
    return SaveSettings(ini, error);
}

QString TAnmiConfigIniOptions::countryName(const QString& language) const
{
    // An exact, case-sensitive match, so "english" gives an empty name.
    if (language == QLatin1String("ENGLISH"))
        return CountryENGLISH;
    if (language == QLatin1String("FRANCAIS"))
        return CountryFRANCAIS;
    if (language == QLatin1String("ITALIANO"))
        return CountryITALIANO;
    if (language == QLatin1String("NEDERLANDS"))
        return CountryNEDERLANDS;
    return {};
}

bool TAnmiConfigIniOptions::operator==(const TAnmiConfigIniOptions& o) const
{
    // Compares every field, so objects loaded from different files with equal values compare
    // equal.
    return settingStaticFrame == o.settingStaticFrame && settingMirrorID == o.settingMirrorID &&
           CountryENGLISH == o.CountryENGLISH && CountryFRANCAIS == o.CountryFRANCAIS &&
           CountryITALIANO == o.CountryITALIANO && CountryNEDERLANDS == o.CountryNEDERLANDS;
}
