#pragma once

#include <QDialog>

class DeviceList;
class QLabel;
class QLineEdit;
class QListWidget;
class QGroupBox;
class QPushButton;
class RadioGroup;
class SignChoice;

// The sign choice window (objectName "FRegeditShow"): which of the known
// signs a program goes to, and whether they play in step. The rules live in
// SignChoice; this window shows its list and passes the user's ticks on.
class TFRegeditShow : public QDialog
{
    Q_OBJECT
public:
    TFRegeditShow(SignChoice& choice, QWidget* parent = nullptr);

    // Shows the known signs (or those of a send repeated from the history)
    // modally; true when the user confirmed with OK.
    bool choose(DeviceList& devices, const QStringList& fromHistory = {});

    QListWidget* checkList() const { return m_list; }
    RadioGroup* question() const { return m_rg1; }
    QPushButton* okButton() const { return m_ok; }
    QLineEdit* masterField() const { return m_edt1; }

protected:
    void reject() override;

private:
    void refresh();
    void onOk();

    SignChoice& m_choice;
    DeviceList* m_devices = nullptr;
    bool m_refreshing = false;
    QListWidget* m_list;
    QGroupBox* m_group;
    QLabel* m_question;
    RadioGroup* m_rg1;
    QLineEdit* m_edt1;
    QLabel* m_lbl3;
    QPushButton* m_ok;
};
