#pragma once

#include <QDialog>

// The upgrade window (objectName "frmUpgrade"). After an upgrade the editor
// ends and starts the upgrade program with Param.
class TfrmUpgrade : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmUpgrade(QWidget* parent = nullptr);

    bool UpGradeRestar = false;
    QString Param;
};
