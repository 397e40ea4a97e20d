#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Replaces a file only once its new content is wholly written: a full disk,
// a crash or a killed process leaves the earlier file byte for byte and no
// temporary file beside it. Every write and the final flush are checked, as
// a buffered file reports a full disk only when it is flushed.
class AtomicFile
{
public:
    enum class Sync {
        Full, // on the disk before it replaces the old file
        None  // derived files that are made again when lost: no wait for the disk
    };

    // False with the system's reason (no file name: the caller names it).
    static bool write(const QString& path, const QByteArray& bytes, QString* reason, Sync sync = Sync::Full);
    // The first half of a write: the bytes in a new file beside path, closed,
    // with the permissions given. Its name, or empty with the reason and
    // nothing left behind.
    static QString writeTemporary(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions,
                                  QString* reason, Sync sync);
    // Renames from over to in one step: a reader sees the old or the new file.
    // On Windows a file another program holds open cannot always be
    // replaced at once: the replacement is tried again for up to
    // kReplaceWaitMs, then refused with to's content as it was.
    static bool replace(const QString& from, const QString& to, QString* reason);

    static constexpr int kReplaceWaitMs = 2000;
};
