/*
 * Finds the GIF an animation item plays through the animation library, and writes why none was
 * found into `error` when the caller asks.
 */
#include "PreviewHome.h"

#include "AnimationLibrary.h"
#include "TheAnimationData.h"

QString PreviewHome::animationFile(const TheAnimationItem& item, QString* error) const
{
    // The same rule as the send: the list of the class the item was made for.
    const int signClass = item.XBXCarray;
    const std::optional<AnimationLibrary::ItemAnimation> animation =
        animations
            ? AnimationLibrary::itemAnimation(animations->homeDir(), signClass, signClass == 0, item.nameint,
                                              item.Check_BB == 1 ? AnimationVariant::Static : AnimationVariant::Moving)
            : std::nullopt;
    const QString path = animation ? animation->gifFile : QString();
    // An animation that was found but has an empty path has no folder for the current language; no
    // animation means its kind code is not in the list.
    if (path.isEmpty() && error) {
        *error =
            animation
                ? QStringLiteral("Animation %1 has no file for the language %2")
                      .arg(item.nameint)
                      .arg(animations->language())
                : QStringLiteral("Animation %1 is not in the animation list of the chosen signs").arg(item.nameint);
    }
    return path;
}
