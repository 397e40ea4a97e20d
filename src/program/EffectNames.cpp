#include "EffectNames.h"

#include "IniFile.h"

EffectNames EffectNames::load(const IniFile& ini)
{
    const QString section = QStringLiteral("mode");
    const int count = qBound(0, ini.readInt(section, QStringLiteral("count"), kDefaultCount), kMaxCount);
    EffectNames names;
    names.exit << ini.readString(section, QStringLiteral("no"), QStringLiteral("Non"));
    for (int i = 1; i <= count; ++i) {
        const QString key = QStringLiteral("mode%1").arg(i);
        names.entry << ini.readString(section, key, QStringLiteral("Arrivée%1").arg(i));
        names.exit << ini.readString(section, key, QStringLiteral("Départ%1").arg(i));
    }
    return names;
}
