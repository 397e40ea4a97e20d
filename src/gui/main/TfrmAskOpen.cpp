#include "TfrmAskOpen.h"

TfrmAskOpen::TfrmAskOpen(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAskOpen"));
    setWindowTitle(QStringLiteral("Guide"));
}
