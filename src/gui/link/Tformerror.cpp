/*
 * Shows the state of an exchange with the signs in one modeless window kept above the others. It
 * has a coloured status line, a progress bar, a step line and failure list for sends, and a
 * troubleshooting panel in four languages with a support address. Callers open a phase with
 * beginCommand or beginTransfer, feed it progress, steps and outcomes, then end it with endCommand
 * or finishTransfer. The public StatusClosable flag decides whether a close request goes through:
 * OK is enabled from it on every showing, and reject and forceClose clear it again.
 */
#include "Tformerror.h"

#include "LinkHelp.h"
#include "ShellSettings.h"
#include "Translation.h"
#include "widgets/LanguagePanel.h"
#include "widgets/LinkLabel.h"
#include "widgets/Panel.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Green for running or successful exchanges, red for failures, cancels and port causes.
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);

// The troubleshooting texts, each in its own language whatever the user's.
const char* const kFrench =
    "Vérifier que la croix est sous tension (allumée) \r\nDéplacer l'antenne en direction de la "
    "croix et réessayer\r\n\r\nSi le problème persiste, l'émetteur peut être défectueux, nous "
    "écrire: \r\n";
const char* const kEnglish =
    "Check that the cross is energized (on)\nMove the antenna in the direction of the cross and "
    "try again\n\nIf the problem persists, the transmitter may be defective, we write: ";
const char* const kDutch =
    "Controleer of het kruis wordt geactiveerd (aan)\nZet de antenne in de richting van het kruis "
    "en probeer het opnieuw\n\nAls het probleem zich blijft voordoen, de zender mogelijk defect "
    "is, schrijven we: \r\n";
const char* const kItalian =
    "Verificare che la croce sia collegata( accesa) \nSpostare l'antenna in direzione della "
    "croce e riprovare-\nSe il problema persiste l'emettitore di segnale può essere difettoso, "
    "scrivere : \r\n";

} // namespace

