#include "TfrmUpgrade.h"

TfrmUpgrade::TfrmUpgrade(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmUpgrade"));
    setWindowTitle(QStringLiteral("UpGrade"));
}
