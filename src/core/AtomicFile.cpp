#include "AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

#ifdef Q_OS_WIN
#include <QDeadlineTimer>
#include <QDir>
#include <QThread>
#include <io.h>
#include <qt_windows.h>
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

#ifdef Q_OS_WIN
constexpr int kReplaceRetryMs = 50;

// Another program has the file open (a virus scanner, a second editor, the
// search indexer): it lets go within moments.
bool inUse(DWORD code)
{
    return code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION ||
           code == ERROR_UNABLE_TO_MOVE_REPLACEMENT || code == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 ||
           code == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

bool replaceOnWindows(const QString& from, const QString& to, QString* reason)
{
    const std::wstring source = QDir::toNativeSeparators(from).toStdWString();
    const std::wstring target = QDir::toNativeSeparators(to).toStdWString();
    // ReplaceFileW moves the old file here first: should the new one then
    // fail to move, the old one is put back.
    const std::wstring backup = source + L".old";
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    // A protected file or a folder is refused at once: no waiting changes them.
    const bool worthWaiting =
        attributes == INVALID_FILE_ATTRIBUTES || !(attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
    const QDeadlineTimer deadline(AtomicFile::kReplaceWaitMs);
    DWORD code = ERROR_SUCCESS;
    for (;;) {
        if (::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            break;
        code = ::GetLastError();
        // ReplaceFileW succeeds where the holder lets the file be deleted but not overwritten.
        if (inUse(code) && ::ReplaceFileW(target.c_str(), source.c_str(), backup.c_str(),
                                          REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
            code = ERROR_SUCCESS;
            break;
        }
        if (!worthWaiting || !inUse(code) || deadline.hasExpired())
            break;
        QThread::msleep(kReplaceRetryMs);
    }
    if (::GetFileAttributesW(target.c_str()) == INVALID_FILE_ATTRIBUTES)
        ::MoveFileExW(backup.c_str(), target.c_str(), 0);
    // The holder of the old file may keep it open: it goes when the holder lets go.
    ::DeleteFileW(backup.c_str());
    if (code == ERROR_SUCCESS)
        return true;
    if (reason)
        *reason = inUse(code)
                      ? QStringLiteral("another program holds the file open (%1)").arg(qt_error_string(int(code)))
                      : qt_error_string(int(code));
    return false;
}
#endif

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
#ifdef Q_OS_WIN
    return replaceOnWindows(from, to, reason);
#else
    // rename() replaces the target in one step.
    const std::filesystem::path source(QFile::encodeName(from).toStdString()),
        target(QFile::encodeName(to).toStdString());
    std::error_code code;
    std::filesystem::rename(source, target, code);
    if (code && reason)
        *reason = QString::fromStdString(code.message());
    return !code;
#endif
}
