/*
 * Forwards each port call to the shared InProcessSign along with the session captured at open. A
 * port opened on one run of the sign therefore cannot read or write a later one.
 */
#include "InProcessSignPort.h"

#include "InProcessSign.h"

InProcessSignPort::InProcessSignPort(std::shared_ptr<InProcessSign> sign)
    : m_sign(std::move(sign))
{
}

InProcessSignPort::~InProcessSignPort() = default;

bool InProcessSignPort::open(const QString& devicePath, QString* error)
{
    m_session = m_sign->session();
    if (m_session == 0 && error)
        *error = QStringLiteral("%1: the sign is not running").arg(devicePath);
    return m_session != 0;
}

void InProcessSignPort::close()
{
    m_session = 0;
}

// abortReads makes no difference; the sign drops this session's readable bytes either way.
void InProcessSignPort::clear(bool)
{
    m_sign->clear(m_session);
}

bool InProcessSignPort::writeByte(char byte)
{
    return m_sign->write(m_session, byte);
}

qint64 InProcessSignPort::bytesAvailable()
{
    return m_sign->bytesAvailable(m_session);
}

QByteArray InProcessSignPort::read(qint64 maxSize)
{
    return m_sign->read(m_session, maxSize);
}

void InProcessSignPort::waitForData(int ms)
{
    m_sign->waitForData(m_session, ms);
}

bool InProcessSignPort::isHealthy() const
{
    // A closed port counts as healthy, and an open one becomes unhealthy once its run has ended.
    return m_session == 0 || m_sign->isLive(m_session);
}
