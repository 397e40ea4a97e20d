#pragma once

#include <QString>

// A lock the system holds for as long as an open handle on its file lives:
// it ends with the process however the process ends. Unlike a lock file that
// names its holder's process, a number the system hands out again cannot
// keep it taken. The file itself stays; it is never removed, as a second
// process may be waiting on that very file.
class HeldFileLock
{
public:
    explicit HeldFileLock(const QString& path);
    ~HeldFileLock();
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;

    enum class Result {
        Taken,
        HeldElsewhere, // another handle, in this process or another, holds it
        Failed,        // the file cannot be made or opened: see errorString()
    };
    // Does not wait.
    Result tryLock();
    void unlock();
    bool isLocked() const { return m_handle != kNoHandle; }
    QString errorString() const { return m_error; }

    // Whether someone holds the lock at path at this moment.
    static bool isHeld(const QString& path);

private:
    static constexpr qintptr kNoHandle = -1;
    QString m_path;
    QString m_error;
    qintptr m_handle = kNoHandle;
};
