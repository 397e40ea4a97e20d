#include "IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <limits>
#include <utility>

namespace {

// Files written by the old Windows tools are in the ANSI code page; this is
// the part of Windows-1252 that differs from Latin-1. The undefined bytes map
// to the same code point, as Windows' own conversion does.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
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

// UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252: a file either
// comes from this editor or from the old tools, and ANSI text with accented
// letters is practically never valid UTF-8.
QString decodeText(QByteArray bytes)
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

QString displayPath(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString writeError(const QString& path, const QString& reason)
{
    return QStringLiteral("Cannot write %1: %2").arg(displayPath(path), reason);
}

void setError(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

// Root may write any file, and on Windows the read-only attribute is what
// the owner-write bit reports, so the bit is checked on its own: a file marked
// read-only is refused for every user alike. isWritable() covers files that a
// normal user cannot write for other reasons.
bool isWritableFile(const QString& path)
{
    return (QFile::permissions(path) & QFileDevice::WriteOwner) && QFileInfo(path).isWritable();
}

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

bool isComment(const QString& trimmed)
{
    return trimmed.startsWith(QLatin1Char(';')) || trimmed.startsWith(QLatin1Char('#'));
}

struct Line
{
    enum Kind { Other, Section, Key };

    QString text; // without the line ending
    QString eol;  // "\n", "\r\n" or empty for a last line without one
    Kind kind = Other;
    QString name; // section name or key, trimmed
    QString value;
};

Line parseLine(QString text, QString eol)
{
    Line line;
    line.text = std::move(text);
    line.eol = std::move(eol);
    const QString trimmed = line.text.trimmed();
    if (trimmed.isEmpty() || isComment(trimmed))
        return line;
    if (trimmed.startsWith(QLatin1Char('['))) {
        const qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            line.kind = Line::Section;
            line.name = trimmed.mid(1, close - 1).trimmed();
        }
        return line;
    }
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    if (eq > 0) {
        line.kind = Line::Key;
        line.name = trimmed.left(eq).trimmed();
        line.value = trimmed.mid(eq + 1).trimmed();
    }
    return line;
}

struct Document
{
    QList<Line> lines;

    static Document parse(const QString& text)
    {
        Document doc;
        qsizetype start = 0;
        while (start < text.size()) {
            const qsizetype nl = text.indexOf(QLatin1Char('\n'), start);
            if (nl < 0) {
                doc.lines.append(parseLine(text.mid(start), QString()));
                break;
            }
            const bool crlf = nl > start && text.at(nl - 1) == QLatin1Char('\r');
            const qsizetype end = crlf ? nl - 1 : nl;
            doc.lines.append(parseLine(text.mid(start, end - start),
                                       crlf ? QStringLiteral("\r\n") : QStringLiteral("\n")));
            start = nl + 1;
        }
        return doc;
    }

    QString toText() const
    {
        QString text;
        for (const Line& line : lines)
            text += line.text + line.eol;
        return text;
    }

    // New lines follow the file's own convention; a file without any line
    // ending gets the platform's.
    QString newLineEnding() const
    {
        for (const Line& line : lines) {
            if (!line.eol.isEmpty())
                return line.eol;
        }
#ifdef Q_OS_WIN
        return QStringLiteral("\r\n");
#else
        return QStringLiteral("\n");
#endif
    }

    // Like the Windows profile functions, only the first of several sections
    // with the same name counts.
    qsizetype findSection(const QString& section) const
    {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines.at(i).kind == Line::Section && sameName(lines.at(i).name, section))
                return i;
        }
        return -1;
    }

    qsizetype sectionEnd(qsizetype header) const
    {
        qsizetype i = header + 1;
        while (i < lines.size() && lines.at(i).kind != Line::Section)
            ++i;
        return i;
    }

    qsizetype findKey(const QString& section, const QString& key) const
    {
        const qsizetype header = findSection(section);
        if (header < 0)
            return -1;
        const qsizetype end = sectionEnd(header);
        for (qsizetype i = header + 1; i < end; ++i) {
            if (lines.at(i).kind == Line::Key && sameName(lines.at(i).name, key))
                return i;
        }
        return -1;
    }

    void insertLine(qsizetype index, const QString& text)
    {
        const QString eol = newLineEnding();
        if (index > 0 && lines[index - 1].eol.isEmpty())
            lines[index - 1].eol = eol;
        lines.insert(index, parseLine(text, eol));
    }

    void setValue(const QString& section, const QString& key, const QString& value)
    {
        const qsizetype existing = findKey(section, key);
        if (existing >= 0) {
            // Keep everything up to the value as it was: the key's spelling,
            // its indentation and the spacing around '='.
            Line& line = lines[existing];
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
                if (lines.at(i).kind == Line::Key)
                    at = i + 1;
            }
            insertLine(at, keyLine);
            return;
        }

        if (!lines.isEmpty() && !lines.constLast().text.trimmed().isEmpty())
            insertLine(lines.size(), QString());
        insertLine(lines.size(), QLatin1Char('[') + section + QLatin1Char(']'));
        insertLine(lines.size(), keyLine);
    }
};

enum class LoadResult { Loaded, Missing, Failed };

LoadResult loadDocument(const QString& path, Document* doc, QString* reason)
{
    const QFileInfo info(path);
    if (!info.exists())
        return LoadResult::Missing;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        if (reason)
            *reason = info.isDir() ? QStringLiteral("it is a folder") : file.errorString();
        return LoadResult::Failed;
    }
    *doc = Document::parse(decodeText(file.readAll()));
    return LoadResult::Loaded;
}

// Reads never fail: anything that cannot be read reads as an empty file.
Document readDocument(const QString& path)
{
    Document doc;
    if (loadDocument(path, &doc, nullptr) != LoadResult::Loaded)
        return Document();
    return doc;
}

