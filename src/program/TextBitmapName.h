#pragma once

#include <QString>
#include <optional>

// The name of a text item's bitmap file in the home: a base name ("Texte.",
// "Text2.", "Texte_" or "Text2_" and a number), "_", the bitmap counter and
// ".bmp", as "Texte.0_5.bmp"; the rendered bitmaps lie beside it with the
// family code added. A program file brings this name from outside, so only
// a plain name of that form may choose which files of the home are written.
namespace TextBitmapName {

// The longest name taken; the form itself needs far fewer characters.
constexpr int kMaxLength = 64;

bool isValid(const QString& fileName);
// The bitmap counter a valid name was made with (5 for "Texte.0_5.bmp"); nothing for another name.
std::optional<int> counterOf(const QString& fileName);
// Why a name is refused, for messages ("vivizudu.ini" is not ...).
QString invalidMessage(const QString& fileName);

} // namespace TextBitmapName
