#include "Tardmoor.h"

Tardmoor::Tardmoor(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("ardmoor"));
    setWindowTitle(QStringLiteral("Contact"));
}
