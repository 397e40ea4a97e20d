#pragma once

#include <QStringList>

class IniFile;

// The names of the effect lists, from section "mode" of vivizudu.ini: the
// entry effects "mode1" up to "count" (default 18), each "Arrivée" and its
// number by default; the exit effects start with "no" ("Non") and follow
// with the same keys, "Départ" and its number by default.
struct EffectNames
{
    static constexpr int kDefaultCount = 18;
    // More entries than this are not offered: a larger count is a damaged file.
    static constexpr int kMaxCount = 200;

    QStringList entry;
    QStringList exit;

    static EffectNames load(const IniFile& ini);
};
