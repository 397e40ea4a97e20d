#pragma once

#include "ProgramStore.h"

#include <QDialog>

// The Guide window (objectName "frmAskOpen"): which program to open.
class TfrmAskOpen : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAskOpen(QWidget* parent = nullptr);

    // Modal. The first button answers the normal program; any other way of
    // closing the window, the special one.
    ProgramKind ask();

private:
    bool m_normal = false;
};
