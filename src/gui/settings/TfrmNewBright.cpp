/*
 * Shows four pictured buttons, automatic and three manual levels, that drive a Tbrightform holder.
 * Below them is a stacked page, chosen by the shell's language, holding a calibration text and a
 * link to the diagnostic page. A click highlights the button, computes m_code for the editing
 * program and moves the holder's buttons, but writes nothing. "OK" makes the holder save and
 * reread the file, recomputes m_code from the stored value, and only then calls confirmStep(). Any
 * close of the shown window makes the holder reread the file, which drops an unconfirmed choice
 * from it.
 */
#include "TfrmNewBright.h"

#include "Brightness.h"
#include "BrightnessPicture.h"
#include "DiagnosticPage.h"
#include "Home.h"
#include "IniFile.h"
#include "ProgramStore.h"
#include "ShellSettings.h"
#include "Tbrightform.h"
#include "main/Tardmoor.h"
#include "widgets/LinkLabel.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// One calibration page: its object name, the Language value that selects it, and the lines of its
// text, with empty strings giving blank lines.
struct Page
{
    const char* name;
    const char* language; // the value of "Language" that chooses the page
    QStringList lines;
};

// The offer stays in the language of its page whatever the translation.
const QList<Page>& pages()
{
    // Built on the first call; entry i becomes page i of m_pages and link m_links[i], so the list
    // must not grow past the four links.
    static const QList<Page> list = {
        {"Franch",
         "FRANCAIS",
         {QStringLiteral("Si votre croix est trop lumineuse et qu’elle est gênante pour votre voisinage."),
          QStringLiteral("Nous pouvons effectuer un calibrage de la luminosité."), QString(),
          QStringLiteral("Vous conserverez les 4 options ci-dessus."), QString(),
          QStringLiteral("Cette opération est totalement gratuite et ne prendra que 5 minutes."), QString(),
          QStringLiteral("Pour un calibrage de la luminosité de votre croix, contactez %1.")
              .arg(Tardmoor::companyName())}},
        {"En",
         "ENGLISH",
         {QStringLiteral("If your cross is too bright and annoying for your neighborhood."),
          QStringLiteral("We can calibrate the brightness."), QString(),
          QStringLiteral("You will retain the 4 options above."), QString(),
          QStringLiteral("This operation is totally free and will only take 5 minutes."), QString(),
          QStringLiteral("To have the brightness of your cross calibrated, contact %1.").arg(Tardmoor::companyName())}},
        {"Italien",
         "ITALIANO",
         {QStringLiteral("Se la tua croce è troppo luminosa e fastidiosa per il tuo vicinato."),
          QStringLiteral("Possiamo calibrare la luminosità."), QString(),
          QStringLiteral("Manterrai le 4 opzioni sopra."), QString(),
          QStringLiteral("Questa operazione è completamente gratuita e richiede solo 5 minuti."), QString(),
          QStringLiteral("Per una calibrazione della luminosità della tua croce, contatta %1.")
              .arg(Tardmoor::companyName())}},
        {"Neerlandais",
         "NEDERLANDS",
         {QStringLiteral("Als uw kruis te helder is en hinderlijk voor uw buurt."),
          QStringLiteral("We kunnen de helderheid kalibreren."), QString(),
          QStringLiteral("U behoudt de 4 bovenstaande opties."), QString(),
          QStringLiteral("Deze bewerking is volledig gratis en duurt slechts 5 minuten."), QString(),
          QStringLiteral("Neem voor een kalibratie van de helderheid van uw kruis contact op met %1.")
              .arg(Tardmoor::companyName())}},
    };
    return list;
}

// Named mmo1 to mmo4 after its page; the whole document is selected so the centred alignment is
// merged into every paragraph, blank ones included.
QTextEdit* memo(int number, const QStringList& lines, QWidget* parent)
{
    auto* text = new QTextEdit(parent);
    text->setObjectName(QStringLiteral("mmo%1").arg(number));
    text->setProperty("crossLiteral", true);
    text->setReadOnly(true);
    text->setPlainText(lines.join(QLatin1Char('\n')));
    QTextCursor cursor(text->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.mergeBlockFormat(centred);
    return text;
}

} // namespace

