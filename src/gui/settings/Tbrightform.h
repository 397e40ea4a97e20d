#pragma once

#include <QDialog>

// The holder of the brightness setting (objectName "brightform").
class Tbrightform : public QDialog
{
    Q_OBJECT
public:
    explicit Tbrightform(QWidget* parent = nullptr);
};
