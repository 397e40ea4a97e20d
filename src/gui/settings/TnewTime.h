#pragma once

#include <QDialog>

// The special-periods window (objectName "newTime").
class TnewTime : public QDialog
{
    Q_OBJECT
public:
    explicit TnewTime(QWidget* parent = nullptr);
};
