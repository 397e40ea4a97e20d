#include "QtTranslation.h"

#include "Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

QtTranslation::QtTranslation() = default;

QtTranslation::~QtTranslation()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
}

QString QtTranslation::localeOf(const QString& language)
{
    const QString upper = language.toUpper();
    if (upper == QLatin1String("FRANCAIS"))
        return QStringLiteral("fr");
    if (upper == QLatin1String("ENGLISH"))
        return QStringLiteral("en");
    if (upper == QLatin1String("ITALIANO"))
        return QStringLiteral("it");
    if (upper == QLatin1String("NEDERLANDS"))
        return QStringLiteral("nl");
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
