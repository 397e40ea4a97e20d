#pragma once

#include "SettingsStepDialog.h"
#include "WorkingHours.h"

#include <QPointer>
#include <QString>
#include <array>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class SharedTexts;
class TfrmNonStopMsg;
class TimePickLists;

// The working-hours window (objectName "timeForm"): two opening periods a
// day, the non-stop days and the nightly switch-off of the cross. Shown
// modally by the send wizard and modelessly from the main menu; "Valider"
// writes section "time" and confirms the hours shown.
class TtimeForm : public SettingsStepDialog
{
    Q_OBJECT
public:
    TtimeForm(const QString& iniPath, SharedTexts& shared, QWidget* parent = nullptr);

    // The warning shown when the master non-stop box changes; created after this window.
    void setWarningWindow(TfrmNonStopMsg* warning);

    // Fields, flags and keys from a working-hours snapshot (history, program
    // files). A text that is not a snapshot changes nothing: false.
    bool Writeini(const QString& timestring);

    const WorkingHours& hours() const { return m_hours; }
    QString snapshot() const { return m_snapshot; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildDays(QGridLayout* grid);
    void load();
    void showHours();
    void showDayFields();
    void onPicked(QLineEdit* field, int value);
    void onDayFlag(int day, bool on);
    void onMasterClicked(bool on);
    void onSwitchOffClicked(bool on);
    void validate();
    void explain();
    bool saveKeys();

    QString m_iniPath;
    SharedTexts& m_shared;
    QPointer<TfrmNonStopMsg> m_warning;
    TimePickLists* m_lists;
    WorkingHours m_hours;
    QString m_snapshot;
    bool m_loading = false;

    std::array<QLineEdit*, WorkingHours::kFields> m_fields{};
    std::array<QCheckBox*, WorkingHours::kDays> m_dayFlags{};
    QCheckBox* m_master;
    QCheckBox* m_switchOff;
    QLineEdit* m_offHour;
    QLineEdit* m_offMinute;
    QLineEdit* m_onHour;
    QLineEdit* m_onMinute;
    QPushButton* m_valider;
    QPushButton* m_help;
};
