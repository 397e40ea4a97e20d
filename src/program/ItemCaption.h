#pragma once

#include <QString>

// A program list caption: an optional date-window prefix, the 1-based
// position, a colon and the item's label ("1/3 To 5/3  2:Texte.0").
struct ItemCaption
{
    QString prefix;
    int number = 0;
    QString label;

    QString text() const;
    static ItemCaption parse(const QString& caption);
    // The date-window prefix: first day/month " To " last day/month and two blanks.
    static QString datePrefix(int firstDay, int firstMonth, int lastDay, int lastMonth);
};
