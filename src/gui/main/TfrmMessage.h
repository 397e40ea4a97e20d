#pragma once

#include <QDialog>

// The warning window of the check boxes (objectName "frmMessage").
class TfrmMessage : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmMessage(QWidget* parent = nullptr);
};
