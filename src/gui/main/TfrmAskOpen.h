#pragma once

#include <QDialog>

// The Guide window: open a normal or a special program (objectName "frmAskOpen").
class TfrmAskOpen : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAskOpen(QWidget* parent = nullptr);
};
