#pragma once

#include <QStringList>

class IniFile;

// The names of the effect lists. Each name comes from the language file,
// section "Effects", keyed by the code the list position stores ("Effect3"
// for code 3, "NoEffect" for the exit list's first entry), so a name always
// says what its code makes the sign do. Section "mode" of vivizudu.ini gives
// the number of entries ("count") and names only where the user wrote his
// own: a name the configuration was shipped with, in this release or an
// earlier one, is not the user's and gives way to the language file.
struct EffectNames
{
    // Code 17 does not exist: positions 0 to 16 are all the codes there are.
    static constexpr int kCodeCount = 17;

    QStringList entry;
    QStringList exit;

    static EffectNames load(const IniFile& config, const IniFile& language);

    // The names vivizudu.ini is shipped with for "mode1" to "mode17" and "no".
    static const QStringList& shippedConfigNames();
    static QString shippedConfigNoEffect() { return QStringLiteral("Non"); }
    // The key of the language file for the name of an effect code.
    static QString languageKey(int code);
    static QString noEffectKey() { return QStringLiteral("NoEffect"); }
};
