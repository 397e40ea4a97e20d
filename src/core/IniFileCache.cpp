/*
 * Keeps, for each file by absolute cleaned path, the bytes last read and their parsed document,
 * for at most 16 files, in one cache behind one mutex shared by all threads. read takes the time
 * first, then copies any kept entry; when that entry is trusted and a fresh stat gives the same
 * stamp, the kept document is returned without opening the file. Otherwise snapshot opens the file
 * once for both its bytes and its stamp, and equal bytes reuse the kept document while new bytes
 * are parsed and counted. A missing or refused file drops its entry and reads as one shared empty
 * document.
 */
#include "IniFileCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A write within this long of a read may leave the file's times as they were
// (coarse file system clocks, two-second FAT times), so such a version is
// checked byte for byte until it is older.
constexpr qint64 kRacyMs = 3000;
// Configuration, languages, a few package and export files.
constexpr int kMaxEntries = 16;

// What tells two versions of a file apart without reading it: a replaced
// file has a new identity, an edit in place a new change time.
struct Stamp
{
    // Device and inode are filled only on Unix; elsewhere they stay 0, so only size and times tell
    // versions apart.
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool operator==(const Stamp& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modifiedNs == o.modifiedNs &&
               changedNs == o.changedNs;
    }
    // The later of the two times, in milliseconds: modifiedNs 5 000 000 000 and changedNs 5 200
    // 000 000 give 5200.
    qint64 latestMs() const { return qMax(modifiedNs, changedNs) / 1000000; }
};

// Status Missing and a zero stamp until snapshot finds something; the stamp is set only for a
// regular file.
struct Snapshot
{
    IniFileCache::Bytes bytes;
    Stamp stamp;
};

// With the 4 MiB limit, 5 000 000 bytes give "it is larger than 4 MB (5000000 bytes)".
QString tooLarge(qint64 size)
{
    return QStringLiteral("it is larger than %1 MB (%2 bytes)")
        .arg(IniFileCache::kMaxFileSize / (1024 * 1024))
        .arg(size);
}

IniFileCache::Bytes refused(const QString& reason)
{
    return {IniFileCache::Status::Refused, {}, reason};
}

#ifdef Q_OS_UNIX

Stamp stampOf(const struct stat& st)
{
    Stamp stamp;
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    stamp.size = qint64(st.st_size);
#ifdef Q_OS_DARWIN
    stamp.modifiedNs = qint64(st.st_mtimespec.tv_sec) * 1000000000 + st.st_mtimespec.tv_nsec;
    stamp.changedNs = qint64(st.st_ctimespec.tv_sec) * 1000000000 + st.st_ctimespec.tv_nsec;
#else
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.changedNs = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
#endif
    return stamp;
}

// False for a missing path, a failed stat or anything but a regular file; stat follows links, so a
// link to a regular file gives that file's stamp.
bool statPath(const QString& path, Stamp* stamp)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    *stamp = stampOf(st);
    return true;
}

