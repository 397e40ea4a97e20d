#pragma once

#include "ProgramRow.h"
#include "TheAnimationData.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

// What the rows of a program file become in the editor, computed without
// touching anything: the items in position order, the bitmap files their
// text items need, and the settings the last row carries.
struct OpenedProgram
{
    struct Item
    {
        TheAnimationItem item;
        QString caption;
        bool checked = true;
        quint8 flag = 0;
        QByteArray dateTime;
        QString dates;
        QString datee;
    };

    QVector<Item> items;
    // Each text item's rendered bitmaps and its base file, with their bytes.
    QList<QPair<QString, QByteArray>> bitmapFiles;
    int bitmapCounter = -1;

    // From the last row; meaningful only when there are items.
    QString timeSect;
    qint64 bright = 0;
    quint8 ctimeflag = 0;
    bool signChoice = false;
};

namespace ProgramRowMapping {

// Rows in file order (last position first) into an opened program whose
// bitmap files lie in `home`. `current` is the table the program replaces:
// a size without a font code keeps what its position had. A picture that is
// not a bitmap is replaced by `placeholder`.
OpenedProgram fromRows(const QVector<ProgramRow>& rows, const QString& home, const TheAnimationData& current,
                       const QByteArray& placeholder, int bitmapCounter);

// The first bytes of a Windows bitmap, which is all a file's picture is
// taken for before it is decoded.
bool looksLikeBitmap(const QByteArray& bytes);

} // namespace ProgramRowMapping
