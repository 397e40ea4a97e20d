#pragma once

#include "LinkResult.h"

#include <QByteArray>
#include <QString>

// The serial port a transaction talks through. The link opens it for each
// transaction and closes it again; tests put an in-memory port in its place.
class SignPort
{
public:
    virtual ~SignPort() = default;

    // Opens the device and sets 9600 baud, 8 data bits, no parity, one stop
    // bit, no flow control. On failure the port stays closed.
    virtual bool open(const QString& devicePath, QString* error) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // Throws away what has been received; abortReads also ends reads under way.
    virtual void clear(bool abortReads) = 0;
    // One byte per call: the transmitter expects the frame byte by byte.
    virtual bool writeByte(char byte) = 0;
    virtual qint64 bytesAvailable() = 0;
    virtual QByteArray read(qint64 maxSize) = 0;
    // Waits at most ms for bytes to arrive; returns early when they do.
    virtual void waitForData(int ms) = 0;
    // False once the device has gone (unplugged) while open.
    virtual bool isHealthy() const { return true; }
    // Why the last open failed.
    virtual LinkResult::PortProblem openProblem() const { return LinkResult::PortProblem::Other; }
};
