/*
 * Holds the edit state of one item's date window and keeps its end time consistent with the start
 * as the user clicks dates and picks times. load fills the state from the item's TheDateAndTime
 * entry, or with all-day defaults for today when the item has none. The click and set methods
 * adjust that state. apply packs dates and times as two-digit packed decimal into the entry and
 * returns the caption with a date prefix; remove clears the flag and the prefix.
 */
#include "DateWindowEditor.h"

#include "ItemCaption.h"
#include "TheDateAndTime.h"

#include <QLocale>

namespace {

QDate readShortDate(const QString& text, const QDate& fallback)
{
    const QDate date = QLocale().toDate(text, QLocale::ShortFormat);
    if (!date.isValid())
        return fallback;
    // Two-digit years of the short format read as the last century.
    return date.year() < 2000 ? date.addYears(100) : date;
}

} // namespace

quint8 DateWindowEditor::packed(int value)
{
    // Only the last two decimal digits are kept: 124 gives 0x24, the same as 24.
    return quint8(((value / 10) % 10) << 4 | (value % 10));
}

QString DateWindowEditor::shortDate(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

void DateWindowEditor::load(const TheDateAndTime& windows, int item, const QDate& today)
{
    nonStop = windows.Ctimeflag == 1;
    // An item without a window opens on today, all day from 00:00 to 23:59.
    if (windows.flag(item) == 0) {
        from = to = today;
        fromText = toText = shortDate(today);
        startHour = startMinute = QStringLiteral("00");
        endHour = QStringLiteral("23");
        endMinute = QStringLiteral("59");
        return;
    }
    from = readShortDate(windows.dates(item), today);
    // An unreadable end date falls back to the start date.
    to = readShortDate(windows.datee(item), from);
    fromText = windows.dates(item);
    toText = windows.datee(item);
    const QByteArray coded = windows.date_time(item);
    // Bytes 6 to 9 hold the start hour, start minute, end hour and end minute as packed decimal,
    // so their hex digits read back as the decimal time: 0x23 shows "23".
    auto hex = [&coded](int i) { return QStringLiteral("%1").arg(quint8(coded.at(i)), 2, 16, QLatin1Char('0')); };
    startHour = hex(6);
    startMinute = hex(7);
    endHour = hex(8);
    endMinute = hex(9);
}

void DateWindowEditor::clickFrom(const QDate& date)
{
    from = date;
    fromText = toText = shortDate(date);
    to = date;
    // A new start date makes a one-day window, so the end time is reset to the start time.
    endHour = startHour;
    endMinute = startMinute;
}

void DateWindowEditor::clickTo(const QDate& date)
{
    // An end date before the start is ignored, but the end time is still reset when the window
    // covers one day.
    if (date >= from) {
        to = date;
        toText = shortDate(date);
    }
    if (fromText == toText) {
        endHour = startHour;
        endMinute = startMinute;
    }
}

void DateWindowEditor::setNonStop(bool on)
{
    nonStop = on;
    if (!on) {
        // Leaving non-stop collapses the end time onto the start.
        endHour = startHour;
        endMinute = startMinute;
    }
}

void DateWindowEditor::setTime(Field field, const QString& value)
{
    // Non-stop over several days: an end before the start is a later day's time.
    if (nonStop && fromText != toText) {
        // The array is indexed by Field, whose first value is 1, so slot 0 stays unused.
        QString* target[] = {nullptr, &startHour, &startMinute, &endHour, &endMinute};
        *target[field] = value;
        return;
    }
    const int v = value.toInt();
    switch (field) {
    case StartHour:
        // Within one day, a new start time also moves the end time to it.
        startHour = endHour = value;
        break;
    case StartMinute:
        startMinute = endMinute = value;
        break;
    case EndHour:
        // An end hour before the start hour is refused. The end minute is then raised to the start
        // minute whenever it lies below it: with start 08:30 and end 09:10, picking hour 10 gives
        // 10:30.
        if (v >= startHour.toInt())
            endHour = value;
        if (endMinute.toInt() < startMinute.toInt())
            endMinute = startMinute;
        break;
    case EndMinute:
        // The end minute is taken only if the end stays at or after the start.
        if (endHour.toInt() > startHour.toInt() || (endHour.toInt() == startHour.toInt() && v >= startMinute.toInt()))
            endMinute = value;
        break;
    }
}

QString DateWindowEditor::apply(TheDateAndTime& windows, int item, const QString& caption) const
{
    windows.setShownDates(item, fromText, toText);
    QByteArray coded = windows.date_time(item);
    // Years are stored as offsets from 2000 and each value is packed as two decimal digits, so
    // 2031-07-04 gives the bytes 0x31 0x07 0x04.
    const int values[] = {from.year() - 2000, from.month(), from.day(), to.year() - 2000, to.month(), to.day(),
                          startHour.toInt(), startMinute.toInt(), endHour.toInt(), endMinute.toInt()};
    for (int i = 0; i < 10; ++i)
        coded[i] = char(packed(values[i]));
    windows.setDateTime(item, coded);
    windows.setFlag(item, 1);
    windows.Ctimeflag = nonStop ? 1 : 0;

    // The whole number stays: the prefix replaces only an earlier prefix.
    ItemCaption parsed = ItemCaption::parse(caption);
    // The prefix is built from the start and end day and month only.
    parsed.prefix = ItemCaption::datePrefix(from.day(), from.month(), to.day(), to.month());
    return parsed.text();
}

QString DateWindowEditor::remove(TheDateAndTime& windows, int item, const QString& caption)
{
    // An item with no window is left as it is, caption included.
    if (windows.flag(item) == 0)
        return caption;
    windows.setFlag(item, 0);
    ItemCaption parsed = ItemCaption::parse(caption);
    parsed.prefix.clear();
    return parsed.text();
}
