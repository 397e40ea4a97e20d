#pragma once

#include "SignLink.h"
#include "support/FakeClock.h"
#include "support/Hex.h"
#include "support/MemoryPort.h"

#include <QCoreApplication>
#include <QList>
#include <QTemporaryDir>
#include <memory>

// A link over a memory port and a clock that moves only while the link waits.
// Its port locks lie in a folder of its own, and its port is named after the
// test program, so test programs running at the same time do not wait for
// each other (on Windows a port's lock is also one machine-wide name).
struct MemoryLink
{
    static QString defaultDevicePath()
    {
        return QStringLiteral("/dev/sign-%1").arg(QCoreApplication::applicationPid());
    }

    QTemporaryDir locks;
    FakeClock* clock = new FakeClock;
    MemoryPort* port = new MemoryPort(*clock);
    SignLink link{std::unique_ptr<SignPort>(port), std::unique_ptr<LinkClock>(clock)};

    explicit MemoryLink(const QString& devicePath = defaultDevicePath())
    {
        PortChoice choice;
        choice.devicePath = devicePath;
        link.setPortChoice(choice);
        link.setLockFolder(locks.path());
    }

    // Every frame that ends with `end` is answered with `answer` after `delay` ms.
    void answer(const QByteArray& answer, int delay = 20, const QByteArray& end = hex("FF 28"))
    {
        port->onWrite = [this, answer, delay, end](const QByteArray& written) {
            if (written.endsWith(end))
                clock->schedule(delay, [this, answer] { port->feed(answer); });
        };
    }

    // The answers to successive frames, in order; an empty one, or a frame
    // beyond the list, gets none.
    void answerInTurn(const QList<QByteArray>& answers, int delay = 20)
    {
        auto next = std::make_shared<int>(0);
        port->onWrite = [this, answers, delay, next](const QByteArray& written) {
            if (!written.endsWith(hex("FF 28")))
                return;
            if (*next < answers.size()) {
                const QByteArray bytes = answers.at((*next)++);
                if (!bytes.isEmpty())
                    clock->schedule(delay, [this, bytes] { port->feed(bytes); });
            } else {
                ++*next;
            }
        };
    }
};
