/*
 * Reads and writes one INI file that other programs may change too. Reads look trimmed names up in
 * the shared document from IniFileCache. Writes check names and values first, then go through
 * modifyFile, which holds the lock file beside the target, rereads the bytes and edits a fresh
 * IniDocument. modifyFile then replaces the file as UTF-8 through AtomicFile and drops the cached
 * copy.
 */
#include "IniFile.h"

#include "AtomicFile.h"
#include "IniDocument.h"
#include "IniFileCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <atomic>
#include <limits>
#include <utility>

namespace {

QString displayPath(const QString& path)
{
    // Absolute, with the platform's separators, so messages name the file the same way however the
    // caller spelled it.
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

// Strict: a whole decimal number within int range, or nothing.
bool parseInt(const QString& text, int* result)
{
    // After trimming, only an optional sign followed by digits is accepted: " 42 " gives 42, while
    // "", "+", "1e3" and "0x10" give false.
    const QString s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) {
        negative = s.at(i) == QLatin1Char('-');
        ++i;
    }
    if (i == s.size())
        return false;
    // The negative limit is one larger, so -2147483648 passes and 2147483648 fails; 64-bit
    // arithmetic keeps the negated minimum from overflowing.
    const qint64 limit = negative ? -qint64(std::numeric_limits<int>::min()) : qint64(std::numeric_limits<int>::max());
    qint64 magnitude = 0;
    for (; i < s.size(); ++i) {
        const char16_t c = s.at(i).unicode();
        if (c < u'0' || c > u'9')
            return false;
        magnitude = magnitude * 10 + (c - u'0');
        // Checked after every digit, so even a very long digit string stops before the 64-bit sum
        // can overflow.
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
    // A name is refused when its line would not parse back to the same name; a line break, for
    // one, splits the line in two.
    if (hasLineBreak(section) || section.contains(QLatin1Char(']')))
        return QStringLiteral("invalid section name \"%1\"").arg(section);
    // A key containing '=' would be cut at its first '=', and one starting with '[', ';' or '#'
    // would not parse as a key line.
    if (key.isEmpty() || hasLineBreak(key) || key.contains(QLatin1Char('=')) || key.startsWith(QLatin1Char('[')) ||
        IniDocument::isComment(key))
        return QStringLiteral("invalid key \"%1\"").arg(key);
    return QString();
}

// One timeout for every lock in the process, set by setLockTimeout; it is atomic because locks may
// be taken on any thread.
std::atomic<int> g_lockTimeoutMs{5000};

// Another program may write the same file at any moment: the lock beside it
// makes each read-modify-write whole, so no update is lost. A lock left by a
// program that ended without removing it is taken over.
bool takeLock(QLockFile& lock, const QString& path, QString* error)
{
    if (lock.tryLock(g_lockTimeoutMs.load()))
        return true;
    const QString lockName = displayPath(lock.fileName());
    QString reason;
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        reason = QStringLiteral("another program is writing it (lock file %1); try again").arg(lockName);
        break;
    case QLockFile::PermissionError:
        reason = QStringLiteral("cannot create the lock file %1: permission denied").arg(lockName);
        break;
    default:
        reason = QStringLiteral("cannot create the lock file %1").arg(lockName);
        break;
    }
    setError(error, writeError(path, reason));
    return false;
}

// Reads the current file, lets edit change it and replaces the file
// atomically, all under the file's lock. edit returns false when there is
// nothing to change.
template <typename Edit> bool modifyFile(const QString& path, QString* error, Edit edit)
{
    // Checked before locking, because without the folder neither the lock file nor the new file
    // can be made.
    if (!QFileInfo(path).absoluteDir().exists()) {
        // No file either: an edit that changes nothing is no error.
        IniDocument empty;
        // The edit runs on an empty document only to learn whether it changes anything: removing
        // an absent key is then a success, and any write is an error.
        if (!edit(empty))
            return true;
        setError(error, writeError(path, QStringLiteral("the folder does not exist")));
        return false;
    }

    QLockFile lock(IniFile::lockPath(path));
    if (!takeLock(lock, path, error))
        return false;
    // Read only once the lock is held, so no other writer using this lock can change the file
    // between this read and the replacement.
    const IniFileCache::Bytes current = IniFileCache::readBytes(path);
    if (current.status == IniFileCache::Status::Refused) {
        // Never replace a file whose content could not be read: it would be lost.
        setError(error, writeError(path, current.reason));
        return false;
    }
    // Parsed without the lookup index, so the edits below may insert and remove lines freely.
    IniDocument doc = IniDocument::parse(IniDocument::decode(current.bytes));
    if (!edit(doc))
        return true;

    // The new file is renamed over the old one, which would ignore its read-only mark.
    if (current.status == IniFileCache::Status::Loaded && !isWritableFile(path)) {
        // Checked only when the file was read, since only an existing file carries the mark.
        setError(error, writeError(path, QStringLiteral("the file is read-only")));
        return false;
    }

    QString why;
    // Always written as UTF-8, so a file read as Windows-1252 changes its encoding on its first
    // edit.
    const bool written = AtomicFile::write(path, doc.toText().toUtf8(), &why);
    IniFileCache::forget(path);
    if (!written) {
        setError(error, writeError(path, why));
        return false;
    }
    return true;
}

std::shared_ptr<const IniDocument> document(const QString& path)
{
    return IniFileCache::read(path).document;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto doc = document(m_path);
    // Trimmed as the writes trim them, so " Key " finds the line written for "Key".
    const qsizetype line = doc->findKey(section.trimmed(), key.trimmed());
    return line >= 0 ? doc->lines().at(line).value : defaultValue;
}

int IniFile::readInt(const QString& section, const QString& key, int defaultValue) const
{
    const auto doc = document(m_path);
    const qsizetype line = doc->findKey(section.trimmed(), key.trimmed());
    int value = 0;
    // A present value that is not a whole int, such as "12abc" or "99999999999", gives the default
    // rather than a partial number.
    if (line >= 0 && parseInt(doc->lines().at(line).value, &value))
        return value;
    return defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    const auto doc = document(m_path);
    const qsizetype line = doc->findKey(section.trimmed(), key.trimmed());
    int value = 0;
    // Any nonzero whole number is true, "-1" and "2" included; "true" or "yes" are not numbers and
    // give the default.
    if (line >= 0 && parseInt(doc->lines().at(line).value, &value))
        return value != 0;
    return defaultValue;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return document(m_path)->findKey(section.trimmed(), key.trimmed()) >= 0;
}

QStringList IniFile::sections() const
{
    const auto doc = document(m_path);
    QStringList names;
    for (const IniDocument::Line& line : doc->lines()) {
        // Repeats are dropped without regard to case, keeping each name's first spelling in file
        // order.
        if (line.kind == IniDocument::Line::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    }
    return names;
}

QList<QPair<QString, QString>> IniFile::entries(const QString& section) const
{
    const auto doc = document(m_path);
    QList<QPair<QString, QString>> result;
    // Only the first section of that name is listed; keys under a later header with the same name
    // are not returned.
    const qsizetype header = doc->findSection(section.trimmed());
    if (header < 0)
        return result;
    QStringList seen;
    const qsizetype end = doc->sectionEnd(header);
    for (qsizetype i = header + 1; i < end; ++i) {
        const IniDocument::Line& line = doc->lines().at(i);
        // A repeated key is hidden by the first one, as on read.
        if (line.kind != IniDocument::Line::Key || seen.contains(line.name, Qt::CaseInsensitive))
            continue;
        seen.append(line.name);
        result.append({line.name, line.value});
    }
    return result;
}

bool IniFile::writeString(const QString& section, const QString& key, const QString& value, QString* error)
{
    // The names and the value are checked before the lock is taken, so a refused write never
    // touches the file.
    const QString s = section.trimmed();
    const QString k = key.trimmed();
    QString reason = invalidNameReason(s, k);
    if (reason.isEmpty() && hasLineBreak(value))
        reason = QStringLiteral("the value of %1 contains a line break").arg(k);
    if (!reason.isEmpty()) {
        setError(error, writeError(m_path, reason));
        return false;
    }
    // The edit always reports a change, so the file is rewritten even when the value was already
    // the same.
    return modifyFile(m_path, error, [&](IniDocument& doc) {
        doc.setValue(s, k, value);
        return true;
    });
}

bool IniFile::writeStrings(const QString& section, const QList<QPair<QString, QString>>& entries, QString* error)
{
    const QString s = section.trimmed();
    // Every entry is checked first, so one bad entry leaves the file untouched rather than half
    // written.
    for (const auto& entry : entries) {
        QString reason = invalidNameReason(s, entry.first.trimmed());
        if (reason.isEmpty() && hasLineBreak(entry.second))
            reason = QStringLiteral("the value of %1 contains a line break").arg(entry.first);
        if (!reason.isEmpty()) {
            setError(error, writeError(m_path, reason));
            return false;
        }
    }
    // All entries go into one document and one replacement, so the file never holds only part of
    // them.
    return modifyFile(m_path, error, [&](IniDocument& doc) {
        for (const auto& entry : entries)
            doc.setValue(s, entry.first.trimmed(), entry.second);
        return !entries.isEmpty();
    });
}

bool IniFile::writeInt(const QString& section, const QString& key, int value, QString* error)
{
    // Decimal text, which readInt's strict parse reads back exactly.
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
    return modifyFile(m_path, error, [&](IniDocument& doc) {
        const qsizetype line = doc.findKey(s, k);
        if (line < 0)
            return false; // already absent: nothing to write
        doc.removeLine(line);
        return true;
    });
}

bool IniFile::update(const QString& section, const QStringList& keys,
                     const std::function<KeyValues(const KeyValues&)>& edit, QString* error)
{
    const QString s = section.trimmed();
    QString reason;
    // The reason leaves the lambda by capture. A false return there only means nothing to write,
    // which modifyFile treats as success, so the check below turns it into an error.
    const bool written = modifyFile(m_path, error, [&](IniDocument& doc) {
        KeyValues current;
        for (const QString& key : keys) {
            const qsizetype line = doc.findKey(s, key.trimmed());
            // Each requested key is in current, an absent one as nullopt, so edit can tell a
            // missing key from an empty value; keys keep the caller's spelling, untrimmed.
            current.insert(key, line >= 0 ? std::optional<QString>(doc.lines().at(line).value) : std::nullopt);
        }
        // Runs under the lock on the values just read, so the read-modify-write is whole across
        // programs.
        const KeyValues changes = edit(current);
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            reason = invalidNameReason(s, it.key().trimmed());
            if (reason.isEmpty() && it.value() && hasLineBreak(*it.value()))
                reason = QStringLiteral("the value of %1 contains a line break").arg(it.key());
            if (!reason.isEmpty())
                return false;
        }
        for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
            if (it.value()) {
                doc.setValue(s, it.key().trimmed(), *it.value());
            } else if (const qsizetype line = doc.findKey(s, it.key().trimmed()); line >= 0) {
                doc.removeLine(line);
            }
        }
        // Any non-empty change set rewrites the file, even if each removal found nothing.
        return !changes.isEmpty();
    });
    if (!reason.isEmpty()) {
        setError(error, writeError(m_path, reason));
        return false;
    }
    return written;
}

