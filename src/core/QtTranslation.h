#pragma once

#include <QString>

#include <memory>

class QTranslator;
class SharedTexts;

// Qt's own texts (the file dialogs, the Yes and No of every question) in the
// language of the configuration, from Qt's translations: installed at the
// start and replaced at every change of language.
class QtTranslation
{
public:
    QtTranslation();
    ~QtTranslation();

    // The Qt locale name of a language of the configuration: FRANCAIS fr,
    // ENGLISH en, ITALIANO it, NEDERLANDS nl; empty for any other.
    static QString localeOf(const QString& language);

    // Replaces Qt's texts by those of `language`; false when Qt has no
    // translation for it (its texts then stay in English).
    bool apply(const QString& language);
    QString locale() const { return m_locale; }
    // Texts Qt's translations lack (the "Folder" of the file dialogs) are
    // taken from these, as they are when asked for; null for none.
    void fillGapsFrom(const SharedTexts* texts);

private:
    std::unique_ptr<QTranslator> m_translator;
    std::unique_ptr<QTranslator> m_gaps;
    QString m_locale;
};
