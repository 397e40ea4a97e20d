#include "TfrmAnimationFlash.h"

TfrmAnimationFlash::TfrmAnimationFlash(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAnimationFlash"));
    setWindowTitle(QStringLiteral("Animations"));
}
