#pragma once

#include <QDialog>

// The data monitor of the upgrade (objectName "frmDataMonitorWnd").
class TfrmDataMonitorWnd : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmDataMonitorWnd(QWidget* parent = nullptr);
};
