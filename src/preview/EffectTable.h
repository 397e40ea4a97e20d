#pragma once

// The preview's effect codes: for each code the kind of run, its step mode,
// interval factor, run length, step size, hold point and end, on the clock
// timer (pictures 40 dots wide on columns 4 to 43, also used by text items)
// or the temperature timer (32 dots on columns 8 to 39).
class EffectTable
{
public:
    enum class Timer { Clock, Temperature };
    enum class Kind {
        Still, // drawn centred, held for the pause
        Blink, // centred and empty in turn for the pause
        Steps, // a step mode runs in, holds for the pause, and runs out
        Fade   // the level falls to 0, holds for the pause, and rises again
    };

    struct Entry
    {
        Kind kind = Kind::Still;
        int mode = 0;         // step mode (Steps only)
        int factor = 19;      // interval = speed code * factor milliseconds
        int runLength = 0;    // R
        int step = 1;         // added to the step counter per tick
        int holdAt = 0;       // the step counter value that starts the hold
        int endAfter = 0;     // the run ends when the step counter exceeds this
        int layoutWidth = 40; // P
        int layoutFirst = 4;  // c
        int bands = 5;        // band count of modes 11 and 12
    };

    // The entry for an effect code and a picture of the given width. An
    // unknown code gives the still entry.
    static Entry entry(int code, Timer timer, int pictureWidth);
    static bool isKnown(int code);
};
