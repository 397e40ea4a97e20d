/*
 * Holds the working-hours window's 56 period fields as two-digit text, the non-stop days and the
 * switch-off and switch-on times, and turns them into sign payloads, a 128-digit snapshot and the
 * "time" ini section. Picks go through pickPeriodValue and the switch pick methods, which push
 * later times of the day forward and then keep the switch-off no earlier than the latest
 * second-period end and the switch-on no later than the switch-off. value reads a field as a
 * number; setValue writes it back with two digits.
 */
#include "WorkingHours.h"

#include "IniFile.h"

#include <QList>
#include <QPair>

namespace {

const QString kTime = QStringLiteral("time");

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A one-digit text is sent and kept with a leading zero.
QString padded(const QString& text)
{
    // Only a single character is padded: "7" becomes "07", while an empty or two-character text is
    // returned as it is.
    return text.size() == 1 ? QLatin1Char('0') + text : text;
}

// A stored time field: one or two digits within range, else nothing.
std::optional<int> timeValue(const QString& text, int max)
{
    // "07" gives 7; an empty text, "123", "7a", non-ASCII digits or a value over max, such as 24
    // for an hour, give nothing.
    if (text.isEmpty() || text.size() > 2)
        return std::nullopt;
    for (const QChar c : text) {
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    }
    const int value = text.toInt();
    return value <= max ? std::optional<int>(value) : std::nullopt;
}

enum Part { StartHour, StartMinute, EndHour, EndMinute };

// Builds the ini key from a 1-based day and period and a Part: day 3, period 2, EndMinute gives
// "endm3.2".
QString keyOf(int day, int period, int part)
{
    static const char* names[] = {"starth", "startm", "endh", "endm"};
    return QStringLiteral("%1%2.%3").arg(QLatin1String(names[part])).arg(day).arg(period);
}

} // namespace

int WorkingHours::fieldNumber(int day, int period, int part)
{
    // Example: day 3, period 2, EndMinute (3) gives 28 + 12 - 3 + 3 = 40.
    return (period - 1) * 28 + 4 * day - 3 + part;
}

int WorkingHours::dayOfField(int field)
{
    // Recovers only the day: field 40 gives (39 % 28) / 4 + 1 = 3.
    return (field - 1) % 28 / 4 + 1;
}

WorkingHours::WorkingHours()
{
    for (int day = 1; day <= kDays; ++day) {
        for (int period = 1; period <= 2; ++period) {
            m_fields[size_t(fieldNumber(day, period, StartHour) - 1)] = QStringLiteral("09");
            m_fields[size_t(fieldNumber(day, period, StartMinute) - 1)] = QStringLiteral("00");
            m_fields[size_t(fieldNumber(day, period, EndHour) - 1)] = QStringLiteral("17");
            m_fields[size_t(fieldNumber(day, period, EndMinute) - 1)] = QStringLiteral("00");
        }
    }
}

QString WorkingHours::field(int number) const
{
    // Numbers outside 1 to 56 read as an empty text; setField ignores them.
    return number >= 1 && number <= kFields ? m_fields.at(size_t(number - 1)) : QString();
}

void WorkingHours::setField(int number, const QString& value)
{
    if (number >= 1 && number <= kFields)
        m_fields[size_t(number - 1)] = value;
}

void WorkingHours::setValue(int k, int value)
{
    setField(k, twoDigits(value));
}

// A field number out of range changes nothing, not even the switch times.
void WorkingHours::pickPeriodValue(int field, int v)
{
    if (field < 1 || field > kFields)
        return;
    const int d = dayOfField(field);
    const int s1h = fieldNumber(d, 1, StartHour), s1m = fieldNumber(d, 1, StartMinute);
    const int e1h = fieldNumber(d, 1, EndHour), e1m = fieldNumber(d, 1, EndMinute);
    const int s2h = fieldNumber(d, 2, StartHour), s2m = fieldNumber(d, 2, StartMinute);
    const int e2h = fieldNumber(d, 2, EndHour), e2m = fieldNumber(d, 2, EndMinute);
    auto set = [this, v](std::initializer_list<int> fields) {
        for (int k : fields)
            setValue(k, v);
    };
    auto copy = [this](int from, std::initializer_list<int> fields) {
        const int source = value(from);
        for (int k : fields)
            setValue(k, source);
    };

    if (field == s1h) {
        // The whole day collapses to the new start.
        set({s1h, e1h, s2h, e2h});
        // The start minute is copied to the other minutes, so start hour 10 with minute 30 turns
        // all four times into 10:30.
        copy(s1m, {e1m, s2m, e2m});
    } else if (field == s1m) {
        set({s1m, e1m, s2m, e2m});
    } else if (field == e1h) {
        // An end hour before the start is dropped, else it also becomes period 2's hours; an end
        // minute now before the start minute then takes it: start 09:30, end 09:15, end hour 9
        // gives end 09:30.
        if (v >= value(s1h))
            set({e1h, s2h, e2h});
        if (value(e1m) < value(s1m))
            copy(s1m, {e1m, s2m, e2m});
    } else if (field == e1m) {
        // Taken only when the end stays at or after the start: start 09:30 with end hour 9 accepts
        // 45 but not 20.
        if (value(e1h) > value(s1h) || (value(e1h) == value(s1h) && v >= value(s1m)))
            set({e1m, s2m, e2m});
    } else if (field == s2h) {
        if (v >= value(e1h))
            set({s2h, e2h});
        if (value(s2m) < value(e1m))
            copy(e1m, {s2m, e2m});
    } else if (field == s2m) {
        if (value(s2h) > value(e1h) || (value(s2h) == value(e1h) && v >= value(e1m)))
            set({s2m, e2m});
    } else if (field == e2h) {
        if (v >= value(s2h))
            set({e2h});
        if (value(e2m) < value(s2m))
            copy(s2m, {e2m});
    } else if (field == e2m) {
        if (value(e2h) > value(s2h) || (value(e2h) == value(s2h) && v >= value(s2m)))
            set({e2m});
    }
    keepSwitchOffAfterPeriods();
}

