#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// How a misbehaving sign answers, for the link's fault tests:
// Silent      never;
// WrongEcho   the last byte of a command answer XOR 01 (AA gives AB), status 01
//             in a stuffed answer, a version of FF bytes the PC cannot read;
// Late        rightly, but after kLateDelayMs, beyond the PC's wait;
// Garbage     twelve bytes 00..0B, more than the PC accepts for one byte;
// DropAfter   rightly for the first dropAfter answers, then never;
// WrongEchoAt a wrong echo as the wrongEchoAt-th answer, every other one right,
//             so that a record is acknowledged on its second attempt;
// FailBlock   the failBlock-th upgrade block (E2 or E7, counted as first
//             received) refused every time it comes, the rest answered rightly.
// A silent sign still takes what it receives (A8 still sets the options).
class FaultPolicy
{
public:
    enum class Fault { None, Silent, WrongEcho, Late, Garbage, DropAfter, WrongEchoAt, FailBlock };

    struct Setting
    {
        Fault fault = Fault::None;
        int dropAfter = 0;   // with DropAfter: how many answers are given before falling silent
        int wrongEchoAt = 0; // with WrongEchoAt: which answer, counted from 1, is wrong
        int failBlock = 0;   // with FailBlock: which upgrade block, counted from 1, is refused
    };

    // What goes back for one answer the sign owes.
    struct Outcome
    {
        bool sent = false;
        QByteArray bytes;
        int delayMs = 0;
        QString note; // why nothing went back
    };

    static constexpr int kLateDelayMs = 6000;

    explicit FaultPolicy(const Setting& setting);

    // "silent", "wrong-echo", "late", "garbage", "drop-after=N", "wrong-echo-at=N" or "fail-block=N" into setting.
    static bool parse(const QString& text, Setting* setting, QString* error);

    // The answer owed, its wrong form, and how long an adapter holds it.
    Outcome answer(const QByteArray& expected, const QByteArray& wrong, int delayMs);
    // Whether the upgrade block named by key (sign, command, file and offset) is the one refused.
    bool refusesBlock(const QByteArray& key);

private:
    Setting m_setting;
    int m_answerable = 0; // answers owed so far, for drop-after and wrong-echo-at
    // The upgrade blocks in the order first received, for FailBlock.
    QList<QByteArray> m_blocks;
};
