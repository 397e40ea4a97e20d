/*
 * Reads and writes the four options of section "System" and packs them into the four bytes sent to
 * a sign. Missing keys load as 0, 1, 2 and 6, the same values the members start with.
 */
#include "TIniOptions.h"

#include "IniFile.h"

namespace UIniConfig {

namespace {
const QString kSystem = QStringLiteral("System");
}

void TIniOptions::LoadSettings(const IniFile* ini)
{
    // A null file leaves the members unchanged.
    if (!ini)
        return;
    SystemSummerTime = ini->readInt(kSystem, QStringLiteral("SummerTime"), 0);
    SystemMaxBright = ini->readInt(kSystem, QStringLiteral("MaxBright"), 1);
    SystemMode = ini->readInt(kSystem, QStringLiteral("Mode"), 2);
    SystemMonth = ini->readInt(kSystem, QStringLiteral("Month"), 6);
}

bool TIniOptions::SaveSettings(IniFile* ini, QString* error) const
{
    // A null file writes nothing and returns true.
    if (!ini)
        return true;
    return ini->writeStrings(kSystem,
                             {{QStringLiteral("SummerTime"), QString::number(SystemSummerTime)},
                              {QStringLiteral("MaxBright"), QString::number(SystemMaxBright)},
                              {QStringLiteral("Mode"), QString::number(SystemMode)},
                              {QStringLiteral("Month"), QString::number(SystemMonth)}},
                             error);
}

void TIniOptions::LoadFromFile(const QString& fileName)
{
    const IniFile ini(fileName);
    LoadSettings(&ini);
}

bool TIniOptions::SaveToFile(const QString& fileName, QString* error) const
{
    IniFile ini(fileName);
    return SaveSettings(&ini, error);
}

QByteArray TIniOptions::bytes() const
{
    QByteArray four;
    // Order: summer time, maximum brightness, mode, month; each keeps only its low eight bits, so
    // 300 becomes 44.
    for (int value : {SystemSummerTime, SystemMaxBright, SystemMode, SystemMonth})
        four.append(char(quint8(value)));
    return four;
}

} // namespace UIniConfig
