#include "TfrmImageViewer.h"

TfrmImageViewer::TfrmImageViewer(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImageViewer"));
    setWindowTitle(QStringLiteral("Image"));
}
