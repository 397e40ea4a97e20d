#pragma once

#include "TheAnimationData.h"

#include <optional>

// How the preview presents a date, clock or temperature item's picture
// (DateTimePicture): still and centred, scrolling to the left, or through the
// effect engine with the item's entry effect.
//
// - Date: still and centred when static (Check_BB 1), otherwise scrolling;
//   its entry effect is not used.
// - Clock and temperature, large: scrolling whatever the entry effect, since
//   the picture is wider than the 48-dot window.
// - Clock and temperature, small or medium: the entry effect on the clock or
//   the temperature timer; where the effect does not move the picture
//   sideways it stands centred, the clock on window columns 4 to 43, the
//   temperature on 8 to 39.
struct DateTimePresentation
{
    enum class Mode { StillCentred, Scroll, Effect };
    // The preview timer that drives the item; none for a still picture.
    enum class Timer { None, TextScroll, Clock, Temperature };

    static constexpr int kWindowColumns = 48;
    static constexpr int kScrollStepFactorMs = 19;
    static constexpr int kPauseFactorMs = 2000;

    Mode mode = Mode::StillCentred;
    Timer timer = Timer::None;
    int effectCode = 0;       // the entry effect, Effect mode only
    int scrollIntervalMs = 0; // one step to the left every inspeed x 19 ms, Scroll mode only
    int pauseMs = 0;          // stoptime x 2000 ms, Effect mode only
    // The picture's columns in the window while an effect lays it out: the
    // first column and the width (4 and 40 for the clock, 8 and 32 for the
    // temperature). Effect mode only.
    int layoutColumn = 0;
    int layoutWidth = 0;

    // Nothing for an item of another kind.
    static std::optional<DateTimePresentation> of(const TheAnimationItem& item);

    bool operator==(const DateTimePresentation& other) const;
};
