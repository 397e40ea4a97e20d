#pragma once

#include <QDialog>

// The port settings window (objectName "setform").
class Tsetform : public QDialog
{
    Q_OBJECT
public:
    explicit Tsetform(QWidget* parent = nullptr);
};
