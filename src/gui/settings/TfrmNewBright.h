#pragma once

#include <QDialog>

// The brightness window (objectName "frmNewBright").
class TfrmNewBright : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNewBright(QWidget* parent = nullptr);
};
