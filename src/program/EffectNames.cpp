/*
 * Builds the entry and exit effect name lists from the configuration and the language file. A
 * position takes its configured name only when the user wrote his own. A name equal to the shipped
 * one, current or earlier, counts as absent and is replaced by the language file's name for the
 * position's effect code, with the shipped name as the last fallback. The exit list starts with
 * the no-effect name, so its positions are one ahead of the entry list's.
 */
#include "EffectNames.h"

#include "IniFile.h"
#include "ItemCodes.h"

namespace {

const QString kModeSection = QStringLiteral("mode");
const QString kLanguageSection = QStringLiteral("Effects");

// The names of earlier releases, which named no effect their code makes:
// configurations copied from them still hold these.
const QStringList& earlierShippedNames()
{
    // Indexed by list position and compared only against the same position in userName.
    static const QStringList names{
        QStringLiteral("Apparition"),
        QStringLiteral("Défilement continu"),
        QStringLiteral("Défilement à gauche"),
        QStringLiteral("Défilement vers le haut"),
        QStringLiteral("Défilement à droite"),
        QStringLiteral("Défilement vers le bas"),
        QStringLiteral("Volet horizontal"),
        QStringLiteral("Volet vertical"),
        QStringLiteral("Rideau"),
        QStringLiteral("Dissolution"),
        QStringLiteral("Zoom"),
        QStringLiteral("Spirale"),
        QStringLiteral("Pluie"),
        QStringLiteral("Neige"),
        QStringLiteral("Clignotement"),
        QStringLiteral("Rotation"),
        QStringLiteral("Damier"),
        QStringLiteral("Explosion"),
    };
    return names;
}

// The user's own name at a list position, or empty when the configuration
// holds none or one it was shipped with.
QString userName(const IniFile& config, const QString& key, int position, const QString& shipped)
{
    const QString name = config.readString(kModeSection, key);
    // A name that matches either shipped list at this position is taken as untouched and yields
    // empty, so the language file wins.
    if (name.isEmpty() || name == shipped || name == earlierShippedNames().value(position))
        return {};
    return name;
}

} // namespace

const QStringList& EffectNames::shippedConfigNames()
{
    static const QStringList names{
        QStringLiteral("Fixe"),
        QStringLiteral("Clignotant"),
        QStringLiteral("Par la droite"),
        QStringLiteral("Par la gauche"),
        QStringLiteral("Par le haut"),
        QStringLiteral("Par le bas"),
        QStringLiteral("Des deux côtés vers le centre"),
        QStringLiteral("Du centre vers les côtés"),
        QStringLiteral("En diagonale par le haut à droite"),
        QStringLiteral("En diagonale par le bas à droite"),
        QStringLiteral("En diagonale par le haut à gauche"),
        QStringLiteral("En diagonale par le bas à gauche"),
        QStringLiteral("Bandes de gauche à droite"),
        QStringLiteral("Bandes de droite à gauche"),
        QStringLiteral("Ouverture du milieu vers le haut et le bas"),
        QStringLiteral("Fondu"),
        QStringLiteral("Balayage par la gauche"),
    };
    return names;
}

QString EffectNames::languageKey(int code)
{
    return QStringLiteral("Effect%1").arg(code);
}

EffectNames EffectNames::load(const IniFile& config, const IniFile& language)
{
    // The count is clamped to 0..17, so shippedConfigNames().at(position) below stays within its
    // 17 names even when the configuration asks for more.
    const int count = qBound(0, config.readInt(kModeSection, QStringLiteral("count"), kCodeCount), kCodeCount);
    EffectNames names;
    QString none = config.readString(kModeSection, QStringLiteral("no"));
    // The no-effect name follows the same rule as the others: a missing or shipped name gives way
    // to the language file.
    if (none.isEmpty() || none == shippedConfigNoEffect())
        none = language.readString(kLanguageSection, noEffectKey(), shippedConfigNoEffect());
    names.exit << none;
    for (int position = 0; position < count; ++position) {
        const QString shipped = shippedConfigNames().at(position);
        QString name = userName(config, QStringLiteral("mode%1").arg(position + 1), position, shipped);
        if (name.isEmpty())
            name =
                language.readString(kLanguageSection, languageKey(ItemCodes::effectCodeOfPosition(position)), shipped);
        names.entry << name;
        names.exit << name;
    }
    return names;
}
