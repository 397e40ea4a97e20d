#pragma once

#include <QDialog>

// The animation library window (objectName "frmAnimationFlash").
class TfrmAnimationFlash : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAnimationFlash(QWidget* parent = nullptr);
};
