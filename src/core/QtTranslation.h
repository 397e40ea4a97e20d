#pragma once

#include <QString>

#include <memory>

class QTranslator;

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

private:
    std::unique_ptr<QTranslator> m_translator;
    QString m_locale;
};
