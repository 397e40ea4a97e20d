#pragma once

#include "SignPort.h"

#include <QString>
#include <memory>

class InProcessSign;
class InProcessSigns;

// Makes the ports a program talks to its signs through. Each port chooses
// its device when it opens (RoutedSignPort): a sign inside this program when
// the device path is one of its InProcessSigns, a serial port otherwise.
//
// A copy is cheap and make() may be called on any thread; a port belongs to
// the thread that uses it, so a worker makes its own port (and its own
// SignLink) for each run: `SignLink link(factory.make(), ...)`. The ports
// made on different threads share the in-process signs safely.
class SignPortFactory
{
public:
    // Serial ports only.
    SignPortFactory() = default;
    explicit SignPortFactory(std::shared_ptr<const InProcessSigns> signs);
    // One sign inside this program, at signPath.
    SignPortFactory(std::shared_ptr<InProcessSign> sign, const QString& signPath);

    std::unique_ptr<SignPort> make() const;
    // As PortDiscovery::PortFactory.
    std::unique_ptr<SignPort> operator()() const { return make(); }

private:
    std::shared_ptr<const InProcessSigns> m_signs;
};
