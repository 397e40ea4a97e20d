#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

// The lines of an INI file as written, with what each one means. Lookups
// match sections and keys without regard to case; only the first of several
// sections or keys with the same name counts, as with the Windows profile
// functions. Used by IniFile; the parsed form of a file that readers share.
class IniDocument
{
public:
    struct Line
    {
        enum Kind { Other, Section, Key };

        QString text; // without the line ending
        QString eol;  // "\n", "\r\n" or empty for a last line without one
        Kind kind = Other;
        QString name; // section name or key, trimmed
        QString value;
    };

    // UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252.
    static QString decode(QByteArray bytes);
    // A trimmed line starting with ';' or '#'.
    static bool isComment(const QString& trimmed);
    static IniDocument parse(const QString& text);
    // Parses and indexes every section and key, for a document that is only read.
    static IniDocument parseForReading(const QByteArray& bytes);

    const QList<Line>& lines() const { return m_lines; }
    QString toText() const;

    qsizetype findSection(const QString& section) const;
    // The line after the section's last line.
    qsizetype sectionEnd(qsizetype header) const;
    qsizetype findKey(const QString& section, const QString& key) const;

    void setValue(const QString& section, const QString& key, const QString& value);
    void removeLine(qsizetype index);

private:
    QString newLineEnding() const;
    void insertLine(qsizetype index, const QString& text);
    void buildIndex();

    QList<Line> m_lines;
    // Case-folded names to line numbers; empty once the document is edited.
    bool m_indexed = false;
    QHash<QString, qsizetype> m_sectionIndex;
    QHash<QString, QHash<QString, qsizetype>> m_keyIndex;
};
