#pragma once

#include <QString>

#include <utility>

class AnimationLibrary;
struct TheAnimationItem;

// Where a preview finds what its items show: the rendered bitmaps of text
// items under `dir`, and the animation files through the animation library
// of the signs chosen (which position of the list an animation item names).
// Without a library animation items have no file and stay dark.
struct PreviewHome
{
    // Implicit: a preview of texts, dates and clocks needs the folder only.
    PreviewHome(QString folder, const AnimationLibrary* library = nullptr)
        : dir(std::move(folder))
        , animations(library)
    {
    }

    // The GIF an animation item plays, its still or moving variant by its
    // static flag; empty when it has none. `error` says why.
    QString animationFile(const TheAnimationItem& item, QString* error = nullptr) const;

    QString dir;
    const AnimationLibrary* animations = nullptr;
};
