// The windows of the sign link driven through their widgets: the status
// window and its close rule, the port error window, the port settings with
// what they store, show and send, the picture viewer and the contact window.
// The frames sent are checked on the virtual sign's log.

#include "Home.h"
#include "IniFile.h"
#include "PortDiscovery.h"
#include "SignLink.h"
#include "link/Tformerror.h"
#include "link/TfrmImageViewer.h"
#include "link/TfrmPortErr.h"
#include "link/Tsetform.h"
#include "main/Tardmoor.h"
#include "main/Ttpform.h"
#include "shell/ApplicationShell.h"
#include "support/ShellFixture.h"
#include "support/VirtualSignProcess.h"
#include "widgets/LanguagePanel.h"
#include "widgets/LinkLabel.h"
#include "widgets/MessageBox.h"
#include "widgets/Panel.h"
#include "widgets/RadioGroup.h"

#include "support/TestFiles.h"

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

// The ini section that the Fixture's set and get read and write.
const QString kSystem = QStringLiteral("system");
const QString kSerial = QStringLiteral("XA010-0006");
// The colours the status label takes after a good exchange (green) and a bad one (red).
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xFF, 0x00, 0x00);

// The fixed texts, as they must read.
const QStringList kStatusTexts = {
    QStringLiteral("Vérifier que la croix est sous tension (allumée) \r\nDéplacer l'antenne en direction de la croix "
                   "et réessayer\r\n\r\nSi le problème persiste, l'émetteur peut être défectueux, nous écrire: \r\n"),
    QStringLiteral("Check that the cross is energized (on)\nMove the antenna in the direction of the cross and try "
                   "again\n\nIf the problem persists, the transmitter may be defective, we write: "),
    QStringLiteral("Controleer of het kruis wordt geactiveerd (aan)\nZet de antenne in de richting van het kruis en "
                   "probeer het opnieuw\n\nAls het probleem zich blijft voordoen, de zender mogelijk defect is, "
                   "schrijven we: \r\n"),
    QStringLiteral("Verificare che la croce sia collegata( accesa) \nSpostare l'antenna in direzione della croce e "
                   "riprovare-\nSe il problema persiste l'emettitore di segnale può essere difettoso, scrivere : \r\n"),
};
// The panel order differs from the status window's: English, French, Dutch, Italian. The texts mix
// "\r\n" and "\n" and keep trailing blanks, so an exact compare only holds where no file rewrote
// them.
const QStringList kPortErrorTexts = {
    QStringLiteral("The pilot (or driver) of the transmitter has not been installed correctly. \r\nClick here to "
                   "open the procedure for installing the driver.\r\n"),
    QStringLiteral("Le pilote (ou driver) de l'émetteur n'a pas été installé correctement. \r\nCliquez ici pour "
                   "ouvrir la procédure d'installation du pilote"),
    QStringLiteral("De piloot (of bestuurder) van de zender is niet correct geïnstalleerd. \r\nKlik hier om de driver "
                   "installatie procedure te openen"),
    QStringLiteral("Il pilota o driver dell'emettitore di segnale non è stato installato correttamente. \r\nCliccate "
                   "qui per aprire la procedura di installazione del driver"),
};

// Splits on "\r\n" or "\n" and trims each line, keeping the empty ones. A text and its rewritten
// copy then match whatever their line endings and trailing blanks.
QStringList trimmedLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\n"))))
        lines << line.trimmed();
    return lines;
}

// isVisibleTo checks against the window, not the screen, and the list keeps the order of
// languagePanels.
QList<bool> shown(const QList<LanguagePanel*>& panels, const QWidget* window)
{
    QList<bool> list;
    for (const LanguagePanel* panel : panels)
        list << panel->isVisibleTo(window);
    return list;
}

// A fresh home with the shipped data, the known signs and a shell over it.
struct Fixture : ShellFixture
{
    // The language and the sign files must exist before start(). Each serial gets
    // Regedit/<serial>.ini holding one [sign] section, which makes it a known sign.
    explicit Fixture(const QString& language = QStringLiteral("FRANCAIS"), const QStringList& signs = {})
    {
        setLanguage(language);
        for (const QString& serial : signs)
            writeFile(home.file(QStringLiteral("Regedit/") + serial + QStringLiteral(".ini")), "[sign]\n");
    }

    void set(const QString& key, const QString& value) { IniFile(home.iniPath()).writeString(kSystem, key, value); }
    QString get(const QString& key) const { return IniFile(home.iniPath()).readString(kSystem, key, "<none>"); }

    // Returns null when the control is missing, after a warning that names it, so the failure that
    // follows points at the name.
    template <typename T> T* find(QWidget* window, const char* control) const
    {
        T* found = window->findChild<T*>(QLatin1String(control));
        if (!found)
            qWarning() << "no control" << control << "in" << window->objectName();
        return found;
    }

    // The port settings window, shown.
    Tsetform* setform()
    {
        // Needs the shell from start(); the window is shown so its showing logic runs.
        Tsetform* window = shell->portSettingsWindow();
        window->show();
        return window;
    }
    // Searches the port settings window whether or not it is shown.
    template <typename T> T* setformControl(const char* control) const
    {
        return find<T>(shell->portSettingsWindow(), control);
    }
    // A missing button fails the test and returns from this helper only.
    void click(const char* control) const
    {
        QPushButton* button = setformControl<QPushButton>(control);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Clicks the item's own button, so the group's reactions to a user click run, unlike setting
    // the index.
    void clickItem(const char* group, int item) const
    {
        RadioGroup* radio = setformControl<RadioGroup>(group);
        QVERIFY(radio);
        QTest::mouseClick(radio->button(item), Qt::LeftButton);
    }
};

// Answers the picture viewer as soon as it comes up: "Valider", or Escape.
class ViewerAnswer
{
public:
    // With interval 0 the timer fires each time the event loop turns. Callers read answered()
    // right after the triggering call returns, so the viewer is answered from a loop that runs
    // while it is up. The object must exist before that call.
    ViewerAnswer(TfrmImageViewer* viewer, bool validate)
    {
        m_timer.setInterval(0);
        // The viewer is the connection's context, so the lambda cannot outlive it. Ticks before
        // the viewer shows are ignored. The picture is taken before the answer, while the viewer
        // still holds it.
        QObject::connect(&m_timer, &QTimer::timeout, viewer, [this, viewer, validate] {
            if (!viewer->isVisible())
                return;
            // Stopped at the first answer, so one ViewerAnswer answers one showing only.
            m_timer.stop();
            ++m_answered;
            m_picture = viewer->picture()->pixmap();
            if (validate)
                QTest::mouseClick(viewer->validateButton(), Qt::LeftButton);
            else
                QTest::keyClick(viewer, Qt::Key_Escape);
        });
        m_timer.start();
    }
    int answered() const { return m_answered; }
    QPixmap picture() const { return m_picture; }

private:
    QTimer m_timer;
    int m_answered = 0;
    QPixmap m_picture;
};

// Opens the rotation choice with the access code; the viewer is validated.
void revealRotation(Fixture& f)
{
    // The style button shows the code field. The answer object is made before typing because the
    // viewer comes up as soon as the code is complete.
    f.click("rzbtbtn1");
    ViewerAnswer answer(f.shell->imageViewer(), true);
    QTest::keyClicks(f.setformControl<QLineEdit>("edtCode"), QStringLiteral("KESTRALM"));
    QCOMPARE(answer.answered(), 1);
}

// What the virtual sign received: "command:payload" in upper-case hex.
QStringList received(const VirtualSignProcess& sign)
{
    // Only "command" records count; raw writes are left to receivedRaw.
    QStringList list;
    for (const QJsonObject& record : sign.records()) {
        if (record.value(QStringLiteral("type")).toString() == QLatin1String("command"))
            list << record.value(QStringLiteral("command")).toString() + QLatin1Char(':') +
                        record.value(QStringLiteral("payload")).toString();
    }
    return list;
}

// Concatenates every raw record's bytes in log order.
QByteArray receivedRaw(const VirtualSignProcess& sign)
{
    QByteArray bytes;
    for (const QJsonObject& record : sign.records()) {
        if (record.value(QStringLiteral("type")).toString() == QLatin1String("raw"))
            bytes += QByteArray::fromHex(record.value(QStringLiteral("bytes")).toString().toLatin1());
    }
    return bytes;
}

} // namespace

