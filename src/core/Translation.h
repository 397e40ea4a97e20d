#pragma once

#include "IniFile.h"

#include <QHash>
#include <QString>
#include <QStringList>

// One translation file: "language/<name>.ini" in the home.
class TranslationFile
{
public:
    // The longest text taken from a language file; a longer one is cut there.
    static constexpr int kMaxTextLength = 2000;

    TranslationFile(const QString& languageDir, const QString& language);

    const QString& language() const { return m_language; }
    const IniFile& ini() const { return m_ini; }

    // A key missing from the file keeps the current text, in whatever language it is.
    QString translation(const QString& key, const QString& current) const;

    // Every "*.ini" of the folder without its extension, except the two names
    // reserved for the installer; compared with case, so "Dudivadav" is offered.
    static QStringList languages(const QString& languageDir);

private:
    QString m_language;
    IniFile m_ini;
};

// The texts shared by many windows (status texts, question captions, ...),
// reloaded at each translation with the current text as the default.
// A text of the language files and what fills its places; without a key,
// the places alone, as they are (a system's message).
struct LocalText
{
    QString key;
    QStringList args;
};

class SharedTexts
{
public:
    SharedTexts();

    static const QStringList& messageKeys();
    static const QStringList& newMessageKeys();
    // The texts the template export writes to section "Message", in that order.
    static const QStringList& exportedMessageKeys();

    QString text(const QString& key) const { return m_texts.value(key); }
    QString text(const LocalText& text) const;
    void setText(const QString& key, const QString& value)
    {
        m_texts.insert(key, value);
        m_loaded = {};
    }
    // The texts of a language file; a file read already and unchanged on
    // disk since is not read again (every window's translation asks).
    void reload(const IniFile& file);

private:
    QHash<QString, QString> m_texts;
    // The file the texts were last read from, as it was on disk then.
    struct Loaded
    {
        QString path;
        qint64 size = -1;
        qint64 modifiedMs = -1;
        qint64 changedMs = -1; // a file replaced by a rename changes here too
        bool operator==(const Loaded& other) const
        {
            return path == other.path && size == other.size && modifiedMs == other.modifiedMs &&
                   changedMs == other.changedMs;
        }
    };
    Loaded m_loaded;
};

// What a language changes on the main window beyond its texts.
struct LanguageDecoration
{
    int flagIndex = -1; // entry of the flag image list; -1 leaves the flag as it is
    bool setYesNo = false;
    int okFontSize = 8;

    static LanguageDecoration forLanguage(const QString& language);
};

// The yes and no captions taken from the "YES_NO" text: its first three
// characters, and everything from the fifth on.
struct YesNoCaptions
{
    QString yes;
    QString no;

    static YesNoCaptions fromText(const QString& text);
};

// The FAQ document of a language, relative to the home; empty for a language without one.
QString faqDocumentFor(const QString& language);
// Where that document lies: in the home, else with the shipped data or
// beside the program (a build that has not filled the home with it); the
// home's path, which a message then names, when it is nowhere.
QString faqDocumentPath(const QString& homeDir, const QString& executableDir, const QString& language);
