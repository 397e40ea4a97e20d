#pragma once

#include <QtGlobal>

// Preview mode: the program's items play one after the other in an endless
// loop. Each item stays for its pause, counted by a one-second timer, or until
// its effect has run once, whichever comes first.
class PreviewMode
{
public:
    static constexpr int kPauseTimerMs = 1000;

    bool isActive() const { return m_active; }
    // Sets the flag and zeroes the pause sum; the caller starts the pause timer
    // and loads the first item.
    void enter();
    // Clears the flag; the caller stops the pause timer.
    void leave();

    // One pause-timer tick for the current item's pause code: true when the
    // item's 2000 * pauseCode milliseconds have passed (the sum starts again).
    bool pauseTick(int pauseCode, int intervalMs = kPauseTimerMs);
    int pauseSumMs() const { return m_pauseSumMs; }

    // The position after `current` in a program of `count` items: the first
    // after the last; -1 for an empty program.
    static int nextPosition(int current, int count);

private:
    bool m_active = false;
    int m_pauseSumMs = 0;
};