TfrmNewBright::TfrmNewBright(const QString& iniPath, ProgramStore& store, Tbrightform* setting, QWidget* parent)
    : SettingsStepDialog(parent)
    , m_iniPath(iniPath)
    , m_store(store)
    , m_setting(setting)
    , m_pages(new QStackedWidget(this))
    , m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("frmNewBright"));
    setWindowTitle(QStringLiteral("Luminosité"));

    auto* choices = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto* button = new QPushButton(this);
        // The buttons are btn7 to btn10, and the lambda captures i so each one passes its own
        // index, 0 to 3, to choose().
        button->setObjectName(QStringLiteral("btn%1").arg(7 + i));
        button->setIconSize(QSize(BrightnessPicture::kSize, BrightnessPicture::kSize));
        // With kSize 64 each button is 76 by 76, leaving 6 pixels around the icon on each side.
        button->setFixedSize(BrightnessPicture::kSize + 12, BrightnessPicture::kSize + 12);
        button->setAutoDefault(false);
        m_buttons[i] = button;
        connect(button, &QPushButton::clicked, this, [this, i] { choose(i); });
        choices->addWidget(button);
    }
    // With -1, all four pictures are drawn unselected until showEvent() reads the setting.
    highlight(-1);

    m_pages->setObjectName(QStringLiteral("PageControl1"));
    for (int i = 0; i < pages().size(); ++i) {
        auto* page = new QWidget(m_pages);
        page->setObjectName(QLatin1String(pages().at(i).name));
        // The text stays empty here; showLinks() fills it once the URL is known.
        auto* link = new LinkLabel(QStringLiteral("lbl%1").arg(i + 1), QString(), page);
        link->setProperty("crossLiteral", true); // an address, in every language
        // The ignored width policy and a 1-pixel minimum let the label shrink with the window, and
        // elide() then cuts the address to fit.
        link->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        link->setMinimumWidth(1);
        // The dialog watches each link's resizes so it can elide the address again.
        link->installEventFilter(this);
        // m_url is read at click time, so the link opens the URL set by the last showEvent().
        connect(link, &LinkLabel::clicked, this, [this] { QDesktopServices::openUrl(m_url); });
        m_links[i] = link;
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(memo(i + 1, pages().at(i).lines, page));
        layout->addWidget(link);
        m_pages->addWidget(page);
    }
    m_pages->setCurrentIndex(3); // the Dutch page until a language chooses another
    m_pages->setMinimumSize(460, 220);

    m_ok->setObjectName(QStringLiteral("Button1"));
    m_ok->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TfrmNewBright::confirm);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(m_pages);
    layout->addWidget(m_ok, 0, Qt::AlignHCenter);
}

void TfrmNewBright::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows made by code refresh the window; each one rereads the language, the setting and
    // the URL.
    if (event->spontaneous())
        return;
    const IniFile ini(m_iniPath);
    // Home is built from the directory that holds the ini file.
    const QString language = ShellSettings::language(Home(QFileInfo(m_iniPath).absolutePath()));
    // If no page matches the language, the page shown before stays.
    for (int i = 0; i < pages().size(); ++i) {
        if (language == QLatin1String(pages().at(i).language))
            m_pages->setCurrentIndex(i);
    }
    // The holder rereads the file first, so the highlight shows the stored setting and not a
    // choice left from an unconfirmed visit.
    m_setting->FormShow();
    highlight(m_setting->current().index());
    m_url = DiagnosticPage::url(ini);
    showLinks();
}

void TfrmNewBright::highlight(int index)
{
    // An out-of-range index such as 4 or -2 becomes -1, and then nothing is highlighted.
    m_highlighted = index >= 0 && index < 4 ? index : -1;
    for (int i = 0; i < 4; ++i) {
        const bool selected = i == m_highlighted;
        m_buttons[i]->setIcon(QIcon(BrightnessPicture::draw(i, selected)));
        m_buttons[i]->setProperty("selected", selected);
    }
}

void TfrmNewBright::choose(int index)
{
    highlight(index);
    // The code follows the clicked index at once, before anything is saved; setIndex() only moves
    // the holder's buttons.
    m_code = Brightness::code(m_store.editing, index);
    m_setting->setIndex(index);
}

void TfrmNewBright::confirm()
{
    // FormShow() rereads the file after the write, so m_code comes from what the file holds,
    // whatever save() returned.
    m_setting->save();
    m_setting->FormShow();
    m_code = Brightness::code(m_store.editing, m_setting->current().index());
    // confirmStep() accepts, which runs done() and rereads the holder once more, and it emits
    // sendRequested() when the window was shown from the menu.
    confirmStep();
}

const Brightness& TfrmNewBright::kept() const
{
    return m_setting->current();
}

void TfrmNewBright::done(int result)
{
    // Taken before the base done() hides the window, so only closing a shown window rereads the
    // holder.
    const bool closing = isVisible();
    SettingsStepDialog::done(result);
    // A choice not confirmed leaves the keys as they were: the holder shows them again.
    if (closing)
        m_setting->FormShow();
}

void TfrmNewBright::showLinks()
{
    for (LinkLabel* link : m_links) {
        link->setToolTip(m_url.toString());
        link->setVisible(m_url.isValid());
        elide(link);
    }
}

void TfrmNewBright::elide(LinkLabel* label) const
{
    // An address wider than the label ends in an ellipsis; the full address stays in the tooltip.
    const QString address = m_url.toString();
    // qMax keeps the width at least 1 before the label has been laid out.
    label->setText(label->fontMetrics().elidedText(address, Qt::ElideRight, qMax(1, label->width())));
}

bool TfrmNewBright::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the four links are handled, and every event still goes on to the base
    // filter, so nothing is consumed.
    if (event->type() == QEvent::Resize) {
        for (LinkLabel* link : m_links) {
            if (link == watched)
                elide(link);
        }
    }
    return QDialog::eventFilter(watched, event);
}
