/*
 * Keeps kEntries dated times, paired into kRows start and end rows that each have a disabled flag,
 * and keeps them in chronological order as the user picks dates and times. Fields are numbered
 * from 1: odd numbers are hours and even numbers are minutes of entry (n+1)/2. The state
 * round-trips through the "time" section of the ini with load and save, and through a fixed-width
 * snapshot string. It goes to the sign as payload.
 */
#include "SpecialPeriods.h"

#include "IniFile.h"

#include <QList>
#include <QPair>

namespace {

const QString kTime = QStringLiteral("time");

QString format()
{
    return QString::fromLatin1(SpecialPeriods::kDateFormat);
}

bool isTwoDigits(const QString& text, int max)
{
    // isDigit alone accepts non-ASCII digits; the checks against '9' keep only '0' to '9'.
    return text.size() == 2 && text.at(0).isDigit() && text.at(1).isDigit() && text.at(0).unicode() <= '9' &&
           text.at(1).unicode() <= '9' && text.toInt() <= max;
}

} // namespace

SpecialPeriods::SpecialPeriods(const QDate& today)
{
    for (Entry& e : m_entries)
        e.date = today;
}

QString SpecialPeriods::field(int n) const
{
    if (n < 1 || n > 2 * kEntries)
        return {};
    // Field n belongs to entry (n+1)/2: fields 5 and 6 are the hour and minute of entry 3.
    const Entry& e = entry((n + 1) / 2);
    return n % 2 == 1 ? e.hour : e.minute;
}

void SpecialPeriods::setField(int n, const QString& value)
{
    // No range check here: every caller keeps n between 1 and 2 * kEntries.
    Entry& e = entryRef((n + 1) / 2);
    (n % 2 == 1 ? e.hour : e.minute) = value;
}

bool SpecialPeriods::later(const Entry& a, const Entry& b)
{
    // Dates compare first, then hours and minutes as numbers, so "9" and "09" count as equal.
    if (a.date != b.date)
        return a.date > b.date;
    if (a.hour.toInt() != b.hour.toInt())
        return a.hour.toInt() > b.hour.toInt();
    return a.minute.toInt() > b.minute.toInt();
}

void SpecialPeriods::orderFrom(int s)
{
    // One pass from entry s. An entry that is later than the next one overwrites that next one, so
    // later entries catch up to an edited one; an entry earlier than its predecessor is replaced
    // by the predecessor. If entry 3 moves past entry 4, entry 4 becomes a copy of entry 3.
    for (int i = qMax(1, s); i <= kEntries; ++i) {
        if (i < kEntries && later(entry(i), entry(i + 1)))
            entryRef(i + 1) = entry(i);
        if (i > 1 && later(entry(i - 1), entry(i)))
            entryRef(i) = entry(i - 1);
    }
}

void SpecialPeriods::pickDate(int number, const QDate& date)
{
    // Out-of-range numbers and invalid dates are ignored.
    if (number < 1 || number > kEntries || !date.isValid())
        return;
    entryRef(number).date = date;
    orderFrom(number);
}

void SpecialPeriods::pickField(int n, const QString& value)
{
    if (n < 1 || n > 2 * kEntries)
        return;
    setField(n, value);
    const int number = (n + 1) / 2;
    // A row's start time is also its end time until the end is picked.
    if (number % 2 == 1) {
        Entry& end = entryRef(number + 1);
        end.hour = entry(number).hour;
        end.minute = entry(number).minute;
    }
    orderFrom(number);
}

QByteArray SpecialPeriods::payload() const
{
    QByteArray bytes;
    for (int i = 1; i <= kEntries; ++i) {
        // A disabled row sends its start entry twice, so its end equals its start.
        const bool emptyEnd = i % 2 == 0 && rowDisabled(i / 2);
        const Entry& e = emptyEnd ? entry(i - 1) : entry(i);
        bytes.append(e.date.toString(QStringLiteral("yyyyMMdd")).toLatin1());
        // Hours and minutes go out as two digits each after the eight-digit date: 12 bytes per
        // entry.
        bytes.append(e.hour.rightJustified(2, QLatin1Char('0')).toLatin1());
        bytes.append(e.minute.rightJustified(2, QLatin1Char('0')).toLatin1());
    }
    return bytes;
}

