#pragma once

#include <QDialog>

// The holder of the port discovery (objectName "Form1").
class TForm1 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
};
