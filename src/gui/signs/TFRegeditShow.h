#pragma once

#include <QDialog>

// The sign choice window (objectName "FRegeditShow").
class TFRegeditShow : public QDialog
{
    Q_OBJECT
public:
    explicit TFRegeditShow(QWidget* parent = nullptr);
};
