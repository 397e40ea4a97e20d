#pragma once

#include <QDialog>

// The item type chooser (objectName "filetypeForm").
class TfiletypeForm : public QDialog
{
    Q_OBJECT
public:
    explicit TfiletypeForm(QWidget* parent = nullptr);
};
