/*
 * Formats program list captions and splits them back into prefix, number and label; a caption
 * without a colon is taken as the label alone.
 */
#include "ItemCaption.h"

QString ItemCaption::text() const
{
    return prefix + QString::number(number) + QLatin1Char(':') + label;
}

ItemCaption ItemCaption::parse(const QString& caption)
{
    ItemCaption parsed;
    const qsizetype colon = caption.indexOf(QLatin1Char(':'));
    if (colon < 0) {
        parsed.label = caption;
        return parsed;
    }
    parsed.label = caption.mid(colon + 1);
    qsizetype digits = colon;
    // Walks back over the digits before the first colon: "1/3 To 5/3  2:Texte.0" gives prefix "1/3
    // To 5/3  ", number 2 and label "Texte.0"; with no digits the number is 0.
    while (digits > 0 && caption.at(digits - 1).isDigit())
        --digits;
    parsed.prefix = caption.left(digits);
    parsed.number = caption.mid(digits, colon - digits).toInt();
    return parsed;
}

QString ItemCaption::datePrefix(int firstDay, int firstMonth, int lastDay, int lastMonth)
{
    return QStringLiteral("%1/%2 To %3/%4  ").arg(firstDay).arg(firstMonth).arg(lastDay).arg(lastMonth);
}
