/*
 * Maps a serial to a sign class by its first three characters, to a family alias by replacing a
 * letter pair, and a class to its folder name.
 */
#include "SignClass.h"

namespace SignClass {

int of(const QString& serial)
{
    if (serial.size() < 3)
        return 3;
    const QString family = serial.left(3);
    static const QString lists[] = {
        QStringLiteral("XD0XD1XD2XD3XF0"),
        QStringLiteral("XB0XB1"),
        QStringLiteral("XA0XA1XA2XA3XA5XA7 XC1XC2XC3XC4 XB2XB3XB7 XE0 888 XG0XG1XH1XH2XH3XH4 XJ0XJ1XK0XK1"),
    };
    for (int signClass = 0; signClass < 3; ++signClass) {
        // The class is the first list whose text contains the three characters; none gives 3, as
        // does a serial under three characters.
        if (lists[signClass].contains(family))
            return signClass;
    }
    return 3;
}

QString familyAlias(const QString& serial)
{
    QString alias = serial;
    const std::pair<const char*, const char*> rules[] = {{"XJ", "XA"}, {"XF", "XD"}, {"XK", "XA"}, {"XG", "XA"},
                                                         {"XH", "XC"}};
    // Only the first rule found applies, and replace() changes every occurrence: XJ010-0006
    // becomes XA010-0006.
    for (const auto& [from, to] : rules) {
        if (alias.contains(QLatin1String(from)))
            return alias.replace(QLatin1String(from), QLatin1String(to));
    }
    return alias;
}

QString folderOf(int signClass)
{
    switch (signClass) {
    case 0:
        return QStringLiteral("XD");
    case 1:
        return QStringLiteral("XB");
    case 2:
        return QStringLiteral("XC");
    default:
        return QString();
    }
}

} // namespace SignClass
