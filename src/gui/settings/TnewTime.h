#pragma once

#include "SettingsStepDialog.h"
#include "SpecialPeriods.h"

#include <QDate>
#include <QString>
#include <array>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class TimePickLists;

// The special-periods window (objectName "newTime"): three periods, each
// from a start day and time to an end day and time, for the special
// program. The send wizard shows it modally; "VALIDER" writes section
// "time" and confirms the periods shown.
class TnewTime : public SettingsStepDialog
{
    Q_OBJECT
public:
    // `today` gives the day the window compares stored dates with.
    TnewTime(const QString& iniPath, std::function<QDate()> today = {}, QWidget* parent = nullptr);

    // Pickers, fields, boxes and keys from a special-period snapshot
    // (history, program files). A text without "-" is ignored; a snapshot
    // that cannot be read is reported and changes nothing. False in both cases.
    bool Writeini(const QString& timestring);

    const SpecialPeriods& periods() const { return m_periods; }
    QString snapshot() const { return m_snapshot; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void showPeriods();
    void onPicked(QLineEdit* field, int value);
    void onDateChanged(int entry, const QDate& date);
    void validate();
    bool saveKeys();

    QString m_iniPath;
    std::function<QDate()> m_today;
    TimePickLists* m_lists;
    SpecialPeriods m_periods;
    QString m_snapshot;
    bool m_showing = false; // the pickers follow the periods: no picks

    std::array<QDateEdit*, SpecialPeriods::kEntries> m_pickers{};
    std::array<QLineEdit*, 2 * SpecialPeriods::kEntries> m_fields{};
    std::array<QCheckBox*, SpecialPeriods::kRows> m_rowBoxes{};
    QPushButton* m_valider;
};