bool IniFile::checkReadable(QString* error) const
{
    const QString refused = refusal();
    if (refused.isEmpty())
        return true;
    setError(error, refused + QStringLiteral("; the defaults are used instead"));
    return false;
}

QString IniFile::refusal() const
{
    const IniFileCache::Read read = IniFileCache::read(m_path);
    if (read.status != IniFileCache::Status::Refused)
        return {};
    return QStringLiteral("Cannot read %1: %2").arg(displayPath(m_path), read.reason);
}

bool IniFile::isWritable(const QString& path, QString* error)
{
    const QFileInfo info(path);
    QString reason;
    // A file that is not there yet is writable when its folder exists and is writable, as the
    // write makes the file in that folder.
    if (!info.exists()) {
        const QFileInfo folder(info.absolutePath());
        if (!folder.isDir())
            reason = QStringLiteral("the folder does not exist");
        else if (!folder.isWritable())
            reason = QStringLiteral("the folder is read-only");
    } else if (info.isDir()) {
        reason = QStringLiteral("it is a folder");
    } else if (!info.isFile()) {
        reason = QStringLiteral("it is not a regular file");
    } else if (!isWritableFile(path)) {
        reason = QStringLiteral("the file is read-only");
    }
    if (reason.isEmpty())
        return true;
    setError(error, writeError(path, reason));
    return false;
}

QString IniFile::lockPath(const QString& path)
{
    // Beside the file, so all writers of one path share a lock: "a.ini" is guarded by
    // "a.ini.lock".
    return path + QStringLiteral(".lock");
}

void IniFile::setLockTimeout(int milliseconds)
{
    // Read at each tryLock, so it applies to locks taken after the call and never shortens a wait
    // already running.
    g_lockTimeoutMs = milliseconds;
}