// Strict: a whole decimal number within int range, or nothing.
bool parseInt(const QString& text, int* result)
{
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) {
        negative = s.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == s.size())
        return false;
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min())
                                  : qint64(std::numeric_limits<int>::max());
    qint64 magnitude = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit)
            return false;
    }
    *result = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(QLatin1Char('\n')) || s.contains(QLatin1Char('\r'));
}

// Names that would not read back as the same section or key.
QString invalidNameReason(const QString& section, const QString& key)
{
    if (hasLineBreak(section) || section.contains(QLatin1Char(']')))
        return QStringLiteral("invalid section name \"%1\"").arg(section);
    if (key.isEmpty() || hasLineBreak(key) || key.contains(QLatin1Char('='))
        || key.startsWith(QLatin1Char('[')) || isComment(key))
        return QStringLiteral("invalid key \"%1\"").arg(key);
    return QString();
}

// Reads the current file, lets edit change it and replaces the file
// atomically. edit returns false when there is nothing to change.
template <typename Edit>
bool modifyFile(const QString& path, QString* error, Edit edit)
{
    Document doc;
    QString reason;
    const LoadResult loaded = loadDocument(path, &doc, &reason);
    if (loaded == LoadResult::Failed) {
        // Never replace a file whose content could not be read: it would be lost.
        setError(error, writeError(path, reason));
        return false;
    }
    if (!edit(doc))
        return true;

    if (!QFileInfo(path).absoluteDir().exists()) {
        setError(error, writeError(path, QStringLiteral("the folder does not exist")));
        return false;
    }
    // QSaveFile renames over the old file, which would ignore its read-only mark.
    if (loaded == LoadResult::Loaded && !isWritableFile(path)) {
        setError(error, writeError(path, QStringLiteral("the file is read-only")));
        return false;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, writeError(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = doc.toText().toUtf8();
    // An uncommitted QSaveFile leaves the old file untouched.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error, writeError(path, file.errorString()));
        return false;
    }
    return true;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const Document doc = readDocument(m_path);
    const qsizetype line = doc.findKey(section.trimmed(), key.trimmed());
    return line >= 0 ? doc.lines.at(line).value : defaultValue;
}

int IniFile::readInt(const QString& section, const QString& key, int defaultValue) const
{
    const Document doc = readDocument(m_path);
    const qsizetype line = doc.findKey(section.trimmed(), key.trimmed());
    int value = 0;
    if (line >= 0 && parseInt(doc.lines.at(line).value, &value))
        return value;
    return defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    const Document doc = readDocument(m_path);
    const qsizetype line = doc.findKey(section.trimmed(), key.trimmed());
    int value = 0;
    if (line >= 0 && parseInt(doc.lines.at(line).value, &value))
        return value != 0;
    return defaultValue;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return readDocument(m_path).findKey(section.trimmed(), key.trimmed()) >= 0;
}

QStringList IniFile::sections() const
{
    const Document doc = readDocument(m_path);
    QStringList names;
    for (const Line& line : doc.lines) {
        if (line.kind == Line::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

QList<QPair<QString, QString>> IniFile::entries(const QString& section) const
{
    const Document doc = readDocument(m_path);
    QList<QPair<QString, QString>> result;
    const qsizetype header = doc.findSection(section.trimmed());
    if (header < 0)
        return result;
    QStringList seen;
    const qsizetype end = doc.sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const Line& line = doc.lines.at(i);
        // A repeated key is hidden by the first one, as on read.
        if (line.kind != Line::Key || seen.contains(line.name, Qt::CaseInsensitive))
            continue;
        seen.append(line.name);
        result.append({line.name, line.value});
    }
    return result;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value, QString* error)
{
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    QString reason = invalidNameReason(s, k);
    if (reason.isEmpty() && hasLineBreak(value))
        reason = QStringLiteral("the value of %1 contains a line break").arg(k);
    if (!reason.isEmpty()) {
        setError(error, writeError(m_path, reason));
        return false;
    }
    return modifyFile(m_path, error, [&](Document& doc) {
        doc.setValue(s, k, value);
        return true;
    });
}

bool IniFile::writeStrings(const QString& section, const QList<QPair<QString, QString>>& entries,
                           QString* error)
{
    const QString s = section.trimmed();
    for (const auto& entry : entries) {
        QString reason = invalidNameReason(s, entry.first.trimmed());
        if (reason.isEmpty() && hasLineBreak(entry.second))
            reason = QStringLiteral("the value of %1 contains a line break").arg(entry.first);
        if (!reason.isEmpty()) {
            setError(error, writeError(m_path, reason));
            return false;
        }
    }
    return modifyFile(m_path, error, [&](Document& doc) {
        for (const auto& entry : entries)
            doc.setValue(s, entry.first.trimmed(), entry.second);
        return !entries.isEmpty();
    });
}

bool IniFile::writeInt(const QString& section, const QString& key, int value, QString* error)
{
    return writeString(section, key, QString::number(value), error);
}

bool IniFile::writeBool(const QString& section, const QString& key, bool value, QString* error)
{
    return writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"), error);
}

bool IniFile::removeKey(const QString& section, const QString& key, QString* error)
{
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    return modifyFile(m_path, error, [&](Document& doc) {
        const qsizetype line = doc.findKey(s, k);
        if (line < 0)
            return false; // already absent: nothing to write
        doc.lines.removeAt(line);
        return true;
    });
}

bool IniFile::makeWritable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        const QFileInfo folder(info.absolutePath());
        return folder.isDir() && folder.isWritable();
    }
    if (info.isDir())
        return false;
    if (isWritableFile(path))
        return true;
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner | QFileDevice::WriteUser);
    return isWritableFile(path);
}