Tformerror::Tformerror(const Home& home, const SharedTexts& texts, QWidget* parent)
    : QDialog(parent)
    , m_home(home)
    , m_texts(texts)
    , m_label1(new QLabel(QStringLiteral("通信中……"), this))
    , m_progress(new QProgressBar(this))
    , m_step(new QLabel(this))
    , m_failures(new QListWidget(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
    , m_cancel(new QPushButton(QStringLiteral("Cancel"), this))
    , m_panel1(new Panel(QStringLiteral("Panel1"), this))
{
    setObjectName(QStringLiteral("formerror"));
    setWindowTitle(QStringLiteral("Communication"));
    // Modeless and above the other windows, fixed in size, minimisable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setModal(false);

    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setAlignment(Qt::AlignCenter);
    m_label1->setMinimumWidth(440);
    m_label1->setMaximumWidth(440);
    m_label1->setWordWrap(true); // a cause may take a few lines
    QFont big = m_label1->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    m_label1->setFont(big);
    // The colour tells the outcome: translation leaves it alone.
    m_label1->setProperty("crossKeepColour", true);
    setStatus(m_label1->text(), kGreen);

    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_step->setObjectName(QStringLiteral("lblStep"));
    m_step->setProperty("crossLiteral", true); // serials and step names
    m_step->setAlignment(Qt::AlignCenter);
    // A new step every record: a label of fixed size never makes the window lay itself out again.
    m_step->setFixedSize(m_label1->minimumWidth(), m_step->fontMetrics().height() + 4);
    m_step->hide();
    m_failures->setObjectName(QStringLiteral("lstFailures"));
    m_failures->setProperty("crossLiteral", true); // serials and step names
    m_failures->setSelectionMode(QAbstractItemView::NoSelection);
    m_failures->setFixedHeight(96);
    // Each line whole, without scrolling sideways.
    m_failures->setWordWrap(true);
    m_failures->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_failures->hide();
    m_ok->setObjectName(QStringLiteral("Button1"));
    connect(m_ok, &QPushButton::clicked, this, &QWidget::close);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        // Once: the send stops within a second and then says so.
        m_cancel->setEnabled(false);
        Q_EMIT cancelRequested();
    });

    m_panel1->setAutoFillBackground(true);
    QPalette white = m_panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_panel1->setPalette(white);
    auto* stack = new QVBoxLayout(m_panel1);
    // The address comes from the settings file under the home; applyShowingRules reads it again on
    // each showing, so this is only the starting text.
    const QString mail = LinkHelp::supportMail(m_home.iniPath());
    const struct
    {
        const char* name;
        const char* text;
    } languages[] = {{"pnl1", kFrench}, {"pnl2", kEnglish}, {"pnl3", kDutch}, {"pnl4", kItalian}};
    for (const auto& language : languages) {
        const QString name = QLatin1String(language.name);
        auto* link = new LinkLabel(name + QStringLiteral("Mail"), mail);
        link->setProperty("crossLiteral", true); // an address, in no language
        // The link's text is read at click time, so the address refreshed on the latest showing is
        // the one mailed.
        connect(link, &LinkLabel::clicked, this, [link] { QDesktopServices::openUrl(LinkHelp::mailTo(link->text())); });
        auto* panel =
            new LanguagePanel(name, QString::fromUtf8(language.text), link, LanguagePanel::LinkPlace::Beside, m_panel1);
        stack->addWidget(panel);
        // m_panels keeps the order of this array, which the order table in applyShowingRules
        // matches index by index.
        m_panels << panel;
    }
    // Hidden until an outcome calls for it; here only a failed showOutcome shows it.
    m_panel1->hide();

    auto* layout = new QVBoxLayout(this);
    // With a fixed size the window follows its visible widgets, growing when the panel or failure
    // list appears and shrinking when they hide.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_label1);
    layout->addWidget(m_progress);
    layout->addWidget(m_step);
    layout->addWidget(m_failures);
    layout->addWidget(m_panel1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
}

void Tformerror::setStatus(const QString& text, const QColor& colour)
{
    m_label1->setText(text);
    // The colour goes into the WindowText role of the label's palette, the role a QLabel's text is
    // drawn with.
    QPalette palette = m_label1->palette();
    palette.setColor(QPalette::WindowText, colour);
    m_label1->setPalette(palette);
}

// Resets the window for a new showing: OK follows StatusClosable, the panel and failure list are
// hidden and emptied, and each panel's mail link takes the current address, hidden when there is
// none.
void Tformerror::applyShowingRules()
{
    m_ok->setEnabled(StatusClosable);
    m_panel1->hide();
    m_failures->clear();
    m_failures->hide();
    const QString mail = LinkHelp::supportMail(m_home.iniPath());
    for (LanguagePanel* panel : std::as_const(m_panels)) {
        panel->link()->setText(mail);
        panel->link()->setVisible(!mail.isEmpty());
    }

    const LinkHelp::Language language = LinkHelp::languageOf(ShellSettings::language(m_home));
    if (language == LinkHelp::Language::Other)
        return; // the panels stay as they are
    // Same order as the panels were built in the constructor, so index i names the language of
    // m_panels[i] and only the matching panel stays visible.
    const LinkHelp::Language order[] = {LinkHelp::Language::French, LinkHelp::Language::English,
                                        LinkHelp::Language::Dutch, LinkHelp::Language::Italian};
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels.at(i)->setVisible(order[i] == language);
}

void Tformerror::showEvent(QShowEvent* event)
{
    applyShowingRules();
    QDialog::showEvent(event);
}

void Tformerror::showUp()
{
    // Already up, as when one command follows another: start afresh all the same.
    if (isVisible())
        applyShowingRules();
    else
        show();
    raise();
    // The progress restarts at zero whether the window was hidden or already up.
    m_progress->setValue(0);
}

void Tformerror::beginCommand()
{
    // showUp applies the showing rules with the old StatusClosable. OK is then disabled explicitly
    // and the flag is set after it, so the close box works at once while OK waits for endCommand.
    showUp();
    setStatus(m_texts.text(QStringLiteral("Sending")), kGreen);
    m_ok->setEnabled(false);
    StatusClosable = true;
}

void Tformerror::endCommand()
{
    m_ok->setEnabled(true);
}

void Tformerror::beginTransfer()
{
    // Unlike beginCommand, this leaves StatusClosable as it was; finishTransfer is what sets it.
    showUp();
    setStatus(QStringLiteral("patientez svp..."), kGreen);
    m_ok->setEnabled(false);
    m_step->clear();
    m_step->show();
    // Enabled again here because a click during the previous send disabled it.
    m_cancel->setEnabled(true);
    m_cancel->show();
}

void Tformerror::finishTransfer()
{
    StatusClosable = true;
    m_ok->setEnabled(true);
    m_step->hide();
    m_cancel->hide();
}

void Tformerror::showStep(const QString& text)
{
    m_step->setText(text);
}

void Tformerror::setProgress(int percent)
{
    m_progress->setValue(percent);
}

void Tformerror::showOutcome(bool succeeded)
{
    if (succeeded) {
        setStatus(m_texts.text(QStringLiteral("SendingOk")), kGreen);
    } else {
        setStatus(m_texts.text(QStringLiteral("AnswerError")), kRed);
        m_panel1->show();
    }
}

void Tformerror::showPortCause(const QString& cause)
{
    showUp();
    // The red cause replaces the antenna advice, so the panel is hidden even if an earlier failure
    // showed it.
    setStatus(cause, kRed);
    m_panel1->hide();
}

void Tformerror::showSendOutcome(const QStringList& signs, bool succeeded, bool cancelled, const QString& cause,
                                 bool antennaMayHelp)
{
    m_failures->clear();
    // One line per sign as the caller formatted it; the list appears only when there is at least
    // one.
    m_failures->addItems(signs);
    m_failures->setVisible(!signs.isEmpty());
    // A cancel wins over the outcome flags: the red cancel text with no panel, whatever succeeded
    // says.
    if (cancelled) {
        setStatus(m_texts.text(QStringLiteral("SendCancelled")), kRed);
        m_panel1->hide();
        return;
    }
    showOutcome(succeeded);
    // Example: succeeded false, cause "port busy", antennaMayHelp false. showOutcome shows the red
    // AnswerError and the panel, the cause then replaces the text, and the panel hides again,
    // leaving only the red cause.
    if (!succeeded && !cause.isEmpty())
        setStatus(cause, kRed);
    if (succeeded || !antennaMayHelp)
        m_panel1->hide();
}

void Tformerror::forceClose()
{
    // Cleared before hiding so the next showing starts with OK disabled; hide does not go through
    // reject.
    StatusClosable = false;
    hide();
}

void Tformerror::reject()
{
    // While an exchange runs the window stays, whatever the user asks.
    if (!StatusClosable)
        return;
    // Cleared because it lets only one close through, so the next exchange must set it again
    // before the window can be closed.
    StatusClosable = false;
    QDialog::reject();
}
