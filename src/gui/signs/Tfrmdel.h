#pragma once

#include <QDialog>

// The window that removes known signs (objectName "frmdel").
class Tfrmdel : public QDialog
{
    Q_OBJECT
public:
    explicit Tfrmdel(QWidget* parent = nullptr);
};
