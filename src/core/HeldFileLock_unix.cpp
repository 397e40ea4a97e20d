#include "HeldFileLock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

// flock: held by the open file description, so two handles in one process
// exclude each other as two processes do, and the kernel drops it at exit.
HeldFileLock::Result HeldFileLock::tryLock()
{
    if (isLocked())
        return Result::Taken;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Result::HeldElsewhere;
        m_error = QString::fromLocal8Bit(std::strerror(error));
        return Result::Failed;
    }
    m_handle = fd;
    return Result::Taken;
}

void HeldFileLock::unlock()
{
    if (!isLocked())
        return;
    ::close(int(m_handle)); // closing the description releases the lock
    m_handle = kNoHandle;
}
