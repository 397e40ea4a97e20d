#pragma once

#include <QDialog>

// The port error window (objectName "frmPortErr").
class TfrmPortErr : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmPortErr(QWidget* parent = nullptr);
};
