#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>

class IniFile;

// Up to three special periods (holidays, on-duty days): six entries, a start
// and an end per row, each a date with an hour and a minute. Entries never
// run backwards: each pick is followed by the ordering pass.
class SpecialPeriods
{
public:
    static constexpr int kEntries = 6;
    static constexpr int kRows = 3;
    static constexpr int kSnapshotSize = 87;
    static constexpr const char* kDateFormat = "dd-MM-yyyy";

    struct Entry
    {
        QDate date;
        QString hour = QStringLiteral("00");
        QString minute = QStringLiteral("00");
    };

    explicit SpecialPeriods(const QDate& today = QDate::currentDate());

    const Entry& entry(int number) const { return m_entries.at(size_t(number - 1)); }
    bool rowDisabled(int row) const { return m_disabled.at(size_t(row - 1)); }
    void setRowDisabled(int row, bool disabled) { m_disabled.at(size_t(row - 1)) = disabled; }
    // The twelve time fields: field n is the hour (odd) or minute (even) of entry (n + 1) / 2.
    QString field(int n) const;

    // A date picked for entry i, then the ordering pass from it.
    void pickDate(int entry, const QDate& date);
    // A value picked for field n: a row's start also sets its end, then the ordering pass.
    void pickField(int n, const QString& value);
    void orderFrom(int entry);

    // 72 digits: yyyyMMddhhmm per entry; a disabled row's end repeats its start.
    QByteArray payload() const;
    // The 87-character text kept in program files and the history.
    QString snapshot() const;
    // nullopt with a message for a snapshot that cannot be read; a text
    // without "-" is no snapshot at all (nullopt, no message).
    static std::optional<SpecialPeriods> fromSnapshot(const QString& text, QString* error = nullptr);

    // Section "time": past or missing dates show today; a date that is not
    // "dd-MM-yyyy" stops the loading there, with a message.
    static SpecialPeriods load(const IniFile& ini, const QDate& today, QString* error = nullptr);
    // The same over what the window showed before: when the loading stops,
    // the entries from the bad one on, the fields and the row boxes keep
    // their previous values.
    static SpecialPeriods load(const IniFile& ini, const QDate& today, const SpecialPeriods& previous,
                               QString* error = nullptr);
    bool save(IniFile& ini, QString* error = nullptr) const;

    bool operator==(const SpecialPeriods& other) const;

private:
    Entry& entryRef(int number) { return m_entries.at(size_t(number - 1)); }
    static bool later(const Entry& a, const Entry& b);
    void setField(int n, const QString& value);

    std::array<Entry, kEntries> m_entries;
    std::array<bool, kRows> m_disabled{};
};
