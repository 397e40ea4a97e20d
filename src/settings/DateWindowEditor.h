#pragma once

#include <QDate>
#include <QString>

class TheDateAndTime;

// The date window of one item: from which day to which day, and the daily
// hours, as the date-window editor edits them. Applying it writes the
// item's entry of TheDateAndTime and gives its caption the date prefix.
class DateWindowEditor
{
public:
    QDate from;
    QDate to;
    QString fromText; // the dates as the user reads them (local short format)
    QString toText;
    QString startHour = QStringLiteral("00");
    QString startMinute = QStringLiteral("00");
    QString endHour = QStringLiteral("23");
    QString endMinute = QStringLiteral("59");
    bool nonStop = false; // the second choice; stored as Ctimeflag

    enum Field { StartHour = 1, StartMinute, EndHour, EndMinute };

    void load(const TheDateAndTime& windows, int item, const QDate& today);

    void clickFrom(const QDate& date);
    void clickTo(const QDate& date);
    void setNonStop(bool on);
    void setTime(Field field, const QString& value);

    // "OK": the item gets the window; returns the caption with the date prefix.
    QString apply(TheDateAndTime& windows, int item, const QString& caption) const;
    // "Cancle": the item loses its window; returns the caption without prefix.
    static QString remove(TheDateAndTime& windows, int item, const QString& caption);

    // A two-digit value as packed decimal: 24 gives 0x24.
    static quint8 packed(int value);
    static QString shortDate(const QDate& date);
};
