#pragma once

#include <QDialog>

// The status window of exchanges with the signs (objectName "formerror").
class Tformerror : public QDialog
{
    Q_OBJECT
public:
    explicit Tformerror(QWidget* parent = nullptr);
};
