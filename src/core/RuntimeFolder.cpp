/*
 * Finds, creates and checks the folder this user's runtime files live in, and checks entries in
 * it. location takes XDG_RUNTIME_DIR when it is absolute, then /run/user/<effective uid> when that
 * is a real folder, then a folder of the user's own in the temporary folder; other systems use the
 * temporary folder itself. prepare creates a folder with mode 0700 and then applies checkFolder,
 * which requires the folder to belong to the effective user, to be a folder and to grant nothing
 * to group or others. checkEntry checks only the owner. Problem::message turns the result into
 * text, and on systems other than Unix no check is made.
 */
#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
// getpwuid_r writes the name into the local buffer; when the lookup fails or finds no user, only
// "uid N" is given.
QString ownerName(uid_t uid)
{
    passwd entry{};
    passwd* found = nullptr;
    char buffer[1024];
    const QString number = QStringLiteral("uid %1").arg(uid);
    if (::getpwuid_r(uid, &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QStringLiteral("%1 (%2)").arg(QString::fromLocal8Bit(found->pw_name), number);
    return number;
}

// An unusable folder has no owner to name; detail holds the reason.
RuntimeFolder::Problem unusable(const QString& path, const QString& detail)
{
    return {RuntimeFolder::Problem::Unusable, path, {}, detail};
}
#endif

} // namespace

QString RuntimeFolder::Problem::message() const
{
    // None gives an empty message.
    switch (kind) {
    case None:
        break;
    case ForeignOwner:
        return QStringLiteral("%1 belongs to the user %2, not to you: not trusted").arg(path, owner);
    case OpenToOthers:
        return QStringLiteral("other users can enter %1 (mode %2): not trusted").arg(path, detail);
    case Unusable:
        return QStringLiteral("cannot use %1: %2").arg(path, detail);
    }
    return {};
}

QString RuntimeFolder::location()
{
#ifdef Q_OS_UNIX
    // Not QStandardPaths: where the variable names an unfit folder it warns on
    // stderr and goes elsewhere, so the editor and crossctl could disagree.
    const QString variable = qEnvironmentVariable("XDG_RUNTIME_DIR");
    // An empty or relative variable is ignored; a folder that does not exist yet cannot be made
    // canonical and is given cleaned instead.
    if (QDir::isAbsolutePath(variable)) {
        const QString canonical = QDir(variable).canonicalPath();
        return canonical.isEmpty() ? QDir::cleanPath(variable) : canonical;
    }
    const QString system = QStringLiteral("/run/user/%1").arg(::geteuid());
    struct stat info;
    // lstat, so a link at that path does not count as the system folder.
    if (::lstat(QFile::encodeName(system).constData(), &info) == 0 && S_ISDIR(info.st_mode))
        return system;
    return ownFolderPath();
#else
    return QDir::tempPath();
#endif
}

QString RuntimeFolder::ownFolderPath()
{
#ifdef Q_OS_UNIX
    // Named by effective uid, so each user of a shared temporary folder gets a folder of their
    // own.
    return QDir(QDir::tempPath()).filePath(QStringLiteral("crossedit-%1").arg(::geteuid()));
#else
    return QDir::tempPath();
#endif
}

RuntimeFolder::Problem RuntimeFolder::prepare(const QString& folder)
{
#ifdef Q_OS_UNIX
    // An existing path is no error: it keeps its own mode and owner and is judged by checkFolder
    // like any other.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST)
        return unusable(folder, QString::fromLocal8Bit(std::strerror(errno)));
#endif
    return checkFolder(folder);
}

RuntimeFolder::Problem RuntimeFolder::checkFolder(const QString& folder)
{
#ifdef Q_OS_UNIX
    struct stat info;
    // lstat judges a link itself, not its target: a link of the user's own fails as not a folder.
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0)
        return unusable(folder, QString::fromLocal8Bit(std::strerror(errno)));
    // The owner first: a link or a file planted by another user is theirs.
    if (info.st_uid != ::geteuid())
        return {Problem::ForeignOwner, folder, ownerName(info.st_uid), {}};
    if (!S_ISDIR(info.st_mode))
        return unusable(folder, QStringLiteral("not a folder"));
    // Any group or other bit refuses the folder: mode 0755 gives 0755 & 077 = 055, reported as
    // "0755".
    if ((info.st_mode & 077) != 0)
        return {
            Problem::OpenToOthers, folder, {}, QStringLiteral("%1").arg(info.st_mode & 07777, 4, 8, QLatin1Char('0'))};
#else
    Q_UNUSED(folder);
#endif
    return {};
}

RuntimeFolder::Problem RuntimeFolder::checkEntry(const QString& path)
{
#ifdef Q_OS_UNIX
    struct stat info;
    // A missing entry is no problem; only its owner is checked, not its kind or mode.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    if (info.st_uid != ::geteuid())
        return {Problem::ForeignOwner, path, ownerName(info.st_uid), {}};
#else
    Q_UNUSED(path);
#endif
    return {};
}
