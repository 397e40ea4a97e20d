/*
 * Chooses how the preview shows a date, clock or temperature item from its kind code, static flag
 * and character size, and gives no presentation for any other kind. Dates and large clocks or
 * temperatures share the scrolling builder. Small and medium clocks and temperatures get an effect
 * layout centred in the window.
 */
#include "DateTimePresentation.h"

#include "DateTimePicture.h"
#include "TLedProgram.h"

namespace {

// The small and medium pictures: 5 cells of 8 dots for the clock, 2 cells and
// the 16-dot degree sign for the temperature.
constexpr int kClockColumns = 40;
constexpr int kTemperatureColumns = 32;

// Scroll mode on the text-scroll timer: with inspeed 3 the picture moves one step every 3 x 19 =
// 57 ms.
DateTimePresentation scrolling(const TheAnimationItem& item)
{
    DateTimePresentation presentation;
    presentation.mode = DateTimePresentation::Mode::Scroll;
    presentation.timer = DateTimePresentation::Timer::TextScroll;
    presentation.scrollIntervalMs = item.inspeed * DateTimePresentation::kScrollStepFactorMs;
    return presentation;
}

} // namespace

std::optional<DateTimePresentation> DateTimePresentation::of(const TheAnimationItem& item)
{
    const std::optional<TLedProgram> kind = KindCode::kindOf(item.nameint);
    if (kind == TLedProgram::mbdate) {
        if (item.Check_BB == 1)
            return DateTimePresentation{};
        return scrolling(item);
    }
    if (kind != TLedProgram::mbtime && kind != TLedProgram::mbtemp)
        return std::nullopt;
    if (DateTimePicture::sizeOf(item) == ItemProperties::CharacterSize::Large)
        return scrolling(item);

    const bool clock = kind == TLedProgram::mbtime;
    const int width = clock ? kClockColumns : kTemperatureColumns;
    DateTimePresentation presentation;
    presentation.mode = Mode::Effect;
    presentation.timer = clock ? Timer::Clock : Timer::Temperature;
    presentation.effectCode = item.inmodeint;
    presentation.pauseMs = item.stoptime * kPauseFactorMs;
    // Centring in the 48-column window: the clock starts at (48 - 40) / 2 = 4 and the temperature
    // at (48 - 32) / 2 = 8.
    presentation.layoutColumn = (kWindowColumns - width) / 2;
    presentation.layoutWidth = width;
    return presentation;
}

// Every field is compared, including those the mode leaves unused, so a stray leftover value makes
// two presentations unequal.
bool DateTimePresentation::operator==(const DateTimePresentation& other) const
{
    return mode == other.mode && timer == other.timer && effectCode == other.effectCode &&
           scrollIntervalMs == other.scrollIntervalMs && pauseMs == other.pauseMs &&
           layoutColumn == other.layoutColumn && layoutWidth == other.layoutWidth;
}