// Catches what the windows open with the desktop (mail links, FAQ documents).
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // URLs in the order the handlers got them; init empties the list before each test.
    QList<QUrl> opened;
public Q_SLOTS:
    // Must be a slot named "open", the name setUrlHandler is given.
    void open(const QUrl& url) { opened << url; }
};

// The slots share only m_urls and the MessageBox settings, which init resets. Every home, ini and
// shell is the test's own Fixture.
class TestLinkWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    // The status window
    void statusWindowClosesOnlyWhenClosable_data();
    void statusWindowClosesOnlyWhenClosable();
    void transferHoldsTheWindowUntilFinished();
    void statusPanelFollowsLanguage_data();
    void statusPanelFollowsLanguage();
    void supportMailLink_data();
    void supportMailLink();

    // The fixed texts of both windows
    void fixedTextsAreExact();
    void panelsKeepTheirLanguageInEveryFile_data();
    void panelsKeepTheirLanguageInEveryFile();

    // The port error window
    void portErrorPanelFollowsLanguage_data();
    void portErrorPanelFollowsLanguage();
    void hereLinkOpensTheFaq_data();
    void hereLinkOpensTheFaq();
    void faqEntryOpensTheLanguagesDocument_data();
    void faqEntryOpensTheLanguagesDocument();
    void portFailureClosesStatusAndShowsPortError_data();
    void portFailureClosesStatusAndShowsPortError();

    // The port settings window: showing and storing
    void showingHidesTheHiddenControls();
    void bbOptionsFollowOutline_data();
    void bbOptionsFollowOutline();
    void signChoiceOnShowing_data();
    void signChoiceOnShowing();
    void summerTimeNeedsTheFlag_data();
    void summerTimeNeedsTheFlag();
    void okStoresTheKeys_data();
    void okStoresTheKeys();
    void noSignSendsNothing_data();
    void noSignSendsNothing();
    void discoveredPortShowsInGroup_data();
    void discoveredPortShowsInGroup();

    // The rotation choice and the viewer
    void accessCodeOpensRotation_data();
    void accessCodeOpensRotation();
    void viewerDecidesTheRotationOk_data();
    void viewerDecidesTheRotationOk();

    // Against the virtual sign
    void buttonsSendTheirFrames_data();
    void buttonsSendTheirFrames();
    void rotationCancelledSendsNothing();
    void wrongAnswerShowsTroubleshooting();
    void radioServiceWritesTwelveTimes();
    void secondExchangeIsRefused();

private:
    UrlCatcher m_urls;
};

void TestLinkWindows::initTestCase()
{
    // Message boxes get their answer from setNextAnswer and leave their text in lastText.
    MessageBox::setUnattended(true);
    // mailto and file links reach m_urls instead of the desktop, so tests can see what a click
    // would open.
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &m_urls, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_urls, "open");
}

void TestLinkWindows::cleanupTestCase()
{
    // Handlers are removed before m_urls is destroyed with the test object.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void TestLinkWindows::init()
{
    m_urls.opened.clear();
    // NoButton is the default, so an answer set by one test cannot answer a box in the next.
    MessageBox::setNextAnswer(QMessageBox::NoButton);
}

void TestLinkWindows::statusWindowClosesOnlyWhenClosable_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<bool>("closable");
    // Three ways to close, each tried with the flag set and unset: six rows.
    for (const char* way : {"close box", "OK", "Escape"}) {
        QTest::newRow(qPrintable(QStringLiteral("%1, closable").arg(QLatin1String(way)))) << way << true;
        QTest::newRow(qPrintable(QStringLiteral("%1, not closable").arg(QLatin1String(way)))) << way << false;
    }
}

void TestLinkWindows::statusWindowClosesOnlyWhenClosable()
{
    QFETCH(QString, way);
    QFETCH(bool, closable);
    Fixture f;
    Tformerror* status = f.start().statusWindow();
    // Set before showing: the OK button's state is decided at the showing.
    status->StatusClosable = closable;
    status->show();
    QPushButton* ok = f.find<QPushButton>(status, "Button1");
    QCOMPARE(ok->isEnabled(), closable);
    // The troubleshooting panel is hidden whenever the window is shown.
    QVERIFY(!f.find<Panel>(status, "Panel1")->isVisible());

    if (way == QLatin1String("close box"))
        status->close();
    else if (way == QLatin1String("OK"))
        QTest::mouseClick(ok, Qt::LeftButton);
    else
        QTest::keyClick(status, Qt::Key_Escape);
    // Every way obeys the flag: a closable window goes, a non-closable one stays.
    QCOMPARE(status->isVisible(), !closable);
    // Honoured once: the next request needs the flag again.
    QVERIFY(!status->StatusClosable);
    if (!closable) {
        // A later close is still refused, because the flag stayed cleared.
        status->close();
        QVERIFY(status->isVisible());
    }
}

void TestLinkWindows::transferHoldsTheWindowUntilFinished()
{
    Fixture f;
    Tformerror* status = f.start().statusWindow();
    QPushButton* ok = f.find<QPushButton>(status, "Button1");
    // A transfer holds the window regardless of StatusClosable: OK is disabled and closing is
    // refused until finishTransfer.
    status->beginTransfer();
    QCOMPARE(f.find<QLabel>(status, "Label1")->text(), QStringLiteral("patientez svp..."));
    QVERIFY(!ok->isEnabled());
    status->close();
    QVERIFY(status->isVisible());
    status->finishTransfer();
    // finishTransfer alone enables OK; one click then closes the window.
    QVERIFY(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!status->isVisible());
}

