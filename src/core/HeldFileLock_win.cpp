/*
 * Takes and releases the lock with the Windows file API. tryLock opens or creates the file with
 * full sharing, locks its whole byte range without waiting and keeps the handle; unlock undoes
 * both.
 */
#include "HeldFileLock.h"

#include <QDir>

#include <windows.h>

// LockFileEx on an open handle: Windows releases it when the handle closes,
// which it does for every handle of a process that ends.
HeldFileLock::Result HeldFileLock::tryLock()
{
    if (isLocked())
        return Result::Taken;
    const std::wstring path = QDir::toNativeSeparators(m_path).toStdWString();
    // Every share flag is given so that the open itself does not fail because another program has
    // the file open: exclusion comes only from the byte lock below.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        m_error = QStringLiteral("Windows error %1").arg(::GetLastError());
        return Result::Failed;
    }
    OVERLAPPED whole{};
    // Offset 0 with both length halves at MAXDWORD is the largest range, so it covers the file
    // whatever its size.
    if (!::LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
        const DWORD error = ::GetLastError();
        ::CloseHandle(file);
        if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
            return Result::HeldElsewhere;
        m_error = QStringLiteral("Windows error %1").arg(error);
        return Result::Failed;
    }
    m_handle = qintptr(file);
    return Result::Taken;
}

void HeldFileLock::unlock()
{
    if (!isLocked())
        return;
    const HANDLE file = HANDLE(m_handle);
    OVERLAPPED whole{};
    ::UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    ::CloseHandle(file);
    m_handle = kNoHandle;
}
