#include "PreviewHome.h"

#include "AnimationLibrary.h"
#include "TheAnimationData.h"

QString PreviewHome::animationFile(const TheAnimationItem& item, QString* error) const
{
    const int position = int(item.nameint) - 1;
    QString path;
    if (animations)
        path =
            animations->gifFileAt(position, item.Check_BB == 1 ? AnimationVariant::Static : AnimationVariant::Moving);
    if (path.isEmpty() && error) {
        *error =
            animations && position < animations->list().size()
                ? QStringLiteral("Animation %1 has no file for the language %2")
                      .arg(item.nameint)
                      .arg(animations->language())
                : QStringLiteral("Animation %1 is not in the animation list of the chosen signs").arg(item.nameint);
    }
    return path;
}
