/*
 * Sets a sign's summer-time option in one link run: step sends one framed command with retries,
 * sequence reads the options and returns early when they already match, else reads the counter and
 * writes the options back, and run ends the progress bar full when any step fails.
 */
#include "SummerTimeStep.h"

#include "CommandFrame.h"
#include "SignCommands.h"
#include "SignLink.h"

namespace SummerTimeStep {

namespace {

LinkResult step(LinkTransaction& t, const QString& serial, quint8 command, const QByteArray& payload, int answerSize)
{
    const QByteArray frame = CommandFrame::frame(CommandFrame::body(serial, command, payload));
    // The frame is built once; each attempt clears pending input, writes, and waits for exactly
    // answerSize bytes, and a failed write ends that attempt as PortLost.
    return t.retry(kAttempts, [&](int) {
        t.clear(true);
        if (!t.write(frame, true))
            return LinkResult::fail(LinkResult::PortLost);
        return t.readExactly(answerSize, kStepWait);
    });
}

LinkResult sequence(LinkTransaction& t, const QString& serial, bool wanted)
{
    using namespace SignCommands;
    t.setProgress(0);
    const LinkResult read = step(t, serial, ReadSystemOptions, {}, 4);
    if (!read)
        return read;
    SystemOptions options = SystemOptions::fromBytes(read.answer);
    t.setProgress(33);
    // Already in the wanted state: nothing is written and the read answer is returned.
    if (options.summerTime == (wanted ? 1 : 0)) {
        t.setProgress(100);
        return LinkResult::ok(read.answer);
    }
    options.summerTime = wanted ? 1 : 0;

    const LinkResult counter = step(t, serial, ReadCounter, {}, 2);
    if (!counter)
        return counter;
    if (options.mode == 2)
        options.month = monthFromCounter(quint8(counter.answer.at(0)) * 256 + quint8(counter.answer.at(1)));
    t.setProgress(66);

    const QByteArray payload = CommandFrame::withChecksum(options.bytes());
    const LinkResult written = step(t, serial, WriteSystemOptions, payload, 1);
    if (!written)
        return written;
    // The one-byte answer must echo the last byte of the payload that was sent.
    if (written.answer.at(0) != payload.back())
        return LinkResult::fail(LinkResult::WrongAnswer, {}, written.answer);
    t.setProgress(100);
    return written;
}

} // namespace

LinkResult run(SignLink& link, const QString& serial, bool wanted)
{
    return link.run(
        SignLink::Clear::Once,
        [&](LinkTransaction& t) {
            const LinkResult result = sequence(t, serial, wanted);
            // The bar ends full whatever step failed.
            if (!result)
                t.setProgress(100);
            return result;
        },
        SignLink::Report::Outcome);
}

} // namespace SummerTimeStep