void TestLinkWindows::statusPanelFollowsLanguage_data()
{
    QTest::addColumn<QString>("before"); // the language of an earlier showing; empty: none
    QTest::addColumn<QString>("language");
    // The panels come in the order of languagePanels; an unknown language shows all four only if
    // no choice was made before.
    QTest::addColumn<QList<bool>>("panels"); // French, English, Dutch, Italian

    QTest::newRow("FRANCAIS") << ""
                              << "FRANCAIS" << QList<bool>{true, false, false, false};
    QTest::newRow("ENGLISH") << ""
                             << "ENGLISH" << QList<bool>{false, true, false, false};
    QTest::newRow("NEDERLANDS") << ""
                                << "NEDERLANDS" << QList<bool>{false, false, true, false};
    QTest::newRow("ITALIANO") << ""
                              << "ITALIANO" << QList<bool>{false, false, false, true};
    QTest::newRow("another language at first: all") << ""
                                                    << "Chinese" << QList<bool>{true, true, true, true};
    QTest::newRow("another language leaves the last choice") << "ENGLISH"
                                                             << "Chinese" << QList<bool>{false, true, false, false};
    QTest::newRow("a known language after another") << "ITALIANO"
                                                    << "NEDERLANDS" << QList<bool>{false, false, true, false};
}

void TestLinkWindows::statusPanelFollowsLanguage()
{
    QFETCH(QString, before);
    QFETCH(QString, language);
    QFETCH(QList<bool>, panels);
    // With an earlier language the home starts in it and is switched later; otherwise it starts in
    // the tested one.
    Fixture f(before.isEmpty() ? language : before);
    Tformerror* status = f.start().statusWindow();
    if (!before.isEmpty()) {
        status->show();
        // The window goes while its panel is up; forceClose ignores the closing rule.
        status->showOutcome(false); // the troubleshooting panel is up when the window goes
        status->forceClose();
        // Changed while the window is closed, so the next showing must pick up the new language.
        f.setLanguage(language);
    }
    status->show();
    QVERIFY(!f.find<Panel>(status, "Panel1")->isVisible());
    // showOutcome(false) brings up the troubleshooting panel with the language's help.
    status->showOutcome(false);
    QVERIFY(f.find<Panel>(status, "Panel1")->isVisible());
    QCOMPARE(shown(status->languagePanels(), status), panels);
}

void TestLinkWindows::supportMailLink_data()
{
    QTest::addColumn<QString>("setting"); // empty: none
    QTest::addColumn<QString>("address");
    QTest::newRow("none while none is set") << ""
                                            << "";
    QTest::newRow("the installation's") << "sav@grossiste.example"
                                        << "sav@grossiste.example";
}

void TestLinkWindows::supportMailLink()
{
    QFETCH(QString, setting);
    QFETCH(QString, address);
    Fixture f(QStringLiteral("NEDERLANDS"));
    // No SupportMail key at all in the first row, not an empty one.
    if (!setting.isEmpty())
        f.set(QStringLiteral("SupportMail"), setting);
    Tformerror* status = f.start().statusWindow();
    status->show();
    status->showOutcome(false);
    LinkLabel* link = f.find<LinkLabel>(status, "pnl3Mail");
    // The mail link shows only when an address is set.
    QCOMPARE(link->isVisible(), !address.isEmpty());
    if (address.isEmpty())
        return;
    QCOMPARE(link->text(), address);
    QVERIFY(link->font().underline());
    QTest::mouseClick(link, Qt::LeftButton);
    // A click opens a mailto: URL of the address, caught by m_urls.
    QCOMPARE(m_urls.opened, QList<QUrl>{QUrl(QStringLiteral("mailto:") + address)});
}

void TestLinkWindows::fixedTextsAreExact()
{
    // No translation file for this language: the texts as the windows are built.
    Fixture f(QStringLiteral("Chinese"));
    ApplicationShell& shell = f.start();
    QStringList status;
    for (const LanguagePanel* panel : shell.statusWindow()->languagePanels())
        status << panel->text();
    // Compared exactly, line endings and trailing blanks included.
    QCOMPARE(status, kStatusTexts);
    QStringList portError;
    for (const LanguagePanel* panel : shell.portErrorWindow()->languagePanels())
        portError << panel->text();
    QCOMPARE(portError, kPortErrorTexts);
    // The waiting text differs from the French one transferHoldsTheWindowUntilFinished expects, so
    // this label follows the chosen language.
    QCOMPARE(f.find<QLabel>(shell.statusWindow(), "Label1")->text(), QStringLiteral("通信中……"));
    QCOMPARE(shell.portSettingsWindow()->windowTitle(), QStringLiteral("Port"));
    QCOMPARE(f.setformControl<QLabel>("lbl1")->text(), QStringLiteral("REGLAGE MANUEL:"));
    QCOMPARE(f.setformControl<QCheckBox>("chkDST")->text(), QStringLiteral("HEURE ETE HIVER"));
}

void TestLinkWindows::panelsKeepTheirLanguageInEveryFile_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("manual"); // lbl1 of the port settings
    // One row per language, with the text its file gives lbl1.
    for (const auto& [language, manual] :
         {std::pair{"FRANCAIS", "REGLAGE MANUEL:"}, std::pair{"ENGLISH", "MANUAL SETTING:"},
          std::pair{"ITALIANO", "IMPOSTAZIONE MANUALE:"}, std::pair{"NEDERLANDS", "HANDMATIGE INSTELLING:"}})
        QTest::newRow(language) << language << manual;
}

void TestLinkWindows::panelsKeepTheirLanguageInEveryFile()
{
    QFETCH(QString, language);
    QFETCH(QString, manual);
    Fixture f(language);
    ApplicationShell& shell = f.start();
    // The controls speak the language; each help panel keeps its own.
    QCOMPARE(f.setformControl<QLabel>("lbl1")->text(), manual);
    for (int i = 0; i < 4; ++i) {
        // Translation changes the controls but not these panels: each one still reads its own
        // language, compared line by line without line endings or blanks.
        QCOMPARE(trimmedLines(shell.statusWindow()->languagePanels().at(i)->text()), trimmedLines(kStatusTexts.at(i)));
        QCOMPARE(trimmedLines(shell.portErrorWindow()->languagePanels().at(i)->text()),
                 trimmedLines(kPortErrorTexts.at(i)));
    }
    // The Dutch link keeps its Dutch word in every language.
    QCOMPARE(f.find<LinkLabel>(shell.portErrorWindow(), "pnlDutchLink")->text(), QStringLiteral("hier"));
}

