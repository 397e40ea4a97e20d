#pragma once

#include "SignLink.h"
#include "support/FakeClock.h"
#include "support/MemoryPort.h"

#include <QTemporaryDir>
#include <memory>

// A link over a memory port and a clock that moves only while the link waits.
// Its port locks lie in a folder of its own, so test programs running at the
// same time do not wait for each other's "/dev/sign".
struct MemoryLink
{
    QTemporaryDir locks;
    FakeClock* clock = new FakeClock;
    MemoryPort* port = new MemoryPort(*clock);
    SignLink link{std::unique_ptr<SignPort>(port), std::unique_ptr<LinkClock>(clock)};

    explicit MemoryLink(const QString& devicePath = QStringLiteral("/dev/sign"))
    {
        PortChoice choice;
        choice.devicePath = devicePath;
        link.setPortChoice(choice);
        link.setLockFolder(locks.path());
    }
};
