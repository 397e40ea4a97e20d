#include "QtTranslation.h"

#include "Logging.h"
#include "Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <utility>

namespace {

// Answers for the contexts Qt's own translations of this version lack, from
// the language file: the kind of entry a file dialog lists (Folder, Drive).
class GapTranslator : public QTranslator
{
public:
    explicit GapTranslator(const SharedTexts* texts)
        : m_texts(texts)
    {
    }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 || !sourceText)
            return {};
        // An empty answer leaves the text to the next translator, or to Qt's English.
        return m_texts->text(QStringLiteral("Qt") + QString::fromLatin1(sourceText).remove(QLatin1Char(' ')));
    }

private:
    const SharedTexts* m_texts;
};

} // namespace

QtTranslation::QtTranslation() = default;

QtTranslation::~QtTranslation()
{
    if (m_translator)
        QCoreApplication::removeTranslator(m_translator.get());
    if (m_gaps)
        QCoreApplication::removeTranslator(m_gaps.get());
}

void QtTranslation::fillGapsFrom(const SharedTexts* texts)
{
    if (m_gaps) {
        QCoreApplication::removeTranslator(m_gaps.get());
        m_gaps.reset();
    }
    if (!texts)
        return;
    m_gaps = std::make_unique<GapTranslator>(texts);
    QCoreApplication::installTranslator(m_gaps.get());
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