void TestLinkWindows::portErrorPanelFollowsLanguage_data()
{
    QTest::addColumn<QString>("language");
    // Panel order English, French, Dutch, Italian; top is the panel that fits the window.
    QTest::addColumn<QList<bool>>("panels"); // English, French, Dutch, Italian
    QTest::addColumn<int>("top");

    QTest::newRow("FRANCAIS") << "FRANCAIS" << QList<bool>{false, true, false, false} << 1;
    QTest::newRow("ENGLISH") << "ENGLISH" << QList<bool>{true, false, false, false} << 0;
    QTest::newRow("NEDERLANDS") << "NEDERLANDS" << QList<bool>{false, false, true, false} << 2;
    QTest::newRow("ITALIANO") << "ITALIANO" << QList<bool>{false, false, false, true} << 3;
    QTest::newRow("another language: all, English on top") << "Chinese" << QList<bool>{true, true, true, true} << 0;
}

void TestLinkWindows::portErrorPanelFollowsLanguage()
{
    QFETCH(QString, language);
    QFETCH(QList<bool>, panels);
    QFETCH(int, top);
    Fixture f(language);
    TfrmPortErr* window = f.start().portErrorWindow();
    window->show();
    QCOMPARE(shown(window->languagePanels(), window), panels);

    // Only the top panel fits the window; the others lie below its edge.
    for (int i = 0; i < 4; ++i) {
        LanguagePanel* panel = window->languagePanels().at(i);
        if (!panels.at(i))
            continue;
        // The panel's rectangle in window coordinates.
        const QRect area(panel->mapTo(window, QPoint(0, 0)), panel->size());
        QCOMPARE(window->rect().contains(area), i == top);
        // The hidden panels lie entirely below the window, starting at or after its bottom edge.
        if (i != top)
            QVERIFY(area.top() >= window->height());
    }
    // The link lies over its word, within the text of the second line.
    LanguagePanel* panel = window->languagePanels().at(top);
    // The second line of the panel is the one that holds the link.
    const QLabel* line = panel->lines().at(1);
    const QRect link = panel->link()->geometry();
    // The link's centre lies on the line, and the link starts after the line's left edge and ends
    // before the end of its drawn text.
    QVERIFY(QRect(line->mapTo(panel, QPoint(0, 0)), line->size()).contains(link.center()));
    QVERIFY(link.left() > line->geometry().left());
    QVERIFY(link.right() < line->geometry().left() + line->fontMetrics().horizontalAdvance(line->text()));
}

void TestLinkWindows::hereLinkOpensTheFaq_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("document");
    QTest::addColumn<bool>("present");

    QTest::newRow("FRANCAIS") << "FRANCAIS"
                              << "pnlFrenchLink"
                              << "FAQ/FAQ_fr.pdf" << true;
    QTest::newRow("ENGLISH") << "ENGLISH"
                             << "pnlEnglishLink"
                             << "FAQ/FAQ_en.pdf" << true;
    QTest::newRow("NEDERLANDS") << "NEDERLANDS"
                                << "pnlDutchLink"
                                << "FAQ/FAQ_hol.pdf" << true;
    QTest::newRow("ITALIANO") << "ITALIANO"
                              << "pnlItalianLink"
                              << "FAQ/FAQ_it.pdf" << true;
    // The same Italian link, with no document on disk.
    QTest::newRow("document missing") << "ITALIANO"
                                      << "pnlItalianLink"
                                      << "FAQ/FAQ_it.pdf" << false;
}

void TestLinkWindows::hereLinkOpensTheFaq()
{
    QFETCH(QString, language);
    QFETCH(QString, link);
    QFETCH(QString, document);
    QFETCH(bool, present);
    Fixture f(language);
    const QString path = f.home.file(document);
    // Only the file's existence matters; its content is a bare PDF header.
    if (present)
        writeFile(path, "%PDF-1.4\n");
    TfrmPortErr* window = f.start().portErrorWindow();
    window->show();
    LinkLabel* here = f.find<LinkLabel>(window, qPrintable(link));
    QVERIFY(here->isVisible());
    QTest::mouseClick(here, Qt::LeftButton);
    if (present) {
        QCOMPARE(m_urls.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
    } else {
        QVERIFY(m_urls.opened.isEmpty());
        // Nothing is opened; the message names the missing document by its native path.
        QVERIFY2(MessageBox::lastText().contains(QDir::toNativeSeparators(path)), qPrintable(MessageBox::lastText()));
    }
}

// With the documents of every language in the home, the menu entry and the
// button open the current language's; a language without one opens nothing.
void TestLinkWindows::faqEntryOpensTheLanguagesDocument_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("document");

    QTest::newRow("FRANCAIS menu") << "FRANCAIS"
                                   << "FAQ1"
                                   << "FAQ/FAQ_fr.pdf";
    QTest::newRow("ENGLISH button") << "ENGLISH"
                                    << "btn14"
                                    << "FAQ/FAQ_en.pdf";
    QTest::newRow("NEDERLANDS menu") << "NEDERLANDS"
                                     << "FAQ1"
                                     << "FAQ/FAQ_hol.pdf";
    QTest::newRow("ITALIANO button") << "ITALIANO"
                                     << "btn14"
                                     << "FAQ/FAQ_it.pdf";
    // No document exists for Spanish, so nothing is opened.
    QTest::newRow("SPANISH menu") << "SPANISH"
                                  << "FAQ1" << QString();
}

void TestLinkWindows::faqEntryOpensTheLanguagesDocument()
{
    QFETCH(QString, language);
    QFETCH(QString, entry);
    QFETCH(QString, document);
    Fixture f(language);
    for (const char* name : {"FAQ_fr", "FAQ_en", "FAQ_hol", "FAQ_it"})
        writeFile(f.home.file(QStringLiteral("FAQ/%1.pdf").arg(QLatin1String(name))), "%PDF-1.4\n");
    Ttpform* main = f.start().mainWindow();
    // The entry is a menu action's name or a button's name; the action is triggered if one is
    // found, otherwise the button is clicked.
    if (auto* action = main->findChild<QAction*>(entry))
        action->trigger();
    else
        f.find<QPushButton>(main, qPrintable(entry))->click();
    if (document.isEmpty())
        QVERIFY(m_urls.opened.isEmpty());
    else
        QCOMPARE(m_urls.opened, QList<QUrl>{QUrl::fromLocalFile(f.home.file(document))});
    // No message names the home, so no document was reported missing.
    QVERIFY2(!MessageBox::lastText().contains(f.home.dir()), qPrintable(MessageBox::lastText()));
}

void TestLinkWindows::portFailureClosesStatusAndShowsPortError_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("port");
    // An empty cause means the failure is the driver's, and the port error window answers it.
    QTest::addColumn<QString>("cause"); // empty: the driver's window speaks
    QTest::newRow("no such device: the driver") << "FRANCAIS"
                                                << "no-such-device" << QString();
    QTest::newRow("the demonstration sign is not running") << "NEDERLANDS"
                                                           << "demo:XA099-9999"
                                                           << "het demonstratiekruis draait niet";
}

