#include "TfiletypeForm.h"

TfiletypeForm::TfiletypeForm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("filetypeForm"));
    setWindowTitle(QStringLiteral("Type d'information"));
}
