#include "Tformerror.h"

Tformerror::Tformerror(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("formerror"));
    setWindowTitle(QStringLiteral("Communication"));
}
