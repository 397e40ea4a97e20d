#pragma once

#include <QDialog>

// The warning window of the normal program's check boxes (objectName
// "frmMessage"): what checked and unchecked mean, and whether to show it again.
class TfrmMessage : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMessage(QWidget* parent = nullptr);

    // Modal; true when the user answered "OK" (do not show it again).
    bool askNotAgain();
};
