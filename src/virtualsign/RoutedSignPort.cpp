/*
 * Forwards every SignPort call to whichever port open() last chose. That is an in-process port
 * when the shared InProcessSigns finds the device path, or a single QtSignPort otherwise. Ports
 * once made are kept for later opens, so switching back and forth reuses them. Before any open(),
 * the forwarding calls find no port and return their fallbacks instead.
 */
#include "RoutedSignPort.h"

#include "InProcessSignPort.h"
#include "InProcessSigns.h"
#include "QtSignPort.h"

RoutedSignPort::RoutedSignPort(std::shared_ptr<const InProcessSigns> signs)
    : m_signs(std::move(signs))
{
}

RoutedSignPort::~RoutedSignPort() = default;

bool RoutedSignPort::open(const QString& devicePath, QString* error)
{
    close();
    // Made on first use, on the thread that uses them: a serial port belongs to its thread.
    if (std::shared_ptr<InProcessSign> sign = m_signs ? m_signs->find(devicePath) : nullptr) {
        // A new in-process port is made only when the path names a different sign than the one the
        // current in-process port is on.
        if (sign != m_inProcessSign) {
            m_inProcess = std::make_unique<InProcessSignPort>(sign);
            m_inProcessSign = std::move(sign);
        }
        m_current = m_inProcess.get();
    } else {
        if (!m_serial)
            m_serial = std::make_unique<QtSignPort>();
        m_current = m_serial.get();
    }
    return m_current->open(devicePath, error);
}

LinkResult::PortProblem RoutedSignPort::openProblem() const
{
    return m_current ? m_current->openProblem() : LinkResult::PortProblem::Other;
}

void RoutedSignPort::close()
{
    if (m_current && m_current->isOpen())
        m_current->close();
}

bool RoutedSignPort::isOpen() const
{
    return m_current && m_current->isOpen();
}

void RoutedSignPort::clear(bool abortReads)
{
    if (m_current)
        m_current->clear(abortReads);
}

bool RoutedSignPort::writeByte(char byte)
{
    return m_current && m_current->writeByte(byte);
}

qint64 RoutedSignPort::bytesAvailable()
{
    return m_current ? m_current->bytesAvailable() : 0;
}

QByteArray RoutedSignPort::read(qint64 maxSize)
{
    return m_current ? m_current->read(maxSize) : QByteArray();
}

void RoutedSignPort::waitForData(int ms)
{
    if (m_current)
        m_current->waitForData(ms);
}

bool RoutedSignPort::isHealthy() const
{
    // With no port chosen yet nothing has failed, so the link counts as healthy.
    return !m_current || m_current->isHealthy();
}
