#include "TfrmHistory.h"

#include "CopyDataCommand.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmHistory::TfrmHistory(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHistory"));
    setWindowTitle(QStringLiteral("History"));
    auto makeButton = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    m_button1 = makeButton("Button1", QStringLiteral("当前节目"));
    m_button2 = makeButton("Button2", QStringLiteral("当前普通节目"));
    m_button3 = makeButton("Button3", QStringLiteral("当前特殊节目"));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_button1);
    buttons->addWidget(m_button2);
    buttons->addWidget(m_button3);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(640, 420);
}

void TfrmHistory::showIfHidden()
{
    if (isHidden())
        show();
}

void TfrmHistory::showAndRaise()
{
    showIfHidden();
    setWindowState(windowState() & ~Qt::WindowMinimized);
    raise();
    activateWindow();
}

void TfrmHistory::runCommand(const CopyDataCommand& command)
{
    switch (command.kind) {
    case CopyDataCommand::ProgramShow:
        showIfHidden();
        m_button1->click();
        break;
    case CopyDataCommand::CurrenShow:
        showIfHidden();
        if (command.number == 0)
            m_button2->click();
        else if (command.number == 1)
            m_button3->click();
        break;
    case CopyDataCommand::HistoryShow:
        showAndRaise();
        break;
    case CopyDataCommand::None:
        break;
    }
}
