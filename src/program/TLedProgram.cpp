/*
 * Maps between the one-byte kind codes kept in an item's nameint and the six item kinds, in both
 * directions. Any code from 1 to 200 reads as an animation, and each other kind owns one fixed
 * code.
 */
#include "TLedProgram.h"

namespace KindCode {

std::optional<TLedProgram> kindOf(quint8 code)
{
    // The range check comes first because each animation position has its own code; codeOf gives
    // back only the first, 1.
    if (code >= kFirstAnimation && code <= kLastAnimation)
        return TLedProgram::mbAnimination;
    switch (code) {
    case kDate:
        return TLedProgram::mbdate;
    case kClock:
        return TLedProgram::mbtime;
    case kTemperature:
        return TLedProgram::mbtemp;
    case kText:
        return TLedProgram::mbtext;
    case kText2:
        return TLedProgram::mbtext2;
    default:
        return std::nullopt;
    }
}

quint8 codeOf(TLedProgram kind)
{
    switch (kind) {
    case TLedProgram::mbAnimination:
        return kFirstAnimation;
    case TLedProgram::mbtime:
        return kClock;
    case TLedProgram::mbdate:
        return kDate;
    case TLedProgram::mbtemp:
        return kTemperature;
    case TLedProgram::mbtext:
        return kText;
    case TLedProgram::mbtext2:
        return kText2;
    }
    // Reached only for a value outside the enum's six cases. 0 matches no kind, so kindOf(0) gives
    // nothing.
    return 0;
}

bool isText(quint8 code)
{
    return code == kText || code == kText2;
}

} // namespace KindCode
