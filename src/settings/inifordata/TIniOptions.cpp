/*
 * Holds every key of the ini sections "time" and "bright" as plain numbers, flags and strings, so
 * the whole set can be loaded, partly changed and saved back. The constructor fills defaults,
 * LoadSettings overwrites each member using its current value as the fallback, so a missing key
 * keeps the default, and SaveSettings writes every member back, which creates any key that was
 * missing. Arrays are indexed from 0, while keys number days and periods from 1.
 */
#include "TIniOptions.h"

#include "IniFile.h"

#include <QList>
#include <QPair>

namespace IniForData {

namespace {

const QString kTime = QStringLiteral("time");
const QString kBright = QStringLiteral("bright");

QString key(const char* name, int day, int period)
{
    // Turns 0-based day and period into the key's 1-based ones: key("endm", 2, 1) gives "endm3.2".
    return QStringLiteral("%1%2.%3").arg(QLatin1String(name)).arg(day + 1).arg(period + 1);
}

} // namespace

TIniOptions::TIniOptions()
{
    for (int d = 0; d < kDays; ++d) {
        // Period 1 runs from hour 9 to 12 and period 2 from 14 to 18; the minute arrays keep the
        // zeros they are initialised with.
        timestarth[size_t(d)] = {9, 14};
        timeendh[size_t(d)] = {12, 18};
        timenonstop[size_t(d)] = true;
    }
    // In the form the special-periods window reads; a past date shows today there.
    timeSpecialTimeYear.fill(QStringLiteral("01-01-2013"));
    // Two-digit values, as the special-periods window expects them.
    timeSpecialTime.fill(QStringLiteral("00"));
}

void TIniOptions::LoadSettings(const IniFile* ini)
{
    // A null file leaves every member as it is.
    if (!ini)
        return;
    for (int d = 0; d < kDays; ++d) {
        for (int p = 0; p < 2; ++p) {
            auto& sh = timestarth[size_t(d)][size_t(p)];
            auto& sm = timestartm[size_t(d)][size_t(p)];
            auto& eh = timeendh[size_t(d)][size_t(p)];
            auto& em = timeendm[size_t(d)][size_t(p)];
            // Each read falls back to the member's current value, so a key absent from the file
            // leaves its member unchanged.
            sh = ini->readInt(kTime, key("starth", d, p), sh);
            sm = ini->readInt(kTime, key("startm", d, p), sm);
            eh = ini->readInt(kTime, key("endh", d, p), eh);
            em = ini->readInt(kTime, key("endm", d, p), em);
        }
        timenonstop[size_t(d)] = ini->readBool(kTime, QStringLiteral("non-stop%1").arg(d + 1), timenonstop[size_t(d)]);
    }
    timeNormalCloseth = ini->readInt(kTime, QStringLiteral("NormalCloseth"), timeNormalCloseth);
    timeNormalClosetm = ini->readInt(kTime, QStringLiteral("NormalClosetm"), timeNormalClosetm);
    timeNormalStartth = ini->readInt(kTime, QStringLiteral("NormalStartth"), timeNormalStartth);
    timeNormalStarttm = ini->readInt(kTime, QStringLiteral("NormalStarttm"), timeNormalStarttm);
    timeNormalCheck = ini->readBool(kTime, QStringLiteral("NormalCheck"), timeNormalCheck);
    for (int i = 0; i < 6; ++i)
        timeSpecialTimeYear[size_t(i)] =
            ini->readString(kTime, QStringLiteral("SpecialTimeYear%1").arg(i + 1), timeSpecialTimeYear[size_t(i)]);
    for (int i = 0; i < 12; ++i)
        timeSpecialTime[size_t(i)] =
            ini->readString(kTime, QStringLiteral("SpecialTime%1").arg(i + 1), timeSpecialTime[size_t(i)]);
    brightbrightauto = ini->readInt(kBright, QStringLiteral("brightauto"), brightbrightauto);
    brightbright = ini->readInt(kBright, QStringLiteral("bright"), brightbright);
    brightSbrightauto = ini->readInt(kBright, QStringLiteral("Sbrightauto"), brightSbrightauto);
    brightSbright = ini->readInt(kBright, QStringLiteral("Sbright"), brightSbright);
}

bool TIniOptions::SaveSettings(IniFile* ini, QString* error) const
{
    // A null file writes nothing and still reports success.
    if (!ini)
        return true;
    QList<QPair<QString, QString>> time;
    // Numbers are written in plain decimal without padding (9 as "9"), flags as 1 or 0.
    auto number = [](int value) { return QString::number(value); };
    auto flag = [](bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); };
    // Keys are written period by period: all seven days of period 1 before period 2.
    for (int p = 0; p < 2; ++p) {
        for (int d = 0; d < kDays; ++d) {
            time.append({key("starth", d, p), number(timestarth[size_t(d)][size_t(p)])});
            time.append({key("startm", d, p), number(timestartm[size_t(d)][size_t(p)])});
            time.append({key("endh", d, p), number(timeendh[size_t(d)][size_t(p)])});
            time.append({key("endm", d, p), number(timeendm[size_t(d)][size_t(p)])});
        }
    }
    for (int d = 0; d < kDays; ++d)
        time.append({QStringLiteral("non-stop%1").arg(d + 1), flag(timenonstop[size_t(d)])});
    time.append({QStringLiteral("NormalCloseth"), number(timeNormalCloseth)});
    time.append({QStringLiteral("NormalClosetm"), number(timeNormalClosetm)});
    time.append({QStringLiteral("NormalStartth"), number(timeNormalStartth)});
    time.append({QStringLiteral("NormalStarttm"), number(timeNormalStarttm)});
    time.append({QStringLiteral("NormalCheck"), flag(timeNormalCheck)});
    for (int i = 0; i < 6; ++i)
        time.append({QStringLiteral("SpecialTimeYear%1").arg(i + 1), timeSpecialTimeYear[size_t(i)]});
    for (int i = 0; i < 12; ++i)
        time.append({QStringLiteral("SpecialTime%1").arg(i + 1), timeSpecialTime[size_t(i)]});
    // The bright section is written only after the time section succeeded; error goes to whichever
    // write runs.
    if (!ini->writeStrings(kTime, time, error))
        return false;
    return ini->writeStrings(kBright,
                             {{QStringLiteral("brightauto"), number(brightbrightauto)},
                              {QStringLiteral("bright"), number(brightbright)},
                              {QStringLiteral("Sbrightauto"), number(brightSbrightauto)},
                              {QStringLiteral("Sbright"), number(brightSbright)}},
                             error);
}

void TIniOptions::LoadFromFile(const QString& fileName)
{
    // Reads through an IniFile opened on the given name, then LoadSettings takes the values.
    const IniFile ini(fileName);
    LoadSettings(&ini);
}

bool TIniOptions::SaveToFile(const QString& fileName, QString* error) const
{
    IniFile ini(fileName);
    return SaveSettings(&ini, error);
}

} // namespace IniForData
