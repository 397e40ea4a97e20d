/*
 * Asks in a modal window whether to open the normal program or the special one. Each of the two
 * buttons stores its kind in m_answer and then accepts. ask() clears that answer before exec(), so
 * any way out that does not pass through a button leaves it empty.
 */
#include "TfrmAskOpen.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAskOpen::TfrmAskOpen(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAskOpen"));
    setWindowTitle(QStringLiteral("Guide"));
    auto* question = new QLabel(QStringLiteral("是要打开一个普通节目还是一个特殊节目？"), this);
    question->setObjectName(QStringLiteral("Label1"));
    question->setWordWrap(true);
    auto* normal = new QPushButton(QStringLiteral("CREER UN NOUVEAU PROGRAMME"), this);
    normal->setObjectName(QStringLiteral("Button1"));
    auto* special = new QPushButton(QStringLiteral("CREER UN PROGRAMME DE GARDE"), this);
    special->setObjectName(QStringLiteral("Button2"));
    connect(normal, &QPushButton::clicked, this, [this] {
        m_answer = ProgramKind::Normal;
        accept();
    });
    connect(special, &QPushButton::clicked, this, [this] {
        m_answer = ProgramKind::Special;
        accept();
    });
    // Enter takes the normal program; Escape, as any other way out, nothing.
    normal->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(question);
    layout->addWidget(normal);
    layout->addWidget(special);
}

std::optional<ProgramKind> TfrmAskOpen::ask()
{
    // Cleared first, so an answer from an earlier call never stands in for a window that was just
    // closed without a button.
    m_answer.reset();
    exec();
    return m_answer;
}