void TestLinkWindows::portFailureClosesStatusAndShowsPortError()
{
    QFETCH(QString, language);
    QFETCH(QString, port);
    QFETCH(QString, cause);
    Fixture f(language, {kSerial});
    // A demo: port is stored as given; any other port becomes a path in the home where no device
    // exists.
    f.set(QStringLiteral("commpath"), port.startsWith(QLatin1String("demo:")) ? port : f.home.file(port));
    ApplicationShell& shell = f.start();
    // Spied before OK, so the counts cover the whole exchange.
    QSignalSpy failed(&shell.link(), &SignLink::portOpenFailed);
    QSignalSpy outcome(&shell.link(), &SignLink::statusChanged);
    f.setform();
    f.click("Button1");

    // The first frame found no port: the second is not tried.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(outcome.count(), 0);
    QVERIFY(!shell.portSettingsWindow()->isVisible());
    if (cause.isEmpty()) {
        // The status window went although it was closable, and the port error window is up.
        QVERIFY(!shell.statusWindow()->isVisible());
        QVERIFY(shell.portErrorWindow()->isVisible());
        // The port error window is kept above the others.
        QVERIFY(shell.portErrorWindow()->windowFlags() & Qt::WindowStaysOnTopHint);
        return;
    }
    // Not a driver's fault: the status window names the cause first, without the advice on the antenna.
    QVERIFY(!shell.portErrorWindow()->isVisible());
    QVERIFY(shell.statusWindow()->isVisible());
    // The cause comes first in the status label, and the troubleshooting panel stays hidden.
    QVERIFY2(shell.statusWindow()->statusLabel()->text().startsWith(cause),
             qPrintable(shell.statusWindow()->statusLabel()->text()));
    QVERIFY(!shell.statusWindow()->findChild<QWidget*>(QStringLiteral("Panel1"))->isVisible());
}

void TestLinkWindows::showingHidesTheHiddenControls()
{
    Fixture f;
    // Offers the rotation choice, so the code field can reveal it.
    f.set(QStringLiteral("CustomAngleEnable"), QStringLiteral("1"));
    f.start();
    Tsetform* window = f.setform();
    auto visible = [&f](const char* name) { return f.setformControl<QWidget>(name)->isVisible(); };
    revealRotation(f);
    // With the code accepted, the rotation controls show and the code panel is gone.
    QVERIFY(visible("rgStyle") && visible("btn1") && visible("rgCustomAngle") && visible("Button3"));
    QVERIFY(!visible("Panel1"));

    // The style button hides the rotation with the style; showing the style again offers the code.
    f.click("rzbtbtn1");
    QVERIFY(!visible("rgStyle") && !visible("btn1") && !visible("rgCustomAngle") && !visible("Panel1"));
    f.click("rzbtbtn1");
    QVERIFY(visible("rgStyle") && visible("btn1") && visible("Panel1") && !visible("rgCustomAngle"));
    // Closing resets the window: the next showing hides the style, rotation and pictures, and
    // empties the code field, which masks its input.
    window->close();

    window->show();
    for (const char* name : {"rgStyle", "btn1", "Panel1", "rgCustomAngle", "Image1", "Image2", "Image3", "Button3"})
        QVERIFY2(!visible(name), name);
    QVERIFY(f.setformControl<QLineEdit>("edtCode")->text().isEmpty());
    QCOMPARE(f.setformControl<QLineEdit>("edtCode")->echoMode(), QLineEdit::Password);
}

void TestLinkWindows::bbOptionsFollowOutline_data()
{
    QTest::addColumn<int>("outline");
    QTest::addColumn<bool>("synchronise");
    QTest::addColumn<bool>("random");
    // Outline 0 stores synchronise on, outline 1 random on.
    QTest::newRow("BB1") << 0 << true << false;
    QTest::newRow("BB2") << 1 << false << true;
}

void TestLinkWindows::bbOptionsFollowOutline()
{
    QFETCH(int, outline);
    QFETCH(bool, synchronise);
    QFETCH(bool, random);
    Fixture f;
    // Stored before start, so the window shows them at its first showing.
    f.set(QStringLiteral("Outline"), QString::number(outline));
    f.set(QStringLiteral("BBMode_SYNCHRONISE"), synchronise ? "1" : "0");
    f.set(QStringLiteral("BBMode_RANDOM"), random ? "1" : "0");
    f.start();
    f.setform();
    auto* group = f.setformControl<QGroupBox>("gbBB");
    auto* sync = f.setformControl<QCheckBox>("chkSYNCHRONISE");
    auto* rand = f.setformControl<QCheckBox>("chkRANDOM");
    QCOMPARE(f.setformControl<RadioGroup>("rg1")->itemIndex(), outline);
    QCOMPARE(sync->isChecked(), synchronise);
    QCOMPARE(rand->isChecked(), random);
    // Chosen, switched, then chosen again: the group is enabled and its boxes visible only while
    // item 1 is chosen, both ways.
    for (const int choice : {outline, 1 - outline, outline}) {
        f.clickItem("rg1", choice);
        QCOMPARE(group->isEnabled(), choice == 1);
        QCOMPARE(sync->isVisible(), choice == 1);
        QCOMPARE(rand->isVisible(), choice == 1);
    }
}

void TestLinkWindows::signChoiceOnShowing_data()
{
    QTest::addColumn<QStringList>("signs");
    QTest::addColumn<QString>("hardSN"); // empty: the key is missing
    QTest::addColumn<QString>("chosen");

    // HardSN picks the sign when it is known. An unknown one picks nothing among several signs but
    // the only sign when there is one. With no sign, nothing is chosen.
    const QStringList two = {"XA010-0001", "XB100-0002"};
    QTest::newRow("HardSN known") << two << "XB100-0002"
                                  << "XB100-0002";
    QTest::newRow("HardSN unknown, several signs") << two << "XC100-0009"
                                                   << "";
    QTest::newRow("no HardSN, one sign") << QStringList{"XA010-0001"} << ""
                                         << "XA010-0001";
    QTest::newRow("HardSN unknown, one sign") << QStringList{"XA010-0001"} << "XC100-0009"
                                              << "XA010-0001";
    QTest::newRow("no sign") << QStringList{} << "XA010-0001"
                             << "";
}

void TestLinkWindows::signChoiceOnShowing()
{
    QFETCH(QStringList, signs);
    QFETCH(QString, hardSN);
    QFETCH(QString, chosen);
    Fixture f(QStringLiteral("FRANCAIS"), signs);
    if (!hardSN.isEmpty())
        f.set(QStringLiteral("HardSN"), hardSN);
    f.start();
    f.setform();
    auto* box = f.setformControl<QComboBox>("cbb1");
    QStringList offered;
    for (int i = 0; i < box->count(); ++i)
        offered << box->itemText(i);
    // The combo offers the known signs in the order of their files' names, which each row lists
    // sorted.
    QCOMPARE(offered, signs);
    QCOMPARE(box->currentText(), chosen);
}

void TestLinkWindows::summerTimeNeedsTheFlag_data()
{
    QTest::addColumn<bool>("flag");
    QTest::newRow("dst.flag in the home") << true;
    QTest::newRow("no dst.flag") << false;
}

