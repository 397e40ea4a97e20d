/*
 * Returns the configured diagnostic address only when it parses strictly, names a host and uses
 * http or https.
 */
#include "DiagnosticPage.h"

#include "IniFile.h"

QUrl DiagnosticPage::url(const IniFile& ini)
{
    const QString text = ini.readString(QStringLiteral("system"), QStringLiteral("DiagnosticUrl")).trimmed();
    const QUrl configured(text, QUrl::StrictMode);
    const QString scheme = configured.scheme().toLower();
    if (configured.isValid() && !configured.host().isEmpty() &&
        (scheme == QLatin1String("https") || scheme == QLatin1String("http")))
        return configured;
    return QUrl();
}
