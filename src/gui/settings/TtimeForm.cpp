#include "TtimeForm.h"

TtimeForm::TtimeForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("timeForm"));
    setWindowTitle(QStringLiteral("Heures d'ouverture"));
}
