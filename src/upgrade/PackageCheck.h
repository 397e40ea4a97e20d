#pragma once

#include "PackageArchive.h"

#include <QString>

class UpgradePackage;

// Whether an upgrade package can be loaded, judged whole before a sign hears
// a frame of it and before anything in the home changes: every file a run
// would send (firmware, options, animation data) or install (an animation's
// names and players) is a plain file that can be read, is not empty and is
// within the limits of its kind; every animation folder holds its data; and
// there is something to send at all. One rule for crossctl, the upgrade
// window and the run.
namespace PackageCheck {

// The settings files (the options, an animation's names) are a few lines.
constexpr qint64 kLargestSettings = 64 * 1024;

enum class Verdict {
    Accepted,
    Refused, // the archive, a member or a file of the package, named in the message
    Empty,   // nothing to send: emptyMessage()
};

struct Judgement
{
    Verdict verdict = Verdict::Accepted;
    QString message; // why, naming the file; empty when accepted
    explicit operator bool() const { return verdict == Verdict::Accepted; }
};

// The message of Verdict::Empty, and its key in the translation files.
QString emptyMessage();
QString emptyMessageKey();

// The unpacked package; a refusal names the file by its place in the package.
Judgement judge(const UpgradePackage& package);

// Unpacks archivePath into upgradeDir/<package name> and judges it before it
// takes the place of an earlier copy: a package refused leaves upgradeDir as
// it was. The folder, or an empty text; the judgement either way, its
// message naming the archive.
QString open(const QString& archivePath, const QString& upgradeDir, Judgement* judgement,
             const PackageArchive::Limits& limits = {});

} // namespace PackageCheck
