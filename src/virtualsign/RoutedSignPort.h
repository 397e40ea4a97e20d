#pragma once

#include "SignPort.h"

#include <QString>
#include <memory>

class InProcessSign;

// A port that chooses its device when it opens: the sign inside this program
// for that sign's device path, a serial port (QtSignPort) for any other. So
// one link follows the user's port setting from the demonstration sign to a
// real transmitter and back without being made again.
class RoutedSignPort : public SignPort
{
public:
    RoutedSignPort(std::shared_ptr<InProcessSign> sign, const QString& signPath);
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

    static bool namesSign(const QString& devicePath, const QString& signPath);

private:
    std::shared_ptr<InProcessSign> m_sign;
    QString m_signPath;
    std::unique_ptr<SignPort> m_inProcess;
    std::unique_ptr<SignPort> m_serial;
    SignPort* m_current = nullptr; // the one opened last
};
