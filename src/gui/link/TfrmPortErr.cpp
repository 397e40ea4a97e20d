#include "TfrmPortErr.h"

TfrmPortErr::TfrmPortErr(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPortErr"));
    setWindowTitle(QStringLiteral("Port"));
}
