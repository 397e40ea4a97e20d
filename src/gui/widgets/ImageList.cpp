/*
 * Only names the object; pictures are appended later with add().
 */
#include "ImageList.h"

ImageList::ImageList(const QString& objectName, QObject* parent)
    : QObject(parent)
{
    setObjectName(objectName);
}
