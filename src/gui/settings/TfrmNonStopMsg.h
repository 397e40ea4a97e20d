#pragma once

#include <QDialog>

// The non-stop warning window (objectName "frmNonStopMsg").
class TfrmNonStopMsg : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmNonStopMsg(QWidget* parent = nullptr);
};
