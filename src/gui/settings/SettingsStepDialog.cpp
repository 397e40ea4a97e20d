/*
 * Records whether the window runs as a modal wizard step or from the menu, so confirmStep() emits
 * sendRequested() only from the menu.
 */
#include "SettingsStepDialog.h"

bool SettingsStepDialog::runForSend()
{
    m_fromMenu = false;
    return exec() == QDialog::Accepted;
}

void SettingsStepDialog::showFromMenu()
{
    m_fromMenu = true;
    setModal(false);
    show();
    raise();
    activateWindow();
}

void SettingsStepDialog::confirmStep()
{
    accept();
    if (m_fromMenu)
        Q_EMIT sendRequested();
}
