#pragma once

#include <QtGlobal>
#include <optional>

// The six item kinds and the kind codes the store keeps in `nameint`.
enum class TLedProgram { mbAnimination, mbtime, mbdate, mbtemp, mbtext, mbtext2 };

namespace KindCode {

constexpr quint8 kFirstAnimation = 1;
constexpr quint8 kLastAnimation = 200;
constexpr quint8 kDate = 238;
constexpr quint8 kClock = 239;
constexpr quint8 kTemperature = 240;
constexpr quint8 kText = 241;
constexpr quint8 kText2 = 246;

// The kind of a stored code; nothing for a code no item may hold.
std::optional<TLedProgram> kindOf(quint8 code);
// The code of a kind; animations take their position in the animation list instead.
quint8 codeOf(TLedProgram kind);
bool isText(quint8 code);

} // namespace KindCode