// Opened without blocking, so that a pipe put in the file's place cannot stop
// the program, and checked on the open file itself, so that what is read is
// what was checked.
Snapshot snapshot(const QString& path)
{
    Snapshot result;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int failure = errno;
        // A missing file, or a path through something that is not a folder, stays Missing with no
        // reason; any other failure is a refusal.
        if (failure != ENOENT && failure != ENOTDIR)
            result.bytes = refused(QString::fromLocal8Bit(std::strerror(failure)));
        return result;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        result.bytes = refused(QString::fromLocal8Bit(std::strerror(errno)));
    } else if (S_ISDIR(st.st_mode)) {
        result.bytes = refused(QStringLiteral("it is a folder"));
    } else if (!S_ISREG(st.st_mode)) {
        result.bytes = refused(QStringLiteral("it is not a regular file"));
    } else if (st.st_size > IniFileCache::kMaxFileSize) {
        result.bytes = refused(tooLarge(st.st_size));
    } else {
        result.stamp = stampOf(st);
        // One byte more than allowed tells a file that grew since.
        QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
        qsizetype total = 0;
        while (true) {
            // The buffer is full: past the limit the read stops, else it grows to total*2+4096
            // bytes but never beyond limit+1, so total can exceed the limit by one byte at most.
            if (total == bytes.size()) {
                if (total > IniFileCache::kMaxFileSize)
                    break;
                bytes.resize(qMin<qsizetype>(total * 2 + 4096, IniFileCache::kMaxFileSize + 1));
            }
            const ssize_t n = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
            // A read cut short by a signal is retried, not taken as an error.
            if (n < 0 && errno == EINTR)
                continue;
            // 0 is the end of the file; a negative result other than EINTR refuses the file and
            // ends the read.
            if (n <= 0) {
                if (n < 0)
                    result.bytes = refused(QString::fromLocal8Bit(std::strerror(errno)));
                break;
            }
            total += n;
        }
        // The size check comes first, so a file past the limit is refused as too large even when a
        // read error also happened.
        if (total > IniFileCache::kMaxFileSize) {
            result.bytes = refused(tooLarge(total));
        } else if (result.bytes.status != IniFileCache::Status::Refused) {
            bytes.truncate(total);
            result.bytes = {IniFileCache::Status::Loaded, bytes, {}};
        }
    }
    ::close(fd);
    return result;
}

#else

Stamp stampOf(const QFileInfo& info)
{
    Stamp stamp;
    stamp.size = info.size();
    stamp.modifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
    stamp.changedNs = info.metadataChangeTime().toMSecsSinceEpoch() * 1000000;
    return stamp;
}

bool statPath(const QString& path, Stamp* stamp)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
    *stamp = stampOf(info);
    return true;
}

Snapshot snapshot(const QString& path)
{
    Snapshot result;
    const QFileInfo info(path);
    if (!info.exists())
        return result;
    if (info.isDir()) {
        result.bytes = refused(QStringLiteral("it is a folder"));
        return result;
    }
    if (!info.isFile()) {
        result.bytes = refused(QStringLiteral("it is not a regular file"));
        return result;
    }
    if (info.size() > IniFileCache::kMaxFileSize) {
        result.bytes = refused(tooLarge(info.size()));
        return result;
    }
    // The stamp is taken from the file info before the file is opened, so a write between the two
    // is caught only by the byte comparison in read.
    result.stamp = stampOf(info);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.bytes = refused(file.errorString());
        return result;
    }
    // One byte more than the limit is asked for, so a file that grew past it since the size check
    // is still refused.
    const QByteArray bytes = file.read(IniFileCache::kMaxFileSize + 1);
    if (bytes.size() > IniFileCache::kMaxFileSize)
        result.bytes = refused(tooLarge(bytes.size()));
    else
        result.bytes = {IniFileCache::Status::Loaded, bytes, {}};
    return result;
}

#endif

struct Entry
{
    Stamp stamp;
    // Set when the version was already older than kRacyMs when it was read; only then does an
    // equal stamp skip reading the file.
    bool trusted = false; // the stamp alone tells whether the file changed
    // Kept so that an untrusted version can be compared byte for byte and its document reused.
    QByteArray bytes;
    std::shared_ptr<const IniDocument> document;
    // Taken from Cache::uses; the entry with the smallest value is the one evicted.
    quint64 lastUse = 0;
};

struct Cache
{
    QMutex mutex;
    // Guards entries, uses and clock alike, including the clock's call in now.
    QHash<QString, Entry> entries;
    quint64 uses = 0;
    IniFileCache::Clock clock;
};

Cache& cache()
{
    static Cache instance;
    return instance;
}

// Atomic because read counts parses outside the mutex.
std::atomic<quint64> g_parses{0};

