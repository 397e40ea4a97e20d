#include "TnewTime.h"

TnewTime::TnewTime(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("newTime"));
    setWindowTitle(QStringLiteral("Périodes spéciales"));
}
