#include "QtTranslation.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <utility>

QtTranslation::QtTranslation() = default;

QtTranslation::~QtTranslation()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

QString QtTranslation::localeOf(const QString& language)
{
    static const std::pair<const char*, const char*> kLocales[] = {
        {"FRANCAIS", "fr"}, {"ENGLISH", "en"}, {"ITALIANO", "it"}, {"NEDERLANDS", "nl"}};
    for (const auto& [name, locale] : kLocales) {
        if (language.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QLatin1String(locale);
    }
    return {};
}

bool QtTranslation::apply(const QString& language)
{
    if (m_translator) {
        QCoreApplication::removeTranslator(m_translator.get());
        m_translator.reset();
    }
    m_locale = localeOf(language);
    if (m_locale.isEmpty())
        return false;
    // Qt's own folder, then one beside the program (a portable installation on Windows).
    const QStringList folders = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                 QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    auto translator = std::make_unique<QTranslator>();
    for (const QString& folder : folders) {
        if (translator->load(QStringLiteral("qtbase_") + m_locale, folder)) {
            QCoreApplication::installTranslator(translator.get());
            m_translator = std::move(translator);
            return true;
        }
    }
    qCInfo(lcShell) << "no translation of Qt's own texts for" << m_locale << "in" << folders;
    return false;
}
