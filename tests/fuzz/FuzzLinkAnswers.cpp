// The link's transactions against a sign whose answers the input scripts:
// what comes back, in what pieces, when, and whether the transmitter is
// unplugged meanwhile. Time is simulated, so a wait costs nothing.
//
// Input: a series of exchanges, each an exchange byte followed by the
// answers its frames get. Whenever the PC finishes a frame, the next answer
// of the input is scheduled: a head byte (bits 0-6: delay in steps of 80 ms
// after the previous piece; bit 7: another piece follows for the same
// frame), a length byte and that many bytes; length 0 unplugs the
// transmitter at that moment. Answers left over reach the next exchange late.

#include "CommandFrame.h"
#include "FuzzSupport.h"
#include "SignCommands.h"
#include "SignLink.h"
#include "StuffedFrame.h"
#include "SummerTimeStep.h"
#include "support/FakeClock.h"
#include "support/MemoryPort.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

const QString kSerial = QStringLiteral("XA010-0006");
constexpr int kExchangeKinds = 16;
constexpr int kMostExchanges = 8;
constexpr int kDelayStepMs = 80;
// Longer than the longest exchange may take: the summer-time sequence of
// three steps of three attempts, the stuffed waits, the pauses before F0.
constexpr qint64 kLongestExchangeMs = 20000;

bool endsFrame(const QByteArray& sinceOpen)
{
    if (sinceOpen.endsWith(CommandFrame::kEnd))
        return true;
    return sinceOpen.size() > 1 && sinceOpen.back() == StuffedFrame::kDelimiter &&
           sinceOpen.count(StuffedFrame::kDelimiter) % 2 == 0;
}

struct Sign
{
    FakeClock* clock = new FakeClock;
    MemoryPort* port = new MemoryPort(*clock);
    SignLink link{std::unique_ptr<SignPort>(port), std::unique_ptr<LinkClock>(clock)};
    Fuzz::Input& input;

    explicit Sign(Fuzz::Input& script)
        : input(script)
    {
        PortChoice choice;
        // Named after this program: on Windows a port's lock is one machine-wide name.
        choice.devicePath = QStringLiteral("/dev/sign-%1").arg(QCoreApplication::applicationPid());
        link.setPortChoice(choice);
        port->onWrite = [this](const QByteArray& sinceOpen) {
            if (endsFrame(sinceOpen))
                scheduleAnswer();
        };
    }

    void scheduleAnswer()
    {
        qint64 delay = 0;
        for (bool more = true; more && !input.atEnd();) {
            const quint8 head = input.byte();
            more = head & 0x80;
            delay += (head & 0x7F) * kDelayStepMs;
            const QByteArray bytes = input.bytes(input.byte());
            MemoryPort* p = port;
            if (bytes.isEmpty())
                clock->schedule(delay, [p] { p->healthy = false; });
            else
                clock->schedule(delay, [p, bytes] { p->feed(bytes); });
        }
    }
};

QByteArray body(quint8 command, const QByteArray& payload = {})
{
    return CommandFrame::body(kSerial, command, payload);
}

QByteArray stuffed(quint8 command)
{
    return StuffedFrame::BuildStuffedFrame(StuffedFrame::kFromPc, CommandFrame::address(kSerial), command);
}

// One exchange; checks what its result promises about the answer.
void exchange(Sign& sign, int kind)
{
    using namespace SignCommands;
    SignLink& link = sign.link;
    LinkResult result;
    double version = -1;
    switch (kind) {
    case 0:
        result = link.SendFrameAwaitAck(body(Outline, outlinePayload(1)));
        if (result)
            FUZZ_CHECK(!result.answer.isEmpty() && quint8(result.answer.at(0)) == CommandFrame::kAck);
        break;
    case 1:
    case 2:
    case 3: {
        // A two-byte and a three-byte payload echoed by their checksum, the clock acknowledged with AA.
        const QByteArray b = kind == 1 ? body(DriverStyle, driverStylePayload(0))
                             : kind == 2
                                 ? body(SynchroniseRandom, synchroniseRandomPayload(true, true))
                                 : body(SetClock, clockPayload(QDateTime(QDate(2024, 3, 31), QTime(2, 59, 59))));
        result = link.SendFrameAwaitEcho(b);
        const quint8 expected = kind == 3 ? CommandFrame::kAck : quint8(b.back());
        if (result)
            FUZZ_CHECK(!result.answer.isEmpty() && quint8(result.answer.at(0)) == expected);
        break;
    }
    case 4: {
        const QByteArray options = QByteArray::fromHex("00010206");
        result = link.SendFrameAwaitFour(CommandFrame::frame(body(ReadSystemOptions)), options);
        if (result)
            FUZZ_CHECK(result.answer == options);
        break;
    }
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11: {
        const quint8 command = quint8(StuffedFrame::kUpgradeStart + (kind - 5));
        result = link.ExchangeStuffedFrame(stuffed(command), command, &version);
        if (result) {
            FUZZ_CHECK(result.answer.at(0) == StuffedFrame::kDelimiter);
            FUZZ_CHECK(command != StuffedFrame::kUpgradeE5 && command != StuffedFrame::kUpgradeE6);
            if (command == StuffedFrame::kVersion)
                FUZZ_CHECK(version >= 0);
        }
        break;
    }
    case 12:
        result = link.QueryVersion(stuffed(StuffedFrame::kVersion), &version);
        if (result)
            FUZZ_CHECK(result.answer.at(0) == StuffedFrame::kDelimiter && version >= 0);
        break;
    case 13:
    case 14:
        result = SummerTimeStep::run(link, kSerial, kind == 13);
        break;
    default:
        result = link.WriteRaw(QByteArrayLiteral("Startdisplay"));
        FUZZ_CHECK(result || result.code == LinkResult::PortLost);
        break;
    }
    // The port opens and nothing else runs: any failure is the sign's.
    FUZZ_CHECK(result.code != LinkResult::PortUnavailable && result.code != LinkResult::Busy);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::setUp();
    Fuzz::Input input(Fuzz::bytesOf(data, size));
    Sign sign(input);
    for (int n = 0; n < kMostExchanges && !input.atEnd(); ++n) {
        const int kind = input.byte() % kExchangeKinds;
        // A transmitter unplugged during the last exchange is back for this one.
        sign.port->healthy = true;
        const int opensBefore = int(sign.port->openedPaths.size());
        const int closesBefore = sign.port->closeCount;
        const qint64 start = sign.clock->now();
        exchange(sign, kind);
        // Whatever the sign did: the exchange ended in time, the port is
        // closed, exactly once, and the link takes the next exchange.
        FUZZ_CHECK(sign.clock->now() - start <= kLongestExchangeMs);
        FUZZ_CHECK(!sign.port->isOpen());
        FUZZ_CHECK(sign.port->openedPaths.size() - opensBefore == 1);
        FUZZ_CHECK(sign.port->closeCount - closesBefore == 1);
        FUZZ_CHECK(!sign.link.isBusy());
    }
    return 0;
}
