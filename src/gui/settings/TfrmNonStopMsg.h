#pragma once

#include <QDialog>

class Panel;
class QPushButton;

// The non-stop warning (objectName "frmNonStopMsg"): what the program
// lists' check boxes mean once the days run non-stop or stop doing so.
// "OK" turns it off until the editor is started again.
class TfrmNonStopMsg : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNonStopMsg(QWidget* parent = nullptr);

    bool warningEnabled() const { return m_enabled; }
    void setWarningEnabled(bool enabled) { m_enabled = enabled; }

    // Shows the panel of the new state modally, when the warning is on.
    void warn(bool nonStop);

private:
    bool m_enabled = true;
    Panel* m_panel1;
    Panel* m_panel2;
    QPushButton* m_ok;
    QPushButton* m_no;
};
