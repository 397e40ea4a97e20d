#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

bool syncToDisk(QFileDevice& file)
{
#ifdef Q_OS_WIN
    return ::_commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

} // namespace

bool AtomicFile::write(const QString& path, const QByteArray& bytes, QString* reason, Sync sync)
{
    auto failed = [&](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    const QFileInfo target(path);
    QTemporaryFile file(target.absoluteFilePath() + QLatin1String(".XXXXXX.tmp"));
    if (!file.open())
        return failed(file.errorString());
    // A replaced file keeps its permissions; a new one gets the usual ones.
    file.setPermissions(target.exists() ? target.permissions()
                                        : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                                              QFile::ReadGroup | QFile::ReadOther);
    if (file.write(bytes) != bytes.size() || !file.flush())
        return failed(file.errorString());
    if (sync == Sync::Full && !syncToDisk(file))
        return failed(qt_error_string());
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failed(file.errorString());
    if (!replace(file.fileName(), target.absoluteFilePath(), reason))
        return false;
    file.setAutoRemove(false);
    return true;
}

bool AtomicFile::replace(const QString& from, const QString& to, QString* reason)
{
    // rename() replaces the target in one step on POSIX; on Windows the
    // standard library uses MoveFileEx with replacement.
#ifdef Q_OS_WIN
    const std::filesystem::path source(from.toStdWString()), target(to.toStdWString());
#else
    const std::filesystem::path source(QFile::encodeName(from).toStdString()),
        target(QFile::encodeName(to).toStdString());
#endif
    std::error_code code;
    std::filesystem::rename(source, target, code);
    if (code && reason)
        *reason = QString::fromStdString(code.message());
    return !code;
}