int WorkingHours::latestEndHour() const
{
    int latest = 0;
    for (int d = 1; d <= kDays; ++d)
        latest = qMax(latest, value(fieldNumber(d, 2, EndHour)));
    return latest;
}

void WorkingHours::keepSwitchOffAfterPeriods()
{
    // Only raised when a period now ends later: a later switch-off the user
    // chose is kept, with its minute.
    const int hour = switchOffHour.toInt();
    const int latest = latestEndHour();
    // Example: switch-off 18 and a second period now ending at 19 give switch-off 19, its minute
    // recomputed from 0.
    if (latest > hour) {
        pickSwitchOffHour(latest);
        return;
    }
    // Otherwise the hour is rewritten with two digits and the current minute reapplied, which can
    // raise it or move the switch-on.
    switchOffHour = twoDigits(hour);
    applySwitchOffMinute(switchOffMinute.toInt());
}

void WorkingHours::pickSwitchOffHour(int hour)
{
    // A picked hour below the latest end is lifted to it, and the minute restarts at 0 before
    // being raised.
    switchOffHour = twoDigits(qMax(hour, latestEndHour()));
    applySwitchOffMinute(0);
}

void WorkingHours::pickSwitchOffMinute(int minute)
{
    applySwitchOffMinute(minute);
}

void WorkingHours::applySwitchOffMinute(int minute)
{
    const int hour = switchOffHour.toInt();
    int raised = minute;
    // The minute rises to the latest end minute among days ending in the switch-off hour:
    // switch-off 17, a day ending 17:45 and minute 10 give 17:45.
    for (int d = 1; d <= kDays; ++d) {
        if (value(fieldNumber(d, 2, EndHour)) == hour)
            raised = qMax(raised, value(fieldNumber(d, 2, EndMinute)));
    }
    switchOffMinute = twoDigits(raised);
    const int onHour = switchOnHour.toInt();
    // A switch-on later than the new switch-off is pulled back to equal it.
    if (hour < onHour || (hour == onHour && raised < switchOnMinute.toInt())) {
        switchOnHour = switchOffHour;
        switchOnMinute = switchOffMinute;
    }
}

void WorkingHours::pickSwitchOnHour(int hour)
{
    // The switch-on hour is capped at the switch-off hour and its minute restarts at 0.
    switchOnHour = twoDigits(qMin(hour, switchOffHour.toInt()));
    pickSwitchOnMinute(0);
}

void WorkingHours::pickSwitchOnMinute(int minute)
{
    // Before the switch-off hour any minute stands; in the same hour it is capped: switch-off
    // 18:20, switch-on 18 and minute 40 give 18:20.
    if (switchOnHour.toInt() < switchOffHour.toInt())
        switchOnMinute = twoDigits(minute);
    else
        switchOnMinute = twoDigits(qMin(minute, switchOffMinute.toInt()));
}

QByteArray WorkingHours::workingHoursPayload() const
{
    QByteArray payload;
    for (int d = 1; d <= kDays; ++d) {
        if (nonStop(d)) {
            // A non-stop day sends these fixed 16 digits whatever its fields hold.
            payload.append("0000235923590000");
            continue;
        }
        // Unlike the field numbering, the payload runs day by day: period 1 then period 2 of day
        // 1, then day 2.
        for (int period = 1; period <= 2; ++period) {
            for (int part = StartHour; part <= EndMinute; ++part)
                payload.append(padded(field(fieldNumber(d, period, part))).toLatin1());
        }
    }
    return payload;
}

QByteArray WorkingHours::switchOffPayload() const
{
    // With switch-off disabled both payloads send "2400" whatever times are stored.
    if (!switchOffEnabled)
        return "2400";
    return (padded(switchOffHour) + padded(switchOffMinute)).toLatin1();
}

QByteArray WorkingHours::switchOnPayload() const
{
    if (!switchOffEnabled)
        return "2400";
    return (padded(switchOnHour) + padded(switchOnMinute)).toLatin1();
}

