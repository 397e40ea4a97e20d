/*
 * Sets a serial driver's low-latency flag on an open port and clears it again. lower() reads the
 * flags word, adds the bit only when it is missing, and records the fd only after its own write
 * succeeded, so restore() clears only a flag it set. Off Linux both driver calls return false:
 * lower() fails and restore() does nothing.
 */
#include "SerialLatency.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <linux/serial.h>
#include <sys/ioctl.h>
#endif

namespace {

class SystemDriver : public SerialLatency::Driver
{
public:
#ifdef Q_OS_LINUX
    // Keeps the portable constant equal to the kernel's bit.
    static_assert(SerialLatency::kLowLatencyFlag == ASYNC_LOW_LATENCY);

    bool readFlags(int fd, int* flags) override
    {
        serial_struct serial = {};
        if (::ioctl(fd, TIOCGSERIAL, &serial) != 0)
            return false;
        *flags = serial.flags;
        return true;
    }
    bool writeFlags(int fd, int flags) override
    {
        // The other fields as the driver has them now.
        serial_struct serial = {};
        if (::ioctl(fd, TIOCGSERIAL, &serial) != 0)
            return false;
        serial.flags = flags;
        return ::ioctl(fd, TIOCSSERIAL, &serial) == 0;
    }
#else
    bool readFlags(int, int*) override
    {
        return false;
    }
    bool writeFlags(int, int) override
    {
        return false;
    }
#endif
};

} // namespace

SerialLatency::Driver& SerialLatency::systemDriver()
{
    static SystemDriver driver;
    return driver;
}

SerialLatency::SerialLatency(Driver& driver)
    : m_driver(driver)
{
}

bool SerialLatency::lower(int fd)
{
    // Cleared first so a failed or no-op lower() leaves restore() nothing to undo.
    m_fd = -1;
    int flags = 0;
    if (!m_driver.readFlags(fd, &flags))
        return false;
    if (flags & kLowLatencyFlag)
        return true; // set by someone else: theirs to keep
    if (!m_driver.writeFlags(fd, flags | kLowLatencyFlag))
        return false;
    m_fd = fd;
    return true;
}

void SerialLatency::restore()
{
    if (m_fd < 0)
        return;
    int flags = 0;
    if (m_driver.readFlags(m_fd, &flags))
        m_driver.writeFlags(m_fd, flags & ~kLowLatencyFlag);
    m_fd = -1;
}
