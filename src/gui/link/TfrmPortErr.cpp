/*
 * Tells the user that the transmitter's driver is not installed, with one panel per language whose
 * link word emits faqRequested. The panels sit in a child widget kept out of any layout, and the
 * window is fixed to one panel's size plus margins, so only the top panel is seen. On each showing
 * only the panel of the user's language stays visible, or all of them when the language is Other,
 * which puts English on top.
 */
#include "TfrmPortErr.h"

#include "LinkHelp.h"
#include "ShellSettings.h"
#include "widgets/LanguagePanel.h"
#include "widgets/LinkLabel.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace {

constexpr int kMargin = 8;

// One panel: its widget name, the language it is shown for, its text, and the word of that text
// that becomes the link.
struct PanelText
{
    const char* name;
    LinkHelp::Language language;
    const char* text;
    const char* link;
};

// Each panel speaks its own language whatever the user's.
const PanelText kPanels[] = {
    {"pnlEnglish", LinkHelp::Language::English,
     "The pilot (or driver) of the transmitter has not been installed correctly. \r\nClick here to open the "
     "procedure for installing the driver.\r\n",
     "here"},
    {"pnlFrench", LinkHelp::Language::French,
     "Le pilote (ou driver) de l'émetteur n'a pas été installé correctement. \r\nCliquez ici pour ouvrir la "
     "procédure d'installation du pilote",
     "ici"},
    {"pnlDutch", LinkHelp::Language::Dutch,
     "De piloot (of bestuurder) van de zender is niet correct geïnstalleerd. \r\nKlik hier om de driver installatie "
     "procedure te openen",
     "hier"},
    {"pnlItalian", LinkHelp::Language::Italian,
     "Il pilota o driver dell'emettitore di segnale non è stato installato correttamente. \r\nCliccate qui per "
     "aprire la procedura di installazione del driver",
     "qui"},
};

} // namespace

TfrmPortErr::TfrmPortErr(const Home& home, QWidget* parent)
    : QDialog(parent)
    , m_home(home)
    , m_stack(new QWidget(this))
{
    setObjectName(QStringLiteral("frmPortErr"));
    setWindowTitle(QStringLiteral("Port"));
    // Single border, system menu, above every other window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    // Not in a layout of the window: the window is as high as one panel.
    auto* stack = new QVBoxLayout(m_stack);
    stack->setContentsMargins(0, 0, 0, 0);
    // As far apart as the window's margin, so that no edge of the next panel shows.
    stack->setSpacing(kMargin);
    // m_panels keeps the order of kPanels, which showEvent relies on when it matches kPanels[i] to
    // m_panels[i].
    for (const PanelText& p : kPanels) {
        const QString name = QLatin1String(p.name);
        auto* link = new LinkLabel(name + QStringLiteral("Link"), QString::fromUtf8(p.link));
        // Every link emits the same signal, whatever its language.
        connect(link, &LinkLabel::clicked, this, &TfrmPortErr::faqRequested);
        auto* panel =
            new LanguagePanel(name, QString::fromUtf8(p.text), link, LanguagePanel::LinkPlace::OverWord, m_stack);
        stack->addWidget(panel);
        m_panels << panel;
    }
    fitTopPanel();
}

void TfrmPortErr::showEvent(QShowEvent* event)
{
    const LinkHelp::Language language = LinkHelp::languageOf(ShellSettings::language(m_home));
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels.at(i)->setVisible(language == LinkHelp::Language::Other || kPanels[i].language == language);
    fitTopPanel();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    QDialog::showEvent(event);
}

void TfrmPortErr::fitTopPanel()
{
    // Every panel as high as the highest, so whichever is on top fits the window.
    QSize panel;
    for (LanguagePanel* p : std::as_const(m_panels)) {
        // Limits from the previous call are lifted before the size hints are read.
        p->setMinimumHeight(0);
        p->setMaximumHeight(QWIDGETSIZE_MAX);
        panel = panel.expandedTo(p->sizeHint());
    }
    for (LanguagePanel* p : std::as_const(m_panels))
        p->setFixedHeight(panel.height());
    // Example: with panels of 300×120 and a margin of 8, the window is 316×136. The top panel
    // spans y 8 to 128, and the next starts at 136, exactly at the window's bottom edge.
    m_stack->setGeometry(kMargin, kMargin, panel.width(), m_stack->sizeHint().height());
    setFixedSize(panel.width() + 2 * kMargin, panel.height() + 2 * kMargin);
}
