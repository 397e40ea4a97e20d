#include "TfrmDataMonitorWnd.h"

TfrmDataMonitorWnd::TfrmDataMonitorWnd(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmDataMonitorWnd"));
    setWindowTitle(QStringLiteral("Data monitor"));
}
