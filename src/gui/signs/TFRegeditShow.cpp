#include "TFRegeditShow.h"

TFRegeditShow::TFRegeditShow(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FRegeditShow"));
    setWindowTitle(QStringLiteral("Enseignes"));
}
