#include "TFDTsel.h"

TFDTsel::TFDTsel(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FDTsel"));
    setWindowTitle(QStringLiteral("Date et heure"));
}