QString SpecialPeriods::snapshot() const
{
    QString text;
    // The snapshot holds all dates in the ini's format, then every field as two digits, then one
    // flag per row; fromSnapshot reads those offsets back.
    for (const Entry& e : m_entries)
        text += e.date.toString(format());
    for (int n = 1; n <= 2 * kEntries; ++n)
        text += field(n).rightJustified(2, QLatin1Char('0'));
    for (bool disabled : m_disabled)
        text += disabled ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

std::optional<SpecialPeriods> SpecialPeriods::fromSnapshot(const QString& text, QString* error)
{
    // Text without a '-' is rejected without setting an error.
    if (!text.contains(QLatin1Char('-')))
        return std::nullopt;
    auto fail = [&]() -> std::optional<SpecialPeriods> {
        if (error)
            *error = QStringLiteral("time:%1\n%2").arg(text, format());
        return std::nullopt;
    };
    // A wrong size, an unreadable date, a field that is not two ASCII digits within its hour or
    // minute range, or a non-digit flag fails with the text and the expected format in the error.
    if (text.size() != kSnapshotSize)
        return fail();
    SpecialPeriods periods;
    for (int i = 1; i <= kEntries; ++i) {
        const QDate date = QDate::fromString(text.mid(10 * (i - 1), 10), format());
        if (!date.isValid())
            return fail();
        periods.entryRef(i).date = date;
    }
    for (int n = 1; n <= 2 * kEntries; ++n) {
        const QString value = text.mid(60 + 2 * (n - 1), 2);
        if (!isTwoDigits(value, n % 2 == 1 ? 23 : 59))
            return fail();
        periods.setField(n, value);
    }
    for (int row = 1; row <= kRows; ++row) {
        const QChar flag = text.at(83 + row);
        if (!flag.isDigit())
            return fail();
        // Any digit other than '0' marks the row disabled.
        periods.setRowDisabled(row, flag != QLatin1Char('0'));
    }
    return periods;
}

SpecialPeriods SpecialPeriods::load(const IniFile& ini, const QDate& today, QString* error)
{
    return load(ini, today, SpecialPeriods(today), error);
}

SpecialPeriods SpecialPeriods::load(const IniFile& ini, const QDate& today, const SpecialPeriods& previous,
                                    QString* error)
{
    if (error)
        error->clear();
    // Starting from previous means an unreadable date stops the load while the later entries keep
    // what they held.
    SpecialPeriods periods = previous;
    for (int i = 1; i <= kEntries; ++i) {
        const QString stored = ini.readString(kTime, QStringLiteral("SpecialTimeYear%1").arg(i));
        // A missing date reads as today, and a stored date in the past is raised to today.
        if (stored.isEmpty()) {
            periods.entryRef(i).date = today;
            continue;
        }
        const QDate date = QDate::fromString(stored, format());
        if (!date.isValid()) {
            // What follows keeps its previous contents, as the window shows it.
            if (error)
                *error = format();
            return periods;
        }
        periods.entryRef(i).date = date >= today ? date : today;
    }
    for (int n = 1; n <= 2 * kEntries; ++n) {
        const QString value = ini.readString(kTime, QStringLiteral("SpecialTime%1").arg(n), QStringLiteral("00"));
        // A missing or malformed field becomes "00".
        periods.setField(n, isTwoDigits(value, n % 2 == 1 ? 23 : 59) ? value : QStringLiteral("00"));
    }
    for (int row = 1; row <= kRows; ++row)
        periods.setRowDisabled(row, ini.readString(kTime, QStringLiteral("SpecialTimeCheck%1").arg(row),
                                                   QStringLiteral("0")) == QLatin1String("1"));
    return periods;
}

bool SpecialPeriods::save(IniFile& ini, QString* error) const
{
    QList<QPair<QString, QString>> entries;
    for (int i = 1; i <= kEntries; ++i)
        entries.append({QStringLiteral("SpecialTimeYear%1").arg(i), entry(i).date.toString(format())});
    for (int n = 1; n <= 2 * kEntries; ++n)
        entries.append({QStringLiteral("SpecialTime%1").arg(n), field(n)});
    for (int row = 1; row <= kRows; ++row)
        entries.append({QStringLiteral("SpecialTimeCheck%1").arg(row),
                        rowDisabled(row) ? QStringLiteral("1") : QStringLiteral("0")});
    // Dates are written in the format load reads, so a later load gives the same entries unless a
    // date has since passed.
    return ini.writeStrings(kTime, entries, error);
}

bool SpecialPeriods::operator==(const SpecialPeriods& other) const
{
    for (int i = 1; i <= kEntries; ++i) {
        const Entry& a = entry(i);
        const Entry& b = other.entry(i);
        // Fields compare as text here, so "9" and "09" differ, although later() treats them as
        // equal.
        if (a.date != b.date || a.hour != b.hour || a.minute != b.minute)
            return false;
    }
    return m_disabled == other.m_disabled;
}