void TestLinkWindows::summerTimeNeedsTheFlag()
{
    QFETCH(bool, flag);
    Fixture f;
    f.start();
    // Looked for at each showing, not at the start.
    if (flag)
        writeFile(f.home.file(QStringLiteral("dst.flag")));
    f.setform();
    QCOMPARE(f.setformControl<QGroupBox>("grpDST")->isVisible(), flag);
    QCOMPARE(f.setformControl<QPushButton>("Button4")->isVisible(), flag);
    // Checked whether or not the flag exists.
    QVERIFY(f.setformControl<QCheckBox>("chkDST")->isChecked());
}

void TestLinkWindows::okStoresTheKeys_data()
{
    QTest::addColumn<QString>("protection");
    QTest::newRow("writable") << "none";
    QTest::newRow("read-only: memory only, the file untouched") << "read-only";
}

void TestLinkWindows::okStoresTheKeys()
{
    QFETCH(QString, protection);
    Fixture f;
    ApplicationShell& shell = f.start();
    if (protection != QLatin1String("none"))
        QVERIFY(QFile::setPermissions(f.home.iniPath(), QFile::ReadOwner | QFile::ReadUser));
    const QByteArray before = readFile(f.home.iniPath());
    const auto permissions = QFile::permissions(f.home.iniPath());

    Tsetform* window = f.setform();
    // Item 2 of the port group, which the link numbers 3.
    f.clickItem("rdcom", 2);
    f.clickItem("rg1", 1);
    QTest::mouseClick(f.setformControl<QCheckBox>("chkSYNCHRONISE"), Qt::LeftButton);
    QTest::mouseClick(f.setformControl<QCheckBox>("chkRANDOM"), Qt::LeftButton);
    auto* temperature = f.setformControl<QSpinBox>("SpinEdit1");
    // Twelve Down presses: a change the next showing must drop, since no sign keeps it.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(temperature, Qt::Key_Down);
    const QString device = f.home.file(QStringLiteral("tty-of-a-sign"));
    QTest::keyClicks(f.setformControl<QLineEdit>("edtDevice"), device);
    f.click("Button1");
    // OK closes the window even with no sign chosen.
    QVERIFY(!window->isVisible());

    // The link uses the new port at once, written or not.
    QCOMPARE(shell.link().portChoice().portNumber, 3);
    QCOMPARE(shell.link().devicePath(), device);
    // The permissions are unchanged in both rows.
    QCOMPARE(QFile::permissions(f.home.iniPath()), permissions);
    if (protection == QLatin1String("read-only")) {
        // A read-only file is left byte for byte as it was.
        QCOMPARE(readFile(f.home.iniPath()), before);
    } else {
        QCOMPARE(f.get("commport"), QStringLiteral("3"));
        QCOMPARE(f.get("commpath"), device);
        // No sign was chosen, so none has the values: they are not kept.
        for (const char* key : {"Outline", "BBMode_SYNCHRONISE", "BBMode_RANDOM", "regulateTem", "HardSN"})
            QCOMPARE(f.get(key), QStringLiteral("<none>"));
    }
    // The next showing shows the port, from memory, and the sign's values as they were.
    window->show();
    // rg1 and the temperature come back as stored, not as clicked, while the port and device come
    // from memory.
    QCOMPARE(f.setformControl<RadioGroup>("rdcom")->itemIndex(), 2);
    QCOMPARE(f.setformControl<RadioGroup>("rg1")->itemIndex(), 0);
    QCOMPARE(f.setformControl<QSpinBox>("SpinEdit1")->value(), 0);
    QCOMPARE(f.setformControl<QLineEdit>("edtDevice")->text(), device);

    // An emptied device field clears the stored device.
    f.setformControl<QLineEdit>("edtDevice")->clear();
    f.click("Button1");
    // The link's device path is cleared at once as well.
    QVERIFY(shell.link().portChoice().devicePath.isEmpty());
    if (protection != QLatin1String("for good"))
        QVERIFY(!IniFile(f.home.iniPath()).contains(kSystem, QStringLiteral("commpath")));
}

void TestLinkWindows::noSignSendsNothing_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("stored"); // a key of the sign's the click would store after it acknowledged
    QTest::newRow("OK") << QStringList{"Button1"} << "Outline";
    QTest::newRow("temperature") << QStringList{"Button2"} << "HardStyle";
    // The style button reveals the style controls, and btn1 then sends.
    QTest::newRow("driver style") << QStringList{"rzbtbtn1", "btn1"} << "HardStyle";
    QTest::newRow("summer time") << QStringList{"Button4"} << "DST";
}

void TestLinkWindows::noSignSendsNothing()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, stored);
    Fixture f;
    // Makes the summer time button show, so Button4 can be clicked.
    writeFile(f.home.file(QStringLiteral("dst.flag")));
    ApplicationShell& shell = f.start();
    QSignalSpy progress(&shell.link(), &SignLink::progressChanged);
    QSignalSpy failed(&shell.link(), &SignLink::portOpenFailed);
    QSignalSpy outcome(&shell.link(), &SignLink::statusChanged);
    f.setform();
    // No known sign exists, so none is chosen.
    QVERIFY(f.setformControl<QComboBox>("cbb1")->currentText().isEmpty());
    for (const QString& click : clicks)
        f.click(qPrintable(click));
    // The key is stored only after the sign's answer, so it stays absent.
    QCOMPARE(f.get(stored), QStringLiteral("<none>"));
    QVERIFY(!shell.statusWindow()->isVisible());
    QVERIFY(!shell.portErrorWindow()->isVisible());
    // No progress, failure or status signal: no exchange started at all.
    QCOMPARE(progress.count() + failed.count() + outcome.count(), 0);
}

void TestLinkWindows::discoveredPortShowsInGroup_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("item");
    QTest::newRow("COM1") << 1 << 0;
    // The group's item is the port number minus one: COM6 is item 5. Port 12 has no item, so the
    // group ends with none chosen.
    QTest::newRow("COM6") << 6 << 5;
    QTest::newRow("COM12 has no item") << 12 << -1;
}

void TestLinkWindows::discoveredPortShowsInGroup()
{
    QFETCH(int, number);
    QFETCH(int, item);
    Fixture f;
    ApplicationShell& shell = f.start();
    f.setform();
    // Item 3 is chosen first, so the choice a discovered port makes is visible.
    f.clickItem("rdcom", 3);
    // Emitted directly, as discovery would when it finds a port.
    Q_EMIT shell.discovery().portTaken(number, QStringLiteral("COM%1").arg(number));
    QCOMPARE(f.setformControl<RadioGroup>("rdcom")->itemIndex(), item);
}

