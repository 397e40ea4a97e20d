#pragma once

#include <QDialog>

// The contact window (objectName "ardmoor").
class Tardmoor : public QDialog
{
    Q_OBJECT
public:
    explicit Tardmoor(QWidget* parent = nullptr);
};