// One empty document for every missing or refused file, so Read::document is never null.
const std::shared_ptr<const IniDocument>& emptyDocument()
{
    static const auto empty = std::make_shared<const IniDocument>();
    return empty;
}

QString cacheKey(const QString& path)
{
    // A relative path is resolved against the current folder at the time of the call; links are
    // not resolved, so two paths through links get two entries.
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

qint64 now()
{
    QMutexLocker lock(&cache().mutex);
    return cache().clock ? cache().clock() : QDateTime::currentMSecsSinceEpoch();
}

void store(const QString& key, Entry entry)
{
    Cache& c = cache();
    QMutexLocker lock(&c.mutex);
    // The entry just stored gets the highest count and so is never the one evicted; storing the
    // same key again replaces its entry.
    entry.lastUse = ++c.uses;
    c.entries.insert(key, std::move(entry));
    if (c.entries.size() <= kMaxEntries)
        return;
    // With a 17th entry, a linear scan removes the one used least recently.
    auto oldest = c.entries.begin();
    for (auto it = c.entries.begin(); it != c.entries.end(); ++it) {
        if (it->lastUse < oldest->lastUse)
            oldest = it;
    }
    c.entries.erase(oldest);
}

} // namespace

// Goes straight to the file: the cache is neither consulted nor changed.
IniFileCache::Bytes IniFileCache::readBytes(const QString& path)
{
    return snapshot(path).bytes;
}

IniFileCache::Read IniFileCache::read(const QString& path)
{
    const QString key = cacheKey(path);
    // Taken before looking at the file: a write after this moment gives it a later time.
    const qint64 readTime = now();
    // The entry is copied under the lock and the file is looked at after it is released, so
    // reading the file never blocks other threads' use of the cache.
    Entry kept;
    bool haveKept = false;
    {
        Cache& c = cache();
        QMutexLocker lock(&c.mutex);
        auto it = c.entries.find(key);
        if (it != c.entries.end()) {
            kept = *it;
            haveKept = true;
            // Marked as used at once, even though the entry may be replaced below.
            it->lastUse = ++c.uses;
        }
    }
    if (haveKept && kept.trusted) {
        Stamp current;
        if (statPath(key, &current) && current == kept.stamp)
            return {Status::Loaded, kept.document, {}};
    }

    // An untrusted or changed version is read in full on every call until it is old enough to be
    // trusted.
    Snapshot fresh = snapshot(key);
    if (fresh.bytes.status != Status::Loaded) {
        forget(key);
        return {fresh.bytes.status, emptyDocument(), fresh.bytes.reason};
    }
    Entry entry;
    entry.stamp = fresh.stamp;
    // With the file's latest time at 10 000 ms, a read taken at 13 001 trusts it (13 000 < 13 001)
    // while one at 12 500 does not, so that version is compared again on the next read.
    entry.trusted = fresh.stamp.latestMs() + kRacyMs < readTime;
    // Identical bytes keep the earlier document, so parseCount counts only real changes.
    if (haveKept && kept.bytes == fresh.bytes.bytes) {
        entry.document = kept.document;
    } else {
        entry.document = std::make_shared<const IniDocument>(IniDocument::parseForReading(fresh.bytes.bytes));
        ++g_parses;
    }
    entry.bytes = std::move(fresh.bytes.bytes);
    // Copied before the entry is moved into the cache, where another thread may evict it at once.
    std::shared_ptr<const IniDocument> document = entry.document;
    store(key, std::move(entry));
    return {Status::Loaded, document, {}};
}

void IniFileCache::forget(const QString& path)
{
    const QString key = cacheKey(path);
    QMutexLocker lock(&cache().mutex);
    cache().entries.remove(key);
}

void IniFileCache::setClock(Clock clock)
{
    QMutexLocker lock(&cache().mutex);
    cache().clock = std::move(clock);
}

quint64 IniFileCache::parseCount()
{
    return g_parses.load();
}
