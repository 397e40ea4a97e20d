#pragma once

#include "SignPort.h"

#include <QSerialPort>

// The real serial port (a USB transmitter, or a virtual sign's pty).
class QtSignPort : public SignPort
{
public:
    QtSignPort();

    bool open(const QString& devicePath, QString* error) override;
    void close() override;
    bool isOpen() const override;
    void clear(bool abortReads) override;
    bool writeByte(char byte) override;
    qint64 bytesAvailable() override;
    QByteArray read(qint64 maxSize) override;
    void waitForData(int ms) override;
    bool isHealthy() const override;

private:
    QSerialPort m_port;
};
