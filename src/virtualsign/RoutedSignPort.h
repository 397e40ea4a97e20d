#pragma once

#include "SignPort.h"

#include <QString>
#include <memory>

class InProcessSign;
class InProcessSigns;

// A port that chooses its device when it opens: a sign inside this program
// for that sign's device path, a serial port (QtSignPort) for any other. So
// one link follows the user's port setting from the demonstration sign to a
// real transmitter and back without being made again.
class RoutedSignPort : public SignPort
{
public:
    explicit RoutedSignPort(std::shared_ptr<const InProcessSigns> signs);
    ~RoutedSignPort() override;

    bool open(const QString& devicePath, QString* error) override;
    void close() override;
    bool isOpen() const override;
    void clear(bool abortReads) override;
    bool writeByte(char byte) override;
    qint64 bytesAvailable() override;
    QByteArray read(qint64 maxSize) override;
    void waitForData(int ms) override;
    bool isHealthy() const override;
    LinkResult::PortProblem openProblem() const override;

private:
    std::shared_ptr<const InProcessSigns> m_signs;
    std::shared_ptr<InProcessSign> m_inProcessSign; // the sign m_inProcess is on
    std::unique_ptr<SignPort> m_inProcess;
    std::unique_ptr<SignPort> m_serial;
    SignPort* m_current = nullptr; // the one opened last
};
