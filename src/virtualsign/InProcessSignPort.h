#pragma once

#include "SignPort.h"

#include <memory>

class InProcessSign;

// A port on the line of a sign inside this program. It opens only while the
// sign runs, and goes unhealthy when the sign stops meanwhile, as a port
// whose device has been unplugged. Each thread makes its own; they may share
// one sign.
class InProcessSignPort : public SignPort
{
public:
    explicit InProcessSignPort(std::shared_ptr<InProcessSign> sign);
    ~InProcessSignPort() override;

    // devicePath only names the sign in messages.
    bool open(const QString& devicePath, QString* error) override;
    void close() override;
    bool isOpen() const override { return m_session != 0; }
    void clear(bool abortReads) override;
    bool writeByte(char byte) override;
    qint64 bytesAvailable() override;
    QByteArray read(qint64 maxSize) override;
    void waitForData(int ms) override;
    bool isHealthy() const override;
    LinkResult::PortProblem openProblem() const override { return LinkResult::PortProblem::SignNotRunning; }

private:
    std::shared_ptr<InProcessSign> m_sign;
    quint64 m_session = 0; // the sign's run this port is open on; 0 while closed
};
