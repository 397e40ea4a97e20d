/*
 * Builds a modal warning with two framed panels: one explains the check boxes when the days run
 * non-stop, and the other when they stop doing so. warn() shows only the panel for the new state.
 * All texts and both buttons are painted red. "OK" clears m_enabled, so later warn() calls return
 * without showing anything until setWarningEnabled(true), while "NO" only closes.
 */
#include "TfrmNonStopMsg.h"

#include "widgets/LegendCheckBox.h"
#include "widgets/Panel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Red on every text; translation leaves the colour alone.
void paintRed(QWidget* widget)
{
    widget->setProperty("crossKeepColour", true);
    // All three text roles are set, so the red holds whichever role a label, check box or button
    // draws its text with.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, Qt::red);
    palette.setColor(QPalette::ButtonText, Qt::red);
    palette.setColor(QPalette::Text, Qt::red);
    widget->setPalette(palette);
}

// A legend box showing the state of a program list's check box: never changed here.
QCheckBox* legend(const char* name, const QString& text, bool checked, QWidget* parent)
{
    QCheckBox* box = legendCheckBox(name, text, checked, parent);
    paintRed(box);
    return box;
}

QLabel* redLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Word wrap lets the long texts break inside the 520-pixel minimum width.
    label->setWordWrap(true);
    paintRed(label);
    return label;
}

} // namespace

TfrmNonStopMsg::TfrmNonStopMsg(QWidget* parent)
    : QDialog(parent)
    , m_panel1(new Panel(QStringLiteral("Panel1"), this))
    , m_panel2(new Panel(QStringLiteral("Panel2"), this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_no(new QPushButton(QStringLiteral("NO"), this))
{
    setObjectName(QStringLiteral("frmNonStopMsg"));
    setWindowTitle(QStringLiteral("Warning:"));
    // exec() in warn() blocks the caller until OK, NO or the window is closed.
    setModal(true);
    setMinimumWidth(520);

    auto* upper = new QVBoxLayout(m_panel1);
    // The first panel pairs a checked legend box with the non-stop text, and the second pairs an
    // unchecked one with the text for when non-stop is off.
    upper->addWidget(
        legend("CheckBox1", QStringLiteral("= Entertainment runs during opening hours. "), true, m_panel1));
    upper->addWidget(redLabel("RzLabel1",
                              QStringLiteral("Non-stop: the cross stays on day and night, so the checked animations "
                                             "of the program play at every hour."),
                              m_panel1));
    auto* lower = new QVBoxLayout(m_panel2);
    lower->addWidget(legend("CheckBox2",
                            QStringLiteral("=The animation takes place outside opening hours (standby program). "
                                           "This function does not delete the animation, To delete it click on "
                                           "the -"),
                            false, m_panel2));
    lower->addWidget(redLabel("RzLabel2",
                              QStringLiteral("Non-stop is off: outside the opening hours the cross plays only the "
                                             "unchecked animations, or switches off at the chosen time."),
                              m_panel2));
    for (Panel* panel : {m_panel1, m_panel2})
        panel->setFrameShape(QFrame::StyledPanel);

    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_no->setObjectName(QStringLiteral("btnNO"));
    // Neither button becomes the default when it takes focus.
    m_ok->setAutoDefault(false);
    m_no->setAutoDefault(false);
    paintRed(m_ok);
    paintRed(m_no);
    auto* bottom = new QHBoxLayout;
    // Stretch 1 gives the label the free width and pushes both buttons to the right.
    bottom->addWidget(redLabel("RzLabel3", QStringLiteral("DO NOT SHOW THIS MESSAGE AGAIN"), this), 1);
    bottom->addWidget(m_ok);
    bottom->addWidget(m_no);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panel1);
    layout->addWidget(m_panel2);
    layout->addLayout(bottom);

    // OK answers the question on the label beside it: m_enabled is cleared before the dialog
    // closes.
    connect(m_ok, &QPushButton::clicked, this, [this] {
        m_enabled = false;
        accept();
    });
    // NO closes and leaves the warning on.
    connect(m_no, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmNonStopMsg::warn(bool nonStop)
{
    if (!m_enabled)
        return;
    // Only one panel is visible; adjustSize() shrinks the dialog to it, since the window would
    // otherwise keep its size from an earlier call.
    m_panel1->setVisible(nonStop);
    m_panel2->setVisible(!nonStop);
    adjustSize();
    // The result of exec() is not used: OK and NO differ only in m_enabled.
    exec();
}
