/*
 * Builds the user-facing text of a LinkResult: a fixed phrase for the code, then the bytes read
 * shown as hex when there are any, then the detail after a colon.
 */
#include "LinkResult.h"

#include "CommandFrame.h"

QString LinkResult::message() const
{
    QString text;
    switch (code) {
    case Ok:
        text = QStringLiteral("ok");
        break;
    case PortUnavailable:
        text = QStringLiteral("the serial port cannot be used");
        break;
    case NoAnswer:
        text = QStringLiteral("no answer");
        break;
    case WrongAnswer:
        text = QStringLiteral("wrong answer");
        break;
    case Overflow:
        text = QStringLiteral("too many bytes in answer");
        break;
    case PortLost:
        text = QStringLiteral("the transmitter was disconnected");
        break;
    case Busy:
        text = QStringLiteral("another exchange with a sign is running");
        break;
    case Cancelled:
        text = QStringLiteral("cancelled");
        break;
    }
    // The parts always come in this order, so a NoAnswer with detail "COM3" and nothing read reads
    // "no answer: COM3".
    if (!answer.isEmpty())
        text += QStringLiteral(" (received %1)").arg(CommandFrame::hex(answer));
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return text;
}
