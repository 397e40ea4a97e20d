#include "IniDocument.h"

#include <QStringDecoder>

#include <utility>

namespace {

// Files written by the old Windows tools are in the ANSI code page; this is
// the part of Windows-1252 that differs from Latin-1. The undefined bytes map
// to the same code point, as Windows' own conversion does.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString decodeWindows1252(const QByteArray& bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// The key of a name in the lookup index: folded code point by code point, as
// the case-insensitive comparison does, so both ways find the same lines.
QString foldName(const QString& name)
{
    QString folded;
    folded.reserve(name.size());
    for (const char32_t c : name.toUcs4()) {
        const char32_t f = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(f)) {
            folded.append(QChar(QChar::highSurrogate(f)));
            folded.append(QChar(QChar::lowSurrogate(f)));
        } else {
            folded.append(QChar(char16_t(f)));
        }
    }
    return folded;
}

IniDocument::Line parseLine(QString text, QString eol)
{
    IniDocument::Line line;
    line.text = std::move(text);
    line.eol = std::move(eol);
    const QString trimmed = line.text.trimmed();
    if (trimmed.isEmpty() || IniDocument::isComment(trimmed))
        return line;
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = IniDocument::Line::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
        }
        return line;
    }
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    if (eq > 0) {
        line.kind = IniDocument::Line::Key;
        line.name = trimmed.left(eq).trimmed();
        line.value = trimmed.mid(eq + 1).trimmed();
    }
    return line;
}

} // namespace

bool IniDocument::isComment(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

// A file either comes from this editor or from the old tools, and ANSI text
// with accented letters is practically never valid UTF-8.
QString IniDocument::decode(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Stateless so that a sequence cut off at the end counts as an error.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return decodeWindows1252(bytes);
}

IniDocument IniDocument::parse(const QString& text)
{
    IniDocument doc;
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype nl = text.indexOf(QLatin1Char('\n'), start);
        if (nl < 0) {
            doc.m_lines.append(parseLine(text.mid(start), QString()));
            break;
        }
        const bool crlf = nl > start && text.at(nl - 1) == QLatin1Char('\r');
        const qsizetype end = crlf ? nl - 1 : nl;
        doc.m_lines.append(
            parseLine(text.mid(start, end - start), crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")));
        start = nl + 1;
    }
    return doc;
}

IniDocument IniDocument::parseForReading(const QByteArray& bytes)
{
    IniDocument doc = parse(decode(bytes));
    doc.buildIndex();
    return doc;
}

void IniDocument::buildIndex()
{
    m_sectionIndex.clear();
    m_keyIndex.clear();
    QHash<QString, qsizetype>* keys = nullptr; // those of the current section, when it is the first of its name
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines.at(i);
        if (line.kind == Line::Section) {
            const QString folded = foldName(line.name);
            keys = nullptr;
            if (!m_sectionIndex.contains(folded)) {
                m_sectionIndex.insert(folded, i);
                keys = &m_keyIndex[folded];
            }
        } else if (line.kind == Line::Key && keys) {
            const QString folded = foldName(line.name);
            if (!keys->contains(folded))
                keys->insert(folded, i);
        }
    }
    m_indexed = true;
}

QString IniDocument::toText() const
{
    QString text;
    for (const Line& line : m_lines)
        text += line.text + line.eol;
    return text;
}

// New lines follow the file's own convention; a file without any line
// ending gets the platform's.
QString IniDocument::newLineEnding() const
{
    for (const Line& line : m_lines) {
        if (!line.eol.isEmpty())
            return line.eol;
    }
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

qsizetype IniDocument::findSection(const QString& section) const
{
    if (m_indexed)
        return m_sectionIndex.value(foldName(section), -1);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        if (m_lines.at(i).kind == Line::Section && sameName(m_lines.at(i).name, section))
            return i;
    }
    return -1;
}

qsizetype IniDocument::sectionEnd(qsizetype header) const
{
    qsizetype i = header + 1;
    while (i < m_lines.size() && m_lines.at(i).kind != Line::Section)
        ++i;
    return i;
}

qsizetype IniDocument::findKey(const QString& section, const QString& key) const
{
    if (m_indexed) {
        const auto keys = m_keyIndex.constFind(foldName(section));
        return keys == m_keyIndex.constEnd() ? -1 : keys->value(foldName(key), -1);
    }
    const qsizetype header = findSection(section);
    if (header < 0)
        return -1;
    const qsizetype end = sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        if (m_lines.at(i).kind == Line::Key && sameName(m_lines.at(i).name, key))
            return i;
    }
    return -1;
}

void IniDocument::insertLine(qsizetype index, const QString& text)
{
    m_indexed = false;
    const QString eol = newLineEnding();
    if (index > 0 && m_lines[index - 1].eol.isEmpty())
        m_lines[index - 1].eol = eol;
    m_lines.insert(index, parseLine(text, eol));
}

void IniDocument::removeLine(qsizetype index)
{
    m_indexed = false;
    m_lines.removeAt(index);
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const qsizetype existing = findKey(section, key);
    if (existing >= 0) {
        // Keep everything up to the value as it was: the key's spelling,
        // its indentation and the spacing around '='.
        Line& line = m_lines[existing];
        qsizetype valueStart = line.text.indexOf(QLatin1Char('=')) + 1;
        while (valueStart < line.text.size() && line.text.at(valueStart).isSpace())
            ++valueStart;
        line = parseLine(line.text.left(valueStart) + value, line.eol);
        return;
    }

    const QString keyLine = key + QLatin1Char('=') + value;
    const qsizetype header = findSection(section);
    if (header >= 0) {
        // After the section's last key, so that comments and blank lines
        // that introduce the next section stay with it.
        qsizetype at = header + 1;
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            if (m_lines.at(i).kind == Line::Key)
                at = i + 1;
        }
        insertLine(at, keyLine);
        return;
    }

    if (!m_lines.isEmpty() && !m_lines.constLast().text.trimmed().isEmpty())
        insertLine(m_lines.size(), QString());
    insertLine(m_lines.size(), QLatin1Char('[') + section + QLatin1Char(']'));
    insertLine(m_lines.size(), keyLine);
}
