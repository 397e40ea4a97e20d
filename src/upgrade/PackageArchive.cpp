#include "PackageArchive.h"

#include "UpgradeLogging.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QTemporaryDir>
#include <memory>
#include <zip.h>

namespace PackageArchive {

namespace {

// Unix file kinds in the high half of the external attributes.
constexpr quint32 kKindMask = 0170000;
constexpr quint32 kRegular = 0100000;
constexpr quint32 kDirectory = 0040000;
// The Unix kinds as a zip stores them, whatever system reads it: Windows has no S_IFLNK.
constexpr quint32 kSymbolicLink = 0120000;
constexpr int kLockWaitMs = 5000;

struct ZipCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using Archive = std::unique_ptr<zip_t, ZipCloser>;
using MemberFile = std::unique_ptr<zip_file_t, ZipFileCloser>;

// The archive read only. On Windows through its UTF-16 name: the narrow
// name would go through the code page, where a folder such as
// "Pharmacie Müller" or a name in another script is lost.
zip_t* openArchive(const QString& path, int* code)
{
#ifdef Q_OS_WIN
    zip_error_t error;
    zip_error_init(&error);
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    zip_source_t* source = zip_source_win32w_create(name.c_str(), 0, -1, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        *code = zip_error_code_zip(&error);
        if (source)
            zip_source_free(source);
    }
    zip_error_fini(&error);
    return archive;
#else
    return zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, code);
#endif
}

struct Member
{
    zip_uint64_t index = 0;
    QString name; // normalised
    bool directory = false;
    qint64 size = 0; // as declared
};

QString zipError(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// Only plain files and folders: a symbolic link could point anywhere, and a
// device or pipe is no content.
QString kindRefusal(zip_t* archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return QStringLiteral("its attributes cannot be read");
    if (system != ZIP_OPSYS_UNIX)
        return {};
    const quint32 kind = (attributes >> 16) & kKindMask;
    if (kind == kSymbolicLink)
        return QStringLiteral("it is a symbolic link");
    if (kind != 0 && kind != kRegular && kind != kDirectory)
        return QStringLiteral("it is not a plain file");
    return {};
}

// A member name as a message can show it: control characters as escapes.
QString shownName(const QString& name)
{
    QString shown;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

bool fail(QString* error, const QString& archivePath, const QString& why)
{
    if (error)
        *error = QStringLiteral("upgrade package %1: %2").arg(QDir::toNativeSeparators(archivePath), why);
    qCWarning(lcUpgrade).noquote() << "refused" << archivePath << why;
    return false;
}

bool listMembers(zip_t* archive, const QString& archivePath, const Limits& limits, QList<Member>* members,
                 QString* error)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count < 0 || count > limits.members)
        return fail(error, archivePath, QStringLiteral("more than %1 members").arg(limits.members));
    QSet<QString> seen;
    qint64 total = 0;
    for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
        zip_stat_t stat;
        if (zip_stat_index(archive, i, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME))
            return fail(error, archivePath, QStringLiteral("member %1 cannot be read").arg(i + 1));
        const QString raw = QString::fromUtf8(stat.name);
        const QString shown = QStringLiteral("member \"%1\"").arg(shownName(raw));
        const QString refusal = refusalOf(raw);
        if (!refusal.isEmpty())
            return fail(error, archivePath, QStringLiteral("%1 is refused: %2").arg(shown, refusal));
        const QString kind = kindRefusal(archive, i);
        if (!kind.isEmpty())
            return fail(error, archivePath, QStringLiteral("%1 is refused: %2").arg(shown, kind));
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
            return fail(error, archivePath, QStringLiteral("%1 is encrypted").arg(shown));
        if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > zip_uint64_t(limits.totalBytes - total))
            return fail(error, archivePath,
                        QStringLiteral("%1 would unpack beyond %2 bytes in all").arg(shown).arg(limits.totalBytes));
        total += qint64(stat.size);
        Member member;
        member.index = i;
        member.name = normalised(raw);
        member.directory = raw.endsWith(QLatin1Char('/')) || raw.endsWith(QLatin1Char('\\'));
        member.size = qint64(stat.size);
        // Two members of one name (as a file system without case would see
        // them): the second would silently replace the first.
        if (!member.name.isEmpty() && !member.directory) {
            const QString key = member.name.toLower();
            if (seen.contains(key))
                return fail(error, archivePath, QStringLiteral("%1 occurs twice").arg(shown));
            seen.insert(key);
        }
        members->append(member);
    }
    return true;
}

