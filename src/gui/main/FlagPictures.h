#pragma once

#include <QList>
#include <QPixmap>

// Small flags of the languages, drawn rather than shipped: French, English,
// Spanish, Italian, German, Dutch, in the order of the language decorations.
namespace FlagPictures {
QList<QPixmap> all();
}