void TestLinkWindows::accessCodeOpensRotation_data()
{
    QTest::addColumn<bool>("offered");    // CustomAngleEnable
    QTest::addColumn<QString>("setting"); // AccessCode; empty: none
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");

    QTest::newRow("built-in code") << true << ""
                                   << "KESTRALM" << true;
    QTest::newRow("wrong code") << true << ""
                                << "KESTRALN" << false;
    // A set AccessCode replaces the built-in code rather than adding to it.
    QTest::newRow("the installation's code") << true << "Tourne-42"
                                             << "Tourne-42" << true;
    QTest::newRow("built-in code replaced") << true << "Tourne-42"
                                            << "KESTRALM" << false;
    QTest::newRow("not offered: no code field") << false << ""
                                                << "" << false;
}

void TestLinkWindows::accessCodeOpensRotation()
{
    QFETCH(bool, offered);
    QFETCH(QString, setting);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    Fixture f;
    f.set(QStringLiteral("CustomAngleEnable"), offered ? "1" : "0");
    // The current rotation choice is 1, whose picture is FAQ/Help/Fr/1.png.
    f.set(QStringLiteral("CustomAngle"), QStringLiteral("1"));
    if (!setting.isEmpty())
        f.set(QStringLiteral("AccessCode"), setting);
    // A 356 x 712 PNG, encoded in memory and written as the choice's picture.
    writeFile(f.home.file(QStringLiteral("FAQ/Help/Fr/1.png")), [] {
        QImage image(356, 712, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray png;
        QBuffer buffer(&png);
        image.save(&buffer, "PNG");
        return png;
    }());
    ApplicationShell& shell = f.start();
    f.setform();
    f.click("rzbtbtn1");
    auto* panel = f.setformControl<Panel>("Panel1");
    // The code panel shows once the style is revealed, but only where the rotation is offered.
    QCOMPARE(panel->isVisible(), offered);
    QVERIFY(f.setformControl<RadioGroup>("rgStyle")->isVisible());

    // Ready before the code is typed, since the viewer comes up as the last key lands.
    ViewerAnswer answer(shell.imageViewer(), true);
    QTest::keyClicks(f.setformControl<QLineEdit>("edtCode"), typed);
    QCOMPARE(f.setformControl<RadioGroup>("rgCustomAngle")->isVisible(), opens);
    QCOMPARE(f.setformControl<QPushButton>("Button3")->isVisible(), opens);
    // Once opened, the code panel is hidden again.
    QCOMPARE(panel->isVisible(), offered && !opens);
    // The picture of the current choice, zoomed for a screen 3558 pixels high.
    QCOMPARE(answer.answered(), opens ? 1 : 0);
    if (opens) {
        const int screen = QGuiApplication::primaryScreen()->geometry().height();
        // The picture is scaled by screen height over 3558: on a screen 1080 pixels high, 356 x
        // 712 becomes 356*1080/3558 = 108.06 and 712*1080/3558 = 216.1, rounded to 108 x 216.
        QCOMPARE(answer.picture().size(), (QSizeF(356, 712) * screen / 3558.0).toSize());
        QVERIFY(f.setformControl<QPushButton>("Button3")->isEnabled());
    }
}

void TestLinkWindows::viewerDecidesTheRotationOk_data()
{
    QTest::addColumn<bool>("picture");
    QTest::addColumn<bool>("validate");
    QTest::newRow("Valider") << true << true;
    QTest::newRow("Escape") << true << false;
    QTest::newRow("no picture, Valider") << false << true;
}

void TestLinkWindows::viewerDecidesTheRotationOk()
{
    QFETCH(bool, picture);
    QFETCH(bool, validate);
    Fixture f;
    f.set(QStringLiteral("CustomAngleEnable"), QStringLiteral("1"));
    // The path of choice 2's picture; mkpath first, since QImage::save makes no folders.
    if (picture) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::red);
        QDir().mkpath(f.home.file(QStringLiteral("FAQ/Help/Fr")));
        QVERIFY(image.save(f.home.file(QStringLiteral("FAQ/Help/Fr/2.png"))));
    }
    ApplicationShell& shell = f.start();
    f.setform();
    revealRotation(f);
    ViewerAnswer answer(shell.imageViewer(), validate);
    // Choosing 2 brings up the viewer with FAQ/Help/Fr/2.png.
    f.clickItem("rgCustomAngle", 2);
    QCOMPARE(answer.answered(), 1);
    // With no file the viewer still comes up, with an empty picture.
    QCOMPARE(answer.picture().isNull(), !picture);
    // The rotation's OK is enabled only by validating, whether or not a picture was shown.
    QCOMPARE(f.setformControl<QPushButton>("Button3")->isEnabled(), validate);
    QVERIFY(!shell.imageViewer()->isVisible());
}

void TestLinkWindows::buttonsSendTheirFrames_data()
{
    QTest::addColumn<QString>("action");
    // Each row's frames are compared as a whole list, so an extra or missing frame fails it.
    QTest::addColumn<QStringList>("frames"); // command:payload, as the sign received them

    QTest::newRow("OK: outline, then synchronise on and random off") << "ok" << QStringList{"E0:0101", "AD:010001"};
    QTest::newRow("temperature -3") << "temperature" << QStringList{"E1:FDFD"};
    QTest::newRow("driver style 595") << "style" << QStringList{"A3:0202"};
    QTest::newRow("rotation choice 2 travels as 3") << "rotation" << QStringList{"AB:0303"};
    // The sign's options say summer time off and mode 2; its counter of 3000 gives month 31.
    QTest::newRow("summer time on") << "summer" << QStringList{"A9:", "A2:", "A8:0101021F23"};
}

void TestLinkWindows::buttonsSendTheirFrames()
{
    QFETCH(QString, action);
    QFETCH(QStringList, frames);
    // The virtual sign must be ready before its link path is stored as the port.
    VirtualSignProcess sign({kSerial});
    QVERIFY(sign.ready());
    // Two known signs; HardSN picks kSerial, so a sign is chosen at the showing.
    Fixture f(QStringLiteral("FRANCAIS"), {kSerial, QStringLiteral("XB100-0002")});
    f.set(QStringLiteral("commpath"), sign.link);
    f.set(QStringLiteral("HardSN"), kSerial);
    f.set(QStringLiteral("CustomAngleEnable"), QStringLiteral("1"));
    writeFile(f.home.file(QStringLiteral("dst.flag")));
    ApplicationShell& shell = f.start();
    f.setform();

    if (action == QLatin1String("ok")) {
        f.clickItem("rg1", 1);
        // Set directly rather than clicked; OK reads the boxes' states.
        f.setformControl<QCheckBox>("chkSYNCHRONISE")->setChecked(true);
        f.setformControl<QCheckBox>("chkRANDOM")->setChecked(false);
        f.click("Button1");
    } else if (action == QLatin1String("temperature")) {
        // Three Down presses take the spin box from 0 to -3.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(f.setformControl<QSpinBox>("SpinEdit1"), Qt::Key_Down);
        f.click("Button2");
    } else if (action == QLatin1String("style")) {
        f.click("rzbtbtn1");
        f.clickItem("rgStyle", 1);
        f.click("btn1");
    } else if (action == QLatin1String("rotation")) {
        revealRotation(f);
        ViewerAnswer answer(shell.imageViewer(), true);
        f.clickItem("rgCustomAngle", 2);
        // The confirmation is answered OK; the choice is stored before the frame goes.
        MessageBox::setNextAnswer(QMessageBox::Ok);
        f.click("Button3");
        QCOMPARE(MessageBox::lastText(), QStringLiteral("Are you sure you want to rotate?"));
        QCOMPARE(f.get("CustomAngle"), QStringLiteral("2"));
    } else {
        f.click("Button4");
        QCOMPARE(f.get("DST"), QStringLiteral("1"));
    }

    // The frames travel through another process, so the comparison retries until they arrive or
    // time runs out.
    QTRY_COMPARE(received(sign), frames);
    Tformerror* status = shell.statusWindow();
    QVERIFY(status->isVisible());
    QLabel* label = f.find<QLabel>(status, "Label1");
    QCOMPARE(label->text(), shell.sharedTexts().text(QStringLiteral("SendingOk")));
    QCOMPARE(label->palette().color(QPalette::WindowText), kGreen);
    // The progress bar ends full and the troubleshooting panel stays hidden after a good exchange.
    QCOMPARE(f.find<QProgressBar>(status, "ProgressBar1")->value(), 100);
    QVERIFY(!f.find<Panel>(status, "Panel1")->isVisible());
    // The exchange has ended: the status window may go.
    QVERIFY(f.find<QPushButton>(status, "Button1")->isEnabled());
    QTest::mouseClick(f.find<QPushButton>(status, "Button1"), Qt::LeftButton);
    QVERIFY(!status->isVisible());
}

