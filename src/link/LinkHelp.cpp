/*
 * Maps a language name to an enum, reads the support address from the ini file and turns it into a
 * mailto link.
 */
#include "LinkHelp.h"

#include "IniFile.h"

namespace LinkHelp {

Language languageOf(const QString& language)
{
    // Only these exact upper-case spellings match; anything else is Other.
    if (language == QLatin1String("FRANCAIS"))
        return Language::French;
    if (language == QLatin1String("ENGLISH"))
        return Language::English;
    if (language == QLatin1String("NEDERLANDS"))
        return Language::Dutch;
    if (language == QLatin1String("ITALIANO"))
        return Language::Italian;
    return Language::Other;
}

QString supportMail(const QString& iniPath)
{
    const QString address =
        IniFile(iniPath).readString(QStringLiteral("system"), QStringLiteral("SupportMail")).trimmed();
    return address;
}

QUrl mailTo(const QString& address)
{
    const QString trimmed = address.trimmed();
    // A blank address gives an empty QUrl rather than a bare mailto:.
    if (trimmed.isEmpty())
        return {};
    return QUrl(QStringLiteral("mailto:") + trimmed);
}

} // namespace LinkHelp
