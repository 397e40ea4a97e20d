/*
 * Maps the stored brightness keys to the window's choice index and back, reads and writes them per
 * program in section "bright", and builds the two-byte command for an index.
 */
#include "Brightness.h"

#include "IniFile.h"
#include "SignCommands.h"

namespace {

const QString kBright = QStringLiteral("bright");

QString autoKey(ProgramKind program)
{
    return program == ProgramKind::Normal ? QStringLiteral("brightauto") : QStringLiteral("Sbrightauto");
}

QString levelKey(ProgramKind program)
{
    return program == ProgramKind::Normal ? QStringLiteral("bright") : QStringLiteral("Sbright");
}

} // namespace

int Brightness::index() const
{
    if (autoValue == 1)
        return 0;
    // A manual setting with a level outside 1 to 3, or any other auto value, gives -1.
    if (autoValue == 2 && level >= 1 && level <= 3)
        return level;
    return -1;
}

Brightness Brightness::fromIndex(int index, int previousLevel)
{
    // An index of 0 or below means automatic and keeps the previous level for a later switch back
    // to manual; index 5 gives manual level 3.
    if (index <= 0)
        return {1, previousLevel};
    return {2, qBound(1, index, 3)};
}

Brightness Brightness::load(const IniFile& ini, ProgramKind program)
{
    // Missing keys read as 1: automatic, low level.
    return {ini.readInt(kBright, autoKey(program), 1), ini.readInt(kBright, levelKey(program), 1)};
}

bool Brightness::save(IniFile& ini, ProgramKind program, QString* error) const
{
    if (autoValue == 1)
        return ini.writeInt(kBright, autoKey(program), 1, error);
    return ini.writeStrings(kBright,
                            {{autoKey(program), QString::number(autoValue)}, {levelKey(program), QString::number(level)}},
                            error);
}

QByteArray Brightness::code(ProgramKind program, int index)
{
    QByteArray bytes;
    bytes.append(char(program == ProgramKind::Normal ? SignCommands::BrightnessNormal
                                                    : SignCommands::BrightnessSpecial));
    // The index is clamped, so -1 sends '0' and 7 sends '3'.
    bytes.append(char('0' + qBound(0, index, 3)));
    return bytes;
}
