#include "QtSignPort.h"

#include "PortChoice.h"

QtSignPort::QtSignPort(SerialLatency::Driver& driver)
    : m_latency(driver)
{
}

bool QtSignPort::open(const QString& devicePath, QString* error)
{
    m_openProblem = LinkResult::PortProblem::Other;
    if (devicePath.isEmpty()) {
        m_openProblem = LinkResult::PortProblem::Missing;
        if (error)
            *error = QStringLiteral("no serial port is chosen");
        return false;
    }
    if (PortChoice::isInProcessPath(devicePath)) {
        m_openProblem = LinkResult::PortProblem::SignNotRunning;
        if (error)
            *error = QStringLiteral("%1: the demonstration sign runs inside the editor only; crossctl reaches a "
                                    "sign of its own with --port demo")
                         .arg(devicePath);
        return false;
    }
    m_port.setPortName(PortChoice::openPath(devicePath));
    if (!m_port.open(QIODevice::ReadWrite)) {
        switch (m_port.error()) {
        case QSerialPort::DeviceNotFoundError:
            m_openProblem = LinkResult::PortProblem::Missing;
            break;
        case QSerialPort::PermissionError: // held by another program, or not this user's
            m_openProblem = LinkResult::PortProblem::InUse;
            break;
        default:
            break;
        }
        if (error)
            *error = QStringLiteral("%1: %2").arg(devicePath, m_port.errorString());
        return false;
    }
    const bool configured = m_port.setBaudRate(QSerialPort::Baud9600) && m_port.setDataBits(QSerialPort::Data8) &&
                            m_port.setParity(QSerialPort::NoParity) && m_port.setStopBits(QSerialPort::OneStop) &&
                            m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (!configured) {
        if (error)
            *error =
                QStringLiteral("%1: the line settings cannot be applied: %2").arg(devicePath, m_port.errorString());
        m_port.close();
        return false;
    }
#ifdef Q_OS_LINUX
    // Every answer of a send would otherwise wait out the adapter's latency timer.
    m_latency.lower(m_port.handle());
#endif
    return true;
}

void QtSignPort::close()
{
    if (m_port.isOpen()) {
        // Only bytes still in our buffer need the wait: the driver keeps what
        // it took through the close. With nothing pending, Qt still waits the
        // whole timeout after a write the event loop has not seen yet.
        if (m_port.bytesToWrite() > 0)
            m_port.waitForBytesWritten(100);
        m_latency.restore();
        m_port.close();
    }
}

bool QtSignPort::isOpen() const
{
    return m_port.isOpen();
}

void QtSignPort::clear(bool)
{
    // Bytes already taken from the device into our buffer count as received too.
    m_port.clear(QSerialPort::Input);
    if (m_port.bytesAvailable() > 0)
        m_port.readAll();
}

bool QtSignPort::writeByte(char byte)
{
    if (m_port.write(&byte, 1) != 1)
        return false;
    // Hand it to the driver now, as one write of its own.
    m_port.flush();
    return true;
}

qint64 QtSignPort::bytesAvailable()
{
    // Take what the device holds without running the event loop.
    m_port.waitForReadyRead(0);
    return m_port.bytesAvailable();
}

QByteArray QtSignPort::read(qint64 maxSize)
{
    return m_port.read(maxSize);
}

void QtSignPort::waitForData(int ms)
{
    if (m_port.bytesAvailable() == 0)
        m_port.waitForReadyRead(ms);
}

bool QtSignPort::isHealthy() const
{
    const auto error = m_port.error();
    return error != QSerialPort::ResourceError && error != QSerialPort::DeviceNotFoundError;
}
