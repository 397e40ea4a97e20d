#pragma once

#include <QString>
#include <functional>

// An upgrade package (a ".cross" zip archive) unpacked into its own folder
// below "UpGrade". Every byte of the archive is hostile until checked: every
// member name and kind is checked before anything is written, the sizes the
// archive declares and the bytes it really holds are bounded, and a package
// that fails half way leaves nothing behind.
namespace PackageArchive {

struct Limits
{
    // Far beyond a firmware per family and the animations with their players.
    qint64 totalBytes = 256LL * 1024 * 1024;
    int members = 10000;
};

// Why a member name is refused, or an empty text when it is safe: absolute
// names, drive letters, ".." parts, control characters and empty names.
// Both "\" and "/" separate folders.
QString refusalOf(const QString& name);
// The member name with "/" separators and without empty or "." parts.
QString normalised(const QString& name);

// The package name of an archive: its file name without the extension.
// Empty, with a message, when it cannot name a folder.
QString packageName(const QString& archivePath, QString* error);

// Why the unpacked contents (the folder they were unpacked into) must not
// take the package's place; an empty text when they may.
using Judge = std::function<QString(const QString& folder)>;

// Unpacks archivePath into upgradeDir/<package name>, replacing an earlier
// copy only once the whole package has been unpacked and judge (when given)
// has accepted it. The folder, or an empty text with a message naming the
// archive and the member; a package refused leaves upgradeDir as it was.
QString extract(const QString& archivePath, const QString& upgradeDir, QString* error, const Limits& limits = {},
                const Judge& judge = {});

} // namespace PackageArchive