void TestLinkWindows::rotationCancelledSendsNothing()
{
    VirtualSignProcess sign({kSerial});
    QVERIFY(sign.ready());
    Fixture f(QStringLiteral("FRANCAIS"), {kSerial});
    f.set(QStringLiteral("commpath"), sign.link);
    f.set(QStringLiteral("CustomAngleEnable"), QStringLiteral("1"));
    ApplicationShell& shell = f.start();
    f.setform();
    revealRotation(f);
    // Cancelled, nothing is sent, no status window shows and CustomAngle stays unwritten.
    MessageBox::setNextAnswer(QMessageBox::Cancel);
    f.click("Button3");
    QCOMPARE(MessageBox::lastText(), QStringLiteral("Are you sure you want to rotate?"));
    QVERIFY(!shell.statusWindow()->isVisible());
    QCOMPARE(f.get("CustomAngle"), QStringLiteral("<none>"));
    // A frame sent after the cancel shows that nothing came before it.
    f.click("Button2");
    // The untouched spin box sends 0, and this frame is the only one the sign got.
    QTRY_COMPARE(received(sign), QStringList{"E1:0000"});
}

void TestLinkWindows::wrongAnswerShowsTroubleshooting()
{
    // The sign answers with a wrong echo, so the exchange ends in an answer error.
    VirtualSignProcess sign({kSerial}, {QStringLiteral("--fault"), QStringLiteral("wrong-echo")});
    QVERIFY(sign.ready());
    Fixture f(QStringLiteral("ITALIANO"), {kSerial});
    f.set(QStringLiteral("commpath"), sign.link);
    ApplicationShell& shell = f.start();
    f.setform();
    f.click("Button2");
    Tformerror* status = shell.statusWindow();
    QLabel* label = f.find<QLabel>(status, "Label1");
    QCOMPARE(label->text(), shell.sharedTexts().text(QStringLiteral("AnswerError")));
    QCOMPARE(label->palette().color(QPalette::WindowText), kRed);
    QVERIFY(f.find<Panel>(status, "Panel1")->isVisible());
    // Only the Italian panel shows, the fixture's language.
    QCOMPARE(shown(status->languagePanels(), status), (QList<bool>{false, false, false, true}));
    // The port settings window stays open after the temperature.
    QVERIFY(shell.portSettingsWindow()->isVisible());
}

void TestLinkWindows::radioServiceWritesTwelveTimes()
{
    VirtualSignProcess sign({kSerial});
    QVERIFY(sign.ready());
    Fixture f;
    f.set(QStringLiteral("commpath"), sign.link);
    ApplicationShell& shell = f.start();
    Tardmoor* contact = shell.contactWindow();
    contact->show();
    Panel* panel = f.find<Panel>(contact, "pnl5");
    QVERIFY(panel);
    // The panel is drawn without a frame.
    QCOMPARE(panel->frameShape(), QFrame::NoFrame);
    bool enabledMeanwhile = true;
    // Runs inside the double-click's handling, while the exchange keeps the panel disabled;
    // afterwards it is enabled again.
    QTimer::singleShot(0, panel, [&] { enabledMeanwhile = panel->isEnabled(); });
    QTest::mouseDClick(panel, Qt::LeftButton);
    QVERIFY(!enabledMeanwhile);
    QVERIFY(panel->isEnabled());
    // Twelve copies of the same seven-byte sequence, written raw rather than as commands.
    const QByteArray expected = QByteArray("\x5A\xA5\x3C"
                                           "RFCH",
                                           7)
                                    .repeated(12);
    // Up to ten seconds for all twelve writes. The bytes are compared as spaced hex, so a mismatch
    // prints readable bytes.
    QTRY_COMPARE_WITH_TIMEOUT(receivedRaw(sign).toHex(' '), expected.toHex(' '), 10000);
    // The service sends no command frame at all.
    QVERIFY(received(sign).isEmpty());
}

void TestLinkWindows::secondExchangeIsRefused()
{
    VirtualSignProcess sign({kSerial});
    QVERIFY(sign.ready());
    Fixture f(QStringLiteral("FRANCAIS"), {kSerial});
    f.set(QStringLiteral("commpath"), sign.link);
    ApplicationShell& shell = f.start();
    shell.contactWindow()->show();
    Panel* panel = f.find<Panel>(shell.contactWindow(), "pnl5");
    // Spied before OK, so the refusal of the second exchange is caught.
    QSignalSpy refused(&shell.link(), &SignLink::refused);
    f.setform();
    // A double-click on the service panel while the settings are on their way.
    QTimer::singleShot(0, panel, [panel] { QTest::mouseDClick(panel, Qt::LeftButton); });
    f.click("Button1");
    // One refusal, for a busy link, and its shared text is the message shown.
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.first().first().value<SignLink::Refusal>(), SignLink::Refusal::LinkBusy);
    QCOMPARE(MessageBox::lastText(), shell.sharedTexts().text(QStringLiteral("LinkBusy")));
    // The settings' exchange still completes with its own two frames.
    QTRY_COMPARE(received(sign), (QStringList{"E0:0000", "AD:000101"}));
    // No raw bytes: the refused service never wrote, and its panel is enabled again.
    QVERIFY(receivedRaw(sign).isEmpty());
    QVERIFY(panel->isEnabled());
}

QTEST_MAIN(TestLinkWindows)
#include "TestLinkWindows.moc"
