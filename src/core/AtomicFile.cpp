#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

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

QString AtomicFile::writeTemporary(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions,
                                   QString* reason, Sync sync)
{
    auto failed = [&](QFile& file, const QString& why) {
        if (reason)
            *reason = why;
        file.close();
        file.remove();
        return QString();
    };
    // A name of our own, opened only if new, and closed before it is renamed:
    // QTemporaryFile keeps its handle on Windows, where an open file cannot be renamed.
    QFile file;
    for (int attempt = 0; attempt < 100 && !file.isOpen(); ++attempt) {
        file.setFileName(QStringLiteral("%1.%2.tmp")
                             .arg(QFileInfo(path).absoluteFilePath())
                             .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            break;
        if (file.error() != QFileDevice::OpenError || !file.exists()) {
            if (reason)
                *reason = file.errorString();
            return {};
        }
    }
    if (!file.isOpen()) {
        if (reason)
            *reason = file.errorString();
        return {};
    }
    if (file.write(bytes) != bytes.size() || !file.flush())
        return failed(file, file.errorString());
    if (sync == Sync::Full && !syncToDisk(file))
        return failed(file, qt_error_string());
    file.close();
    if (file.error() != QFileDevice::NoError)
        return failed(file, file.errorString());
    file.setPermissions(permissions);
    return file.fileName();
}

bool AtomicFile::write(const QString& path, const QByteArray& bytes, QString* reason, Sync sync)
{
    const QFileInfo target(path);
    // A replaced file keeps its permissions; a new one gets the usual ones.
    const QFileDevice::Permissions permissions = target.exists()
                                                     ? target.permissions()
                                                     : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                                           QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther;
    const QString temporary = writeTemporary(path, bytes, permissions, reason, sync);
    if (temporary.isEmpty())
        return false;
    if (!replace(temporary, target.absoluteFilePath(), reason)) {
        QFile::remove(temporary);
        return false;
    }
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
