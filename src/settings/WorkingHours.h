#pragma once

#include <QString>
#include <array>
#include <optional>

class IniFile;

// The pharmacy's opening hours: two periods a day, non-stop days, and the
// nightly switch-off and switch-on of the cross. The values are the
// working-hours window's two-digit fields; every pick goes through the
// ordering rules, so an invalid order cannot be entered.
class WorkingHours
{
public:
    static constexpr int kFields = 56;
    static constexpr int kDays = 7;
    static constexpr int kSnapshotSize = 128;

    // Field numbers 1 to 56 as the window numbers them: period 1 of day d is
    // 4d-3 (start hour) to 4d (end minute), period 2 is 28 more.
    static int fieldNumber(int day, int period, int part);
    static int dayOfField(int field);

    WorkingHours();

    QString field(int number) const;
    void setField(int number, const QString& value);
    bool nonStop(int day) const { return m_nonStop.at(size_t(day - 1)); }
    void setNonStop(int day, bool on) { m_nonStop.at(size_t(day - 1)) = on; }
    bool switchOffEnabled = false;
    QString switchOffHour = QStringLiteral("18");
    QString switchOffMinute = QStringLiteral("00");
    QString switchOnHour = QStringLiteral("09");
    QString switchOnMinute = QStringLiteral("00");

    // A value picked for period field k, corrected by the ordering rules;
    // then the switch-off time is raised to the latest end when needed.
    void pickPeriodValue(int field, int value);
    void pickSwitchOffHour(int hour);
    void pickSwitchOffMinute(int minute);
    void pickSwitchOnHour(int hour);
    void pickSwitchOnMinute(int minute);

    // 112 digits, 16 a day: the four times of both periods; a non-stop day
    // runs from 00:00 to 23:59.
    QByteArray workingHoursPayload() const;
    // Switch-off and switch-on as four digits; "2400" when switch-off is off.
    QByteArray switchOffPayload() const;
    QByteArray switchOnPayload() const;

    // The 128-character text kept in program files and the history.
    QString snapshot() const;
    // nullopt for a text that is not a snapshot (wrong length, a non-digit
    // where a digit must stand): nothing is taken from it in part.
    static std::optional<WorkingHours> fromSnapshot(const QString& snapshot);

    // Section "time" of vivizudu.ini, with the window's defaults.
    static WorkingHours load(const IniFile& ini);
    bool save(IniFile& ini, QString* error = nullptr) const;

    bool operator==(const WorkingHours& other) const;

private:
    int value(int k) const { return m_fields.at(size_t(k - 1)).toInt(); }
    void setValue(int k, int value);
    // Raises the switch-off time to the latest end of the second periods.
    void keepSwitchOffAfterPeriods();
    void applySwitchOffMinute(int minute);
    int latestEndHour() const;

    std::array<QString, kFields> m_fields;
    std::array<bool, kDays> m_nonStop{};
};
