#include "Tardmoor.h"

#include "CommandSequence.h"
#include "widgets/Panel.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// A made-up distributor; the telephone number lies in the French range kept for fiction.
struct ContactLine
{
    const char* name;
    const char* caption;
    const char* value;
};

const ContactLine kContact[] = {
    {"lblCompany", "", "Lumicroix Distribution"},
    {"lblAddress", "", "12 rue des Tilleuls, 69000 Lyon"},
    {"lblPhone", "Tél.", "+33 1 99 00 12 34"},
    {"lblMail", "E-mail", "contact@lumicroix.example"},
};

} // namespace

QString Tardmoor::companyName()
{
    return QString::fromUtf8(kContact[0].value);
}

Tardmoor::Tardmoor(SignLink& link, QWidget* parent)
    : QDialog(parent)
    , m_link(link)
    , m_pnl5(new Panel(QStringLiteral("pnl5"), this))
{
    setObjectName(QStringLiteral("ardmoor"));
    setWindowTitle(QStringLiteral("Contact"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* grid = new QGridLayout;
    int row = 0;
    for (const ContactLine& line : kContact) {
        auto* value = new QLabel(QString::fromUtf8(line.value), this);
        value->setObjectName(QLatin1String(line.name));
        // Names, numbers and addresses read the same in every language.
        value->setProperty("crossLiteral", true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        if (row == 0) {
            QFont bold = value->font();
            bold.setBold(true);
            bold.setPointSize(bold.pointSize() + 2);
            value->setFont(bold);
        }
        if (*line.caption) {
            // Said in the user's language, as the window's other texts.
            auto* caption = new QLabel(QString::fromUtf8(line.caption), this);
            caption->setObjectName(QLatin1String(line.name) + QStringLiteral("Caption"));
            grid->addWidget(caption, row, 0);
        }
        grid->addWidget(value, row, 1);
        ++row;
    }

    // Small and without a border: a service entry for technicians, not for everyone.
    m_pnl5->setFrameShape(QFrame::NoFrame);
    m_pnl5->setFixedSize(12, 12);
    m_pnl5->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_pnl5, 0, Qt::AlignRight | Qt::AlignBottom);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool Tardmoor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pnl5 && event->type() == QEvent::MouseButtonDblClick && m_pnl5->isEnabled()) {
        pnl5DblClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tardmoor::pnl5DblClick()
{
    // Disabled meanwhile: the writes take a while and a second run must not start.
    m_pnl5->setEnabled(false);
    CommandSequence::writeRadioService(m_link);
    m_pnl5->setEnabled(true);
}
