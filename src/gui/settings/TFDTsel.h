#pragma once

#include "DateWindowEditor.h"

#include <QDate>
#include <QDialog>
#include <functional>

class ProgramStore;
class QCalendarWidget;
class QCheckBox;
class QLineEdit;
class QPushButton;
class RadioGroup;
class TimePickLists;
enum class ProgramKind;

// The date-window editor of an item (objectName "FDTsel"): from which day
// to which day, and between which hours, the item plays. Nothing changes
// until "OK".
class TFDTsel : public QDialog
{
    Q_OBJECT
public:
    // `today` gives the day an item without a window starts from.
    explicit TFDTsel(std::function<QDate()> today = {}, QWidget* parent = nullptr);

    // "Date" of an item's menu: modal; on "OK" the item's date window is
    // written and both of its captions get the date prefix. False when the
    // item does not exist or the window was left without "OK".
    bool editItem(ProgramStore& store, ProgramKind kind, int item);
    // "Cancle": the item loses its date window and the prefix of its captions.
    static void cancelItem(ProgramStore& store, ProgramKind kind, int item);

    const DateWindowEditor& editor() const { return m_editor; }

private:
    void showEditor();
    void onPicked(QLineEdit* field, int value);

    std::function<QDate()> m_today;
    DateWindowEditor m_editor;
    bool m_showing = false;

    TimePickLists* m_lists;
    QCalendarWidget* m_cal1;
    QCalendarWidget* m_cal2;
    QLineEdit* m_edt1;
    QLineEdit* m_edt2;
    QLineEdit* m_time[4];
    RadioGroup* m_rg1;
    QCheckBox* m_nonStop;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};
