#include "Tfrmdel.h"

Tfrmdel::Tfrmdel(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmdel"));
    setWindowTitle(QStringLiteral("Enseignes connues"));
}
