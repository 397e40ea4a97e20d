#pragma once

#include <QDialog>

// The picture viewer (objectName "frmImageViewer").
class TfrmImageViewer : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmImageViewer(QWidget* parent = nullptr);
};