bool unpackMember(zip_t* archive, const Member& member, const QString& folder, const QString& archivePath,
                  const Limits& limits, qint64* total, QString* error)
{
    const QString shown = QStringLiteral("member \"%1\"").arg(member.name);
    const QString target = QDir::cleanPath(folder + QLatin1Char('/') + member.name);
    if (!target.startsWith(folder + QLatin1Char('/')))
        return fail(error, archivePath, QStringLiteral("%1 would land outside the package folder").arg(shown));
    if (member.directory) {
        if (!QDir().mkpath(target))
            return fail(error, archivePath, QStringLiteral("%1: cannot create the folder").arg(shown));
        return true;
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return fail(error, archivePath, QStringLiteral("%1: cannot create its folder").arg(shown));
    QFile out(target);
    // NewOnly: nothing that is already there (a folder of the same name) is written through.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return fail(error, archivePath, QStringLiteral("%1: %2").arg(shown, out.errorString()));
    const MemberFile in(zip_fopen_index(archive, member.index, 0));
    if (!in)
        return fail(error, archivePath,
                    QStringLiteral("%1 cannot be read: %2").arg(shown, QString::fromUtf8(zip_strerror(archive))));
    char buffer[64 * 1024];
    qint64 written = 0;
    while (true) {
        const zip_int64_t read = zip_fread(in.get(), buffer, sizeof buffer);
        if (read < 0)
            return fail(error, archivePath,
                        QStringLiteral("%1 is damaged: %2")
                            .arg(shown, QString::fromUtf8(zip_error_strerror(zip_file_get_error(in.get())))));
        if (read == 0)
            break;
        written += read;
        *total += read;
        // The declared sizes were bounded; the bytes must not outgrow them.
        if (written > member.size || *total > limits.totalBytes)
            return fail(error, archivePath, QStringLiteral("%1 holds more than it declares").arg(shown));
        if (out.write(buffer, read) != read)
            return fail(error, archivePath, QStringLiteral("%1: %2").arg(shown, out.errorString()));
    }
    if (written != member.size)
        return fail(error, archivePath, QStringLiteral("%1 holds less than it declares").arg(shown));
    // The last bytes wait in the buffer: a full disk shows only here.
    if (!out.flush())
        return fail(error, archivePath, QStringLiteral("%1: %2").arg(shown, out.errorString()));
    return true;
}

// Removes the folder it names, when it did not exist before, unless kept;
// only while empty, so nothing another program put there goes.
class FolderMade
{
public:
    explicit FolderMade(QString path)
        : m_path(std::move(path))
        , m_existed(QFileInfo::exists(m_path))
    {
    }
    ~FolderMade()
    {
        if (!m_existed && !m_kept)
            QDir().rmdir(m_path);
    }
    FolderMade(const FolderMade&) = delete;
    FolderMade& operator=(const FolderMade&) = delete;
    void keep() { m_kept = true; }

private:
    QString m_path;
    bool m_existed;
    bool m_kept = false;
};

// Puts the unpacked folder at target, the earlier copy removed only once the new one is there.
bool replaceFolder(const QString& unpacked, const QString& target, const QString& archivePath, QString* error)
{
    QString aside;
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        aside = unpacked + QStringLiteral(".old");
        if (!QDir().rename(target, aside))
            return fail(error, archivePath,
                        QStringLiteral("the earlier copy %1 cannot be replaced").arg(QDir::toNativeSeparators(target)));
    }
    if (!QDir().rename(unpacked, target)) {
        if (!aside.isEmpty())
            QDir().rename(aside, target);
        return fail(error, archivePath,
                    QStringLiteral("cannot move the package to %1").arg(QDir::toNativeSeparators(target)));
    }
    if (!aside.isEmpty()) {
        if (QFileInfo(aside).isSymLink())
            QFile::remove(aside);
        else
            QDir(aside).removeRecursively();
    }
    return true;
}

} // namespace

