#pragma once

#include "SerialLatency.h"
#include "SignPort.h"

#include <QSerialPort>

// The real serial port (a USB transmitter, or a virtual sign's pty). On
// Linux the driver is asked for low latency while the port is open.
class QtSignPort : public SignPort
{
public:
    explicit QtSignPort(SerialLatency::Driver& driver = SerialLatency::systemDriver());

    bool open(const QString& devicePath, QString* error) override;
    void close() override;
    bool isOpen() const override;
    void clear(bool abortReads) override;
    bool writeByte(char byte) override;
    qint64 bytesAvailable() override;
    QByteArray read(qint64 maxSize) override;
    void waitForData(int ms) override;
    bool isHealthy() const override;
    LinkResult::PortProblem openProblem() const override { return m_openProblem; }

private:
    QSerialPort m_port;
    LinkResult::PortProblem m_openProblem = LinkResult::PortProblem::None;
    SerialLatency m_latency;
};
