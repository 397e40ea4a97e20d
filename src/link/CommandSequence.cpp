/*
 * Runs lists of prepared command bodies over a SignLink while a PortHold keeps the port for the
 * whole run. sendAll() counts acknowledgements through send()'s reporter, and writeRadioService()
 * repeats a raw write.
 */
#include "CommandSequence.h"

#include "SignCommands.h"
#include "SignLink.h"

namespace CommandSequence {

namespace {

bool endsTheRun(const LinkResult& result)
{
    return result.code == LinkResult::PortUnavailable || result.code == LinkResult::Busy;
}

} // namespace

LinkResult send(SignLink& link, const QList<PortSettings::Command>& commands, const Reporter& report)
{
    const SignLink::PortHold hold(link);
    // If the port cannot be taken, no frame is sent and that result is returned.
    if (!hold)
        return hold.result();
    LinkResult result;
    for (const PortSettings::Command& command : commands) {
        // Each command states whether its answer is the plain acknowledgement or an echo.
        result = command.answer == PortSettings::Command::Ack ? link.SendFrameAwaitAck(command.body)
                                                              : link.SendFrameAwaitEcho(command.body);
        if (report)
            report(command, result);
        if (endsTheRun(result))
            break;
    }
    return result;
}

bool sendAll(SignLink& link, const QList<PortSettings::Command>& commands, const Reporter& report)
{
    qsizetype acknowledged = 0;
    send(link, commands, [&](const PortSettings::Command& command, const LinkResult& result) {
        acknowledged += result ? 1 : 0;
        if (report)
            report(command, result);
    });
    // An empty list gives false. A run cut short counts fewer acknowledgements than commands, so
    // it is false too.
    return !commands.isEmpty() && acknowledged == commands.size();
}

LinkResult writeRadioService(SignLink& link)
{
    const SignLink::PortHold hold(link);
    if (!hold)
        return hold.result();
    LinkResult result;
    // Stops repeating early on the same port or busy results as send().
    for (int i = 0; i < SignCommands::kRadioServiceRepeats; ++i) {
        result = link.WriteRaw(SignCommands::kRadioServiceSequence);
        if (endsTheRun(result))
            break;
    }
    return result;
}

} // namespace CommandSequence