QString refusalOf(const QString& name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (path.isEmpty())
        return QStringLiteral("an empty name");
    if (path.startsWith(QLatin1Char('/')))
        return QStringLiteral("an absolute name");
    // "C:x", "C:\x", and the streams of a Windows file ("a:b") alike.
    if (path.contains(QLatin1Char(':')))
        return QStringLiteral("a drive letter or a colon");
    for (const QChar c : path) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QStringLiteral("a control character");
    }
    const QStringList parts = path.split(QLatin1Char('/'));
    for (const QString& part : parts) {
        if (part == QLatin1String(".."))
            return QStringLiteral("a \"..\" part");
    }
    if (normalised(name).isEmpty() && !path.endsWith(QLatin1Char('/')))
        return QStringLiteral("an empty name");
    return {};
}

QString normalised(const QString& name)
{
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    parts.removeAll(QStringLiteral("."));
    return parts.join(QLatin1Char('/'));
}

QString packageName(const QString& archivePath, QString* error)
{
    const QString name = QFileInfo(archivePath).completeBaseName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || !refusalOf(name).isEmpty() ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) {
        fail(error, archivePath, QStringLiteral("its name cannot name a folder"));
        return {};
    }
    return name;
}

QString extract(const QString& archivePath, const QString& upgradeDir, QString* error, const Limits& limits,
                const Judge& judge)
{
    const QString name = packageName(archivePath, error);
    if (name.isEmpty())
        return {};
    // A folder made for a package that is then refused goes again; destroyed
    // after the lock, which lies inside it.
    FolderMade made(upgradeDir);
    if (!QDir().mkpath(upgradeDir)) {
        fail(error, archivePath, QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(upgradeDir)));
        return {};
    }
    const QString root = QDir(upgradeDir).canonicalPath();
    // Another editor or crossctl unpacking the same package waits for this one.
    QLockFile lock(root + QLatin1Char('/') + name + QStringLiteral(".lock"));
    if (!lock.tryLock(kLockWaitMs)) {
        fail(error, archivePath, QStringLiteral("another program is unpacking it"));
        return {};
    }

    int code = 0;
    const Archive archive(openArchive(archivePath, &code));
    if (!archive) {
        fail(error, archivePath, QStringLiteral("not a readable zip archive (%1)").arg(zipError(code)));
        return {};
    }
    QList<Member> members;
    if (!listMembers(archive.get(), archivePath, limits, &members, error))
        return {};

    // Unpacked beside its place and moved there whole: a failure leaves nothing.
    QTemporaryDir unpacked(root + QLatin1Char('/') + QLatin1Char('.') + name + QStringLiteral("-XXXXXX"));
    if (!unpacked.isValid()) {
        fail(error, archivePath, QStringLiteral("cannot create a folder in %1").arg(QDir::toNativeSeparators(root)));
        return {};
    }
    const QString folder = QDir(unpacked.path()).canonicalPath();
    qint64 total = 0;
    for (const Member& member : members) {
        if (member.name.isEmpty())
            continue;
        if (!unpackMember(archive.get(), member, folder, archivePath, limits, &total, error))
            return {};
    }
    const QString refusal = judge ? judge(folder) : QString();
    if (!refusal.isEmpty()) {
        fail(error, archivePath, refusal);
        return {};
    }
    const QString target = root + QLatin1Char('/') + name;
    if (!replaceFolder(folder, target, archivePath, error))
        return {};
    unpacked.setAutoRemove(false);
    made.keep();
    qCInfo(lcUpgrade).noquote() << "unpacked" << archivePath << "into" << target << members.size() << "members" << total
                                << "bytes";
    return target;
}

} // namespace PackageArchive
