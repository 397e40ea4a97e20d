#pragma once

#include "ProgramStore.h"

#include <QDialog>
#include <optional>

// The Guide window (objectName "frmAskOpen"): which program to open.
class TfrmAskOpen : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmAskOpen(QWidget* parent = nullptr);

    // Modal. The first button answers the normal program, the second the
    // special one; a window closed any other way answers nothing.
    std::optional<ProgramKind> ask();

private:
    std::optional<ProgramKind> m_answer;
};
