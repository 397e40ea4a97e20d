#pragma once

#include <QDialog>

// A settings window that is a step of the send wizard, or shown alone from
// the main menu. In both it answers whether it was confirmed; shown from
// the menu, a confirmation also asks for the send of its settings alone.
// The window never starts a send itself and never knows what is sent.
class SettingsStepDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

    // The wizard's step: modal; true when the window was confirmed.
    bool runForSend();
    // The menu entry: modeless; confirming emits sendRequested().
    void showFromMenu();

Q_SIGNALS:
    // Confirmed after showFromMenu(): these settings are to be sent alone.
    void sendRequested();

protected:
    // The window's "OK" once its values are saved: closes, confirmed.
    void confirmStep();

private:
    bool m_fromMenu = false;
};
