#pragma once

#include "PreviewHome.h"

#include <QDateTime>
#include <QString>

class SignPreview;
struct TheAnimationItem;

// Starts the preview of one item: a text item from its rendered bitmap of
// the XA0 family, a date, clock or temperature item from its picture
// composed for `now`, each with the item's invert and cross options and the
// presentation its size, static flag and effect choose; an animation item
// from its GIF file at its speed. False for an item of no kind the preview
// knows (the view is cleared). An animation whose file is missing or broken
// leaves the face dark; `error` names the file.
namespace ItemPreview {

// The family whose bitmap a text item previews with.
inline const QString kFamily = QStringLiteral("XA0");

// Whether a text item shows cut: its picture is wider than the sign and its
// effect does not scroll it through. False for any other item.
bool textIsCut(const TheAnimationItem& item, const PreviewHome& home);

bool start(SignPreview& preview, const TheAnimationItem& item, const PreviewHome& home, const QDateTime& now,
           qint64 nowMs, QString* error = nullptr);

} // namespace ItemPreview