QString WorkingHours::snapshot() const
{
    QString text;
    text.reserve(kSnapshotSize);
    // Layout: 112 field digits in field-number order, non-stop flags at 112 to 118, the switch-off
    // flag at 119, then switch-off and switch-on times at 120 to 127.
    for (int k = 1; k <= kFields; ++k)
        text += padded(field(k));
    for (int d = 1; d <= kDays; ++d)
        text += nonStop(d) ? QLatin1Char('1') : QLatin1Char('0');
    text += switchOffEnabled ? QLatin1Char('1') : QLatin1Char('0');
    text += padded(switchOffHour) + padded(switchOffMinute) + padded(switchOnHour) + padded(switchOnMinute);
    return text;
}

std::optional<WorkingHours> WorkingHours::fromSnapshot(const QString& text)
{
    // Rejected whole on a wrong length or any character other than ASCII 0 to 9, before anything
    // is taken.
    if (text.size() != kSnapshotSize)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    WorkingHours hours;
    auto time = [&text](int offset, bool isHour) { return timeValue(text.mid(offset, 2), isHour ? 23 : 59); };
    for (int k = 1; k <= kFields; ++k) {
        // Odd field numbers are hours, checked against 23; even ones are minutes, checked against
        // 59.
        const bool isHour = (k - 1) % 2 == 0;
        if (!time(2 * (k - 1), isHour))
            return std::nullopt;
        hours.setField(k, text.mid(2 * (k - 1), 2));
    }
    for (int d = 1; d <= kDays; ++d)
        hours.setNonStop(d, text.at(111 + d) != QLatin1Char('0'));
    hours.switchOffEnabled = text.at(119) != QLatin1Char('0');
    if (!time(120, true) || !time(122, false) || !time(124, true) || !time(126, false))
        return std::nullopt;
    hours.switchOffHour = text.mid(120, 2);
    hours.switchOffMinute = text.mid(122, 2);
    hours.switchOnHour = text.mid(124, 2);
    hours.switchOnMinute = text.mid(126, 2);
    return hours;
}

WorkingHours WorkingHours::load(const IniFile& ini)
{
    WorkingHours hours;
    // A stored value that is not a time shows the default instead.
    auto read = [&ini](const QString& key, const QString& fallback, int max) {
        // A valid value comes back as two digits ("7" becomes "07"); a period field falls back to
        // the constructor's 09:00 to 17:00.
        const auto value = timeValue(ini.readString(kTime, key, fallback), max);
        return value ? twoDigits(*value) : fallback;
    };
    for (int d = 1; d <= kDays; ++d) {
        for (int period = 1; period <= 2; ++period) {
            for (int part = StartHour; part <= EndMinute; ++part) {
                const int k = fieldNumber(d, period, part);
                // part % 2 == 0 marks the hour parts; loaded values do not pass through the
                // ordering rules.
                hours.setField(k, read(keyOf(d, period, part), hours.field(k), part % 2 == 0 ? 23 : 59));
            }
        }
        hours.setNonStop(d, ini.readBool(kTime, QStringLiteral("non-stop%1").arg(d), false));
    }
    hours.switchOffEnabled = ini.readBool(kTime, QStringLiteral("NormalCheck"), false);
    hours.switchOffHour = read(QStringLiteral("NormalCloseth"), QStringLiteral("18"), 23);
    hours.switchOffMinute = read(QStringLiteral("NormalClosetm"), QStringLiteral("00"), 59);
    hours.switchOnHour = read(QStringLiteral("NormalStartth"), QStringLiteral("09"), 23);
    hours.switchOnMinute = read(QStringLiteral("NormalStarttm"), QStringLiteral("00"), 59);
    return hours;
}

bool WorkingHours::save(IniFile& ini, QString* error) const
{
    // All keys go in one writeStrings call; fields are written as stored and flags as 1 or 0.
    QList<QPair<QString, QString>> entries;
    for (int d = 1; d <= kDays; ++d) {
        for (int period = 1; period <= 2; ++period) {
            for (int part = StartHour; part <= EndMinute; ++part)
                entries.append({keyOf(d, period, part), field(fieldNumber(d, period, part))});
        }
    }
    for (int d = 1; d <= kDays; ++d)
        entries.append({QStringLiteral("non-stop%1").arg(d), nonStop(d) ? QStringLiteral("1") : QStringLiteral("0")});
    entries.append({QStringLiteral("NormalCheck"), switchOffEnabled ? QStringLiteral("1") : QStringLiteral("0")});
    entries.append({QStringLiteral("NormalCloseth"), switchOffHour});
    entries.append({QStringLiteral("NormalClosetm"), switchOffMinute});
    entries.append({QStringLiteral("NormalStartth"), switchOnHour});
    entries.append({QStringLiteral("NormalStarttm"), switchOnMinute});
    return ini.writeStrings(kTime, entries, error);
}

bool WorkingHours::operator==(const WorkingHours& o) const
{
    return m_fields == o.m_fields && m_nonStop == o.m_nonStop && switchOffEnabled == o.switchOffEnabled
           && switchOffHour == o.switchOffHour && switchOffMinute == o.switchOffMinute
           && switchOnHour == o.switchOnHour && switchOnMinute == o.switchOnMinute;
}
