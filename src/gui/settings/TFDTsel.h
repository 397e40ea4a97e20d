#pragma once

#include <QDialog>

// The date-window editor of an item (objectName "FDTsel").
class TFDTsel : public QDialog
{
    Q_OBJECT
public:
    explicit TFDTsel(QWidget* parent = nullptr);
};
