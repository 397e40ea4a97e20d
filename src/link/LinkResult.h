#pragma once

#include <QByteArray>
#include <QString>

// The outcome of one exchange with a sign, with enough to tell the user
// what went wrong.
struct LinkResult
{
    enum Code {
        Ok,
        PortUnavailable, // the port could not be opened or configured
        NoAnswer,        // nothing within the wait
        WrongAnswer,     // an answer, but not the expected one
        Overflow,        // far more bytes than one answer
        PortLost,        // the transmitter went away during the exchange
        Busy,            // another exchange was running
        Cancelled,       // the user stopped the exchange
    };

    // Why a port could not be opened: the user's way out differs for each.
    enum class PortProblem {
        None,
        Missing,        // no such port: the transmitter is unplugged or has no driver
        InUse,          // another program holds it, or this user may not open it
        SignNotRunning, // the port of a sign inside a program, which is not running
        Other,
    };

    Code code = Ok;
    QString detail;
    QByteArray answer;                           // what was read, for messages and logs
    PortProblem portProblem = PortProblem::None; // with PortUnavailable

    explicit operator bool() const { return code == Ok; }
    QString message() const;

    static LinkResult ok(QByteArray answer = {}) { return {Ok, {}, std::move(answer)}; }
    static LinkResult fail(Code code, QString detail = {}, QByteArray answer = {})
    {
        return {code, std::move(detail), std::move(answer)};
    }
};
