#pragma once

#include <QDialog>

// The working-hours window (objectName "timeForm").
class TtimeForm : public QDialog
{
    Q_OBJECT
public:
    explicit TtimeForm(QWidget* parent = nullptr);
};
