// The editor's shell driven through its real windows: creation, translation,
// the language window, the template export, command texts and shutdown.

#include "EffectNames.h"
#include "Home.h"
#include "IniFile.h"
#include "ItemCodes.h"
#include "SingleInstance.h"
#include "Translation.h"
#include "history/TfrmHistory.h"
#include "link/TfrmUpgrade.h"
#include "main/Ttpform.h"
#include "shell/ApplicationShell.h"
#include "shell/TlanguageForm.h"
#include "shell/WindowTexts.h"
#include "widgets/MessageBox.h"
#include "widgets/RadioGroup.h"

#include "support/BesideTheEventLoop.h"
#include "support/ShellFixture.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

const QString kShare = QStringLiteral(CROSS_SHARE_DIR);
const QStringList kShippedLanguages = {"ENGLISH", "FRANCAIS", "ITALIANO", "NEDERLANDS"};

// A fresh home with the shipped data and a shell over it.
struct Fixture : ShellFixture
{
    // The language defaults to FRANCAIS, which most tests expect; an empty language skips
    // setLanguage, so with seed false the home holds only what the test itself writes.
    explicit Fixture(const QString& language = QStringLiteral("FRANCAIS"), bool seed = true)
        : ShellFixture(seed)
    {
        if (!language.isEmpty())
            setLanguage(language);
    }

    // Only the shell's top-level windows are searched, matched by objectName, and the first match
    // wins; the result is nullptr when no window has that name or the window has no child by that
    // name.
    template <typename T> T* find(const char* window, const char* control) const
    {
        for (QWidget* w : shell->windows()) {
            if (w->objectName() == QLatin1String(window))
                return w->findChild<T*>(QLatin1String(control));
        }
        return nullptr;
    }

    // Reads the language file from the home's language folder, not the shipped one; an absent key
    // yields "<missing>", so a comparison against a key the file lacks fails instead of matching
    // an empty text.
    QString translation(const QString& language, const QString& key) const
    {
        return TranslationFile(home.languageDir(), language).translation(key, QStringLiteral("<missing>"));
    }
};

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Message boxes return at once in unattended mode so no test blocks; what would have been said
    // is read back through MessageBox::lastText.
    void initTestCase() { MessageBox::setUnattended(true); }

    void windowsExistOnceInOrder();
    void firstShowingTranslates_data();
    void firstShowingTranslates();
    void languageWindowTranslatesEveryWindow();
    void languageWindowRefusesTyping();
    void qtOwnTextsFollowTheLanguage();
    void missingKeysKeepThePreviousLanguage();
    void mainCaptionCarriesTheLabelOnce();
    void templateExportOnCtrl0();
    void commandTexts_data();
    void commandTexts();
    void startCommandOpensHistory_data();
    void startCommandOpensHistory();
    void closingRemovesTemporaryBitmaps();
    void upgradeProgramGetsParamAsOneArgument();
    void upgradeAskingForRestartClosesTheEditor();
    void badConfigurationNeverStopsTheStart_data();
    void badConfigurationNeverStopsTheStart();
    void refusedLanguageWriteNamesTheFile();
    void unreadFilesAreNamedAtStart_data();
    void unreadFilesAreNamedAtStart();
    void shippedLanguagesAreComplete_data();
    void shippedLanguagesAreComplete();
    void untrustedInstanceIsSaidInTheHomesLanguage_data();
    void untrustedInstanceIsSaidInTheHomesLanguage();
    void dialogsAnswerTheKeys_data();
    void dialogsAnswerTheKeys();
};

// The window names are compared as one list, so a window made twice, left out or made in another
// order all fail here.
void TestShell::windowsExistOnceInOrder()
{
    Fixture f;
    ApplicationShell& shell = f.start();
    QStringList names;
    for (QWidget* w : shell.windows())
        names << w->objectName();
    // The order is the one in which the shell makes its windows; a new window's objectName goes in
    // at the place where it is created.
    const QStringList expected = {
        "tpform",       "newTime",           "frmAskOpen",     "frmHistory",   "frmPortErr",   "frmAnimationFlash",
        "frmUpgrade",   "frmDataMonitorWnd", "frmImageViewer", "ardmoor",      "formerror",    "setform",
        "timeForm",     "filetypeForm",      "brightform",     "languageForm", "Form1",        "FDTsel",
        "FRegeditShow", "frmNewBright",      "frmdel",         "frmMessage",   "frmNonStopMsg"};
    QCOMPARE(names, expected);
    QVERIFY(shell.mainWindow()->isVisible());
    // 708 x 561, made as high as the LED view and the animation beside it
    // need, so that showing them never makes the window grow later.
    QCOMPARE(shell.mainWindow()->width(), 708);
    // The height is 561 unless the layout's minimum hint asks for more: a hint of 600 gives 600, a
    // hint of 500 still gives 561.
    QCOMPARE(shell.mainWindow()->height(), qMax(561, shell.mainWindow()->minimumSizeHint().height()));
    // Whatever the hint, the main window may be at most 688 pixels high.
    QVERIFY(shell.mainWindow()->height() <= 728 - 40);
    // Every window must be top-level, and all of them but the main window must still be hidden
    // right after the start.
    for (QWidget* w : shell.windows()) {
        QVERIFY2(w->isWindow(), qPrintable(w->objectName()));
        if (w != shell.mainWindow())
            QVERIFY2(!w->isVisible(), qPrintable(w->objectName()));
    }
}

void TestShell::firstShowingTranslates_data()
{
    QTest::addColumn<QString>("language");
    // One row per shipped language, named after it, so a failure names the language.
    for (const QString& language : kShippedLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

void TestShell::firstShowingTranslates()
{
    QFETCH(QString, language);
    Fixture f(language);
    ApplicationShell& shell = f.start();
    Ttpform* main = shell.mainWindow();

    // The title is the home's [system] Caption followed by the translated tpform.Caption, so the
    // label appears once, at the front.
    const QString label = IniFile(f.home.iniPath()).readString(QStringLiteral("system"), QStringLiteral("Caption"));
    QCOMPARE(main->productLabel()->text(), label);
    QCOMPARE(main->windowTitle(), label + f.translation(language, QStringLiteral("tpform.Caption")));
    QCOMPARE(f.find<QPushButton>("tpform", "btn11")->text(),
             f.translation(language, QStringLiteral("tpform.btn11.Caption")));
    QCOMPARE(f.find<QPushButton>("frmHistory", "Button3")->text(),
             f.translation(language, QStringLiteral("frmHistory.Button3.Caption")));
    QCOMPARE(shell.historyWindow()->windowTitle(), f.translation(language, QStringLiteral("frmHistory.Caption")));
    // Shared texts come from the [Message] section of the chosen language's file in the home.
    QCOMPARE(shell.sharedTexts().text(QStringLiteral("SendingOk")),
             IniFile(f.home.file("language/" + language + ".ini")).readString("Message", "SendingOk"));
    // The preview buttons show the shared "StartPreview" text.
    QCOMPARE(f.find<QPushButton>("tpform", "cxButton6")->text(), shell.sharedTexts().text("StartPreview"));
    // The decorations: flag, YES/NO captions, size of the commit button.
    QVERIFY(!f.find<QPushButton>("tpform", "BitBtn4")->icon().isNull());
    // The YES_NO shared text is split into its two captions, and both radio groups must carry them
    // in yes, no order.
    const YesNoCaptions yesNo = YesNoCaptions::fromText(shell.sharedTexts().text(QStringLiteral("YES_NO")));
    QCOMPARE(f.find<RadioGroup>("tpform", "rg2")->items(), QStringList({yesNo.yes, yesNo.no}));
    QCOMPARE(f.find<RadioGroup>("tpform", "cxrdgrp1")->items(), QStringList({yesNo.yes, yesNo.no}));
    // The OK button's font is 7 points for ITALIANO and 8 points for every other language, set at
    // the first translation.
    QCOMPARE(f.find<QPushButton>("tpform", "OK")->font().pointSize(), language == "ITALIANO" ? 7 : 8);
}

void TestShell::languageWindowTranslatesEveryWindow()
{
    Fixture f;
    ApplicationShell& shell = f.start();
    TlanguageForm* window = shell.languageWindow();
    // The Language1 menu action is the way in; if it were renamed this lookup would return null
    // and the check fail.
    QAction* menu = shell.mainWindow()->findChild<QAction*>(QStringLiteral("Language1"));
    QVERIFY(menu);
    menu->trigger();
    QVERIFY(window->isVisible());
    // The window opens on FRANCAIS because the fixture's home starts in that language.
    QCOMPARE(window->languageBox()->currentText(), QStringLiteral("FRANCAIS"));
    QStringList offered;
    for (int i = 0; i < window->languageBox()->count(); ++i)
        offered << window->languageBox()->itemText(i);
    QCOMPARE(offered, kShippedLanguages);

    QPushButton* ok = f.find<QPushButton>("tpform", "OK");
    QString current = QStringLiteral("FRANCAIS");
    // Two changes in a row: the second opening must show the language chosen the first time, not
    // the one at start.
    for (const char* language : {"ITALIANO", "ENGLISH"}) {
        window->show();
        // The window opens on the language in use.
        QCOMPARE(window->languageBox()->currentText(), current);
        // Updated only after the opening has been checked, so the next round expects the language
        // chosen in this one.
        current = QLatin1String(language);
        window->languageBox()->setCurrentIndex(window->languageBox()->findText(QLatin1String(language)));
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        // The choice is written into the home's settings, where ShellSettings::language reads it
        // back.
        QCOMPARE(ShellSettings::language(f.home), QLatin1String(language));
        QCOMPARE(ok->font().pointSize(), QLatin1String(language) == QLatin1String("ITALIANO") ? 7 : 8);
        // The main window is left out because its title carries the product label in front of the
        // translated caption.
        for (QWidget* w : shell.translatedWindows()) {
            if (w == shell.mainWindow())
                continue;
            QCOMPARE(w->windowTitle(), f.translation(QLatin1String(language), w->objectName() + ".Caption"));
        }
    }
    // The run ends on ENGLISH, so these controls must show that language's texts.
    QCOMPARE(f.find<RadioGroup>("tpform", "rg1")->items(), QStringList({"YES", "NO"}));
    QCOMPARE(f.find<QPushButton>("tpform", "button6")->text(), QStringLiteral("SEND"));
}

void TestShell::languageWindowRefusesTyping()
{
    Fixture f;
    ApplicationShell& shell = f.start();
    TlanguageForm* window = shell.languageWindow();
    window->show();
    QComboBox* box = window->languageBox();
    // Typing into the box's line edit and erasing a character leaves the current text on FRANCAIS:
    // typed text is not taken as a language.
    QTest::keyClicks(box->lineEdit(), QStringLiteral("GERMAN"));
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(box->currentText(), QStringLiteral("FRANCAIS"));

    // OK follows the text: disabled while it is empty, enabled again with a choice.
    box->setEditText(QString());
    // An empty text disables OK; picking an entry from the list enables it again.
    QVERIFY(!window->okButton()->isEnabled());
    box->setCurrentIndex(box->findText(QStringLiteral("NEDERLANDS")));
    QVERIFY(window->okButton()->isEnabled());
}

void TestShell::qtOwnTextsFollowTheLanguage()
{
    Fixture f(QStringLiteral("FRANCAIS"));
    ApplicationShell& shell = f.start();
    // A real question, read while it is open, then answered No.
    auto buttonsOfAQuestion = [&] {
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (const QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No})
                texts << box->button(b)->text().remove(QLatin1Char('&'));
            box->button(QMessageBox::No)->click();
        });
        // Unattended mode is switched off so a real QMessageBox appears, and back on at once so
        // later boxes do not block.
        MessageBox::setUnattended(false);
        const QMessageBox::StandardButton answer =
            MessageBox::question(shell.mainWindow(), QStringLiteral("?"), QStringLiteral("?"));
        MessageBox::setUnattended(true);
        // Texts are returned only when the answer was No, so a box closed any other way gives an
        // empty list and the comparison fails.
        return answer == QMessageBox::No ? texts : QStringList();
    };
    // Qt's standard button texts follow the language chosen for the editor: FRANCAIS gives Oui and
    // Non.
    QCOMPARE(buttonsOfAQuestion(), QStringList({"Oui", "Non"}));

    TlanguageForm* window = shell.languageWindow();
    // Each switch goes through the language window, and the standard buttons must follow every
    // switch.
    for (const auto& [language, yesNo] :
         {std::pair{"NEDERLANDS", QStringList({"Ja", "Nee"})}, std::pair{"ENGLISH", QStringList({"Yes", "No"})}}) {
        window->show();
        window->languageBox()->setCurrentIndex(window->languageBox()->findText(QLatin1String(language)));
        QTest::mouseClick(window->okButton(), Qt::LeftButton);
        QCOMPARE(buttonsOfAQuestion(), yesNo);
    }
}

void TestShell::missingKeysKeepThePreviousLanguage()
{
    Fixture f;
    // PARTIAL.ini holds one translation key and one message key; every other text must stay as the
    // French one.
    writeFile(f.home.file(QStringLiteral("language/PARTIAL.ini")),
              "[Translations]\ntpform.btn11.Caption=BEGIN\n[Message]\nSystemMSG=Partial\n");
    ApplicationShell& shell = f.start();
    // The French texts are captured before the switch so they can be compared after it.
    const QString frenchTitle = shell.mainWindow()->windowTitle();
    const QString frenchFaq = f.find<QPushButton>("tpform", "btn14")->text();

    // Only btn11's caption and SystemMSG change; the FAQ button and the main title keep their
    // French texts because PARTIAL has no keys for them.
    shell.chooseLanguage(QStringLiteral("PARTIAL"));
    QCOMPARE(f.find<QPushButton>("tpform", "btn11")->text(), QStringLiteral("BEGIN"));
    QCOMPARE(f.find<QPushButton>("tpform", "btn14")->text(), frenchFaq);
    QCOMPARE(shell.mainWindow()->windowTitle(), frenchTitle);
    QCOMPARE(shell.sharedTexts().text(QStringLiteral("SystemMSG")), QStringLiteral("Partial"));
    QCOMPARE(shell.sharedTexts().text(QStringLiteral("SendingOk")),
             f.translation(QStringLiteral("FRANCAIS"), QStringLiteral("<none>")) == QStringLiteral("<missing>")
                 ? IniFile(f.home.file("language/FRANCAIS.ini")).readString("Message", "SendingOk")
                 : QString());
}

void TestShell::mainCaptionCarriesTheLabelOnce()
{
    // A language without the main window's caption key: the first showing
    // translates the main window twice, and the label must not pile up.
    Fixture f(QStringLiteral("Chinese"));
    // Chinese has no caption for the main window, so the title must be the label alone.
    IniFile(f.home.iniPath()).writeString(QStringLiteral("system"), QStringLiteral("Caption"), QStringLiteral("LABEL"));
    ApplicationShell& shell = f.start();
    QCOMPARE(shell.mainWindow()->windowTitle(), QStringLiteral("LABEL"));
    // Translating again in the same language must still leave the label once, not doubled.
    shell.chooseLanguage(QStringLiteral("Chinese"));
    QCOMPARE(shell.mainWindow()->windowTitle(), QStringLiteral("LABEL"));
}

void TestShell::templateExportOnCtrl0()
{
    Fixture f;
    ApplicationShell& shell = f.start();
    // example.ini in the home is where the export writes its template.
    const QString example = f.home.file(QStringLiteral("example.ini"));

    // With Shift added nothing is written; the plain Ctrl+0 on the history window below is what
    // exports.
    QTest::keyClick(shell.mainWindow(), Qt::Key_0, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!QFile::exists(example));

    shell.historyWindow()->show();
    QTest::keyClick(shell.historyWindow(), Qt::Key_0, Qt::ControlModifier);
    QVERIFY(QFile::exists(example));
    IniFile ini(example);
    QVERIFY(ini.sections().contains(QStringLiteral("Translations")));
    QVERIFY(ini.sections().contains(QStringLiteral("Message")));
    // The exported values are the texts the windows show at that moment, here the French ones.
    QCOMPARE(ini.readString("Translations", "tpform.btn11.Caption"), f.find<QPushButton>("tpform", "btn11")->text());
    QCOMPARE(ini.readString("Translations", "frmHistory.Caption"), shell.historyWindow()->windowTitle());
    // tpform.Exit1 gets no compared widget here; its exported caption must equal the French file's
    // entry.
    QCOMPARE(ini.readString("Translations", "tpform.Exit1.Caption"),
             f.translation(QStringLiteral("FRANCAIS"), QStringLiteral("tpform.Exit1.Caption")));
    QCOMPARE(ini.readString("Message", "SendingOk"), shell.sharedTexts().text(QStringLiteral("SendingOk")));
    // The [Message] section holds exactly as many entries as SharedTexts::exportedMessageKeys
    // lists.
    QCOMPARE(ini.entries(QStringLiteral("Message")).size(), SharedTexts::exportedMessageKeys().size());
}

void TestShell::commandTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");
    // The numbers 1, 2 and 3 follow the order of the buttons list in commandTexts: program,
    // normal, special.
    QTest::addColumn<int>("clicked"); // 1 to 3: the history button run; 0: none

    // The buttons restore the current programs and close the window again.
    QTest::newRow("ProgramShow") << "ProgramShow" << false << 1;
    // A digit after CurrenShow picks a button: 0 the normal one, 1 the special one; 5 only shows
    // the window and a letter does nothing.
    QTest::newRow("normal program") << "CurrenShow0" << false << 2;
    QTest::newRow("special program") << "CurrenShow1" << false << 3;
    QTest::newRow("other number only shows") << "CurrenShow5" << true << 0;
    QTest::newRow("letter does nothing") << "CurrenShowA" << false << 0;
    // With a character in front of HistoryShow, the text still shows the history window.
    QTest::newRow("HistoryShow") << "xHistoryShow" << true << 0;
    QTest::newRow("unknown") << "hello" << false << 0;
}

void TestShell::commandTexts()
{
    QFETCH(QString, text);
    QFETCH(bool, shown);
    QFETCH(int, clicked);

    Fixture f;
    ApplicationShell& shell = f.start();
    // This test process claims the home as the first instance, so texts sent to the home arrive
    // here and go to handleCommandText.
    SingleInstance instance(f.home.dir());
    QCOMPARE(instance.claim(), SingleInstance::Claim::First);
    connect(&instance, &SingleInstance::textReceived, &shell, &ApplicationShell::handleCommandText);

    TfrmHistory* history = shell.historyWindow();
    QList<QPushButton*> buttons = {history->currentProgramButton(), history->currentNormalButton(),
                                   history->currentSpecialButton()};
    // The spies are held through shared pointers because QSignalSpy is a QObject and cannot be
    // copied into a list.
    QList<std::shared_ptr<QSignalSpy>> spies;
    for (QPushButton* b : buttons)
        spies << std::make_shared<QSignalSpy>(b, &QPushButton::clicked);
    QSignalSpy received(&instance, &SingleInstance::textReceived);

    // Sender and receiver live in the same process; the delivery must report Sent.
    QCOMPARE(besideTheEventLoop([&] { return SingleInstance::sendText(f.home.dir(), text); }),
             SingleInstance::Delivery::Sent);
    // The checks wait until the text has arrived, so the window state and the clicks are read only
    // after it was handled.
    QTRY_COMPARE(received.count(), 1);
    QCOMPARE(history->isVisible(), shown);
    // Exactly the chosen button was clicked once and the other two never; 0 means none of them.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(spies.at(i)->count(), clicked == i + 1 ? 1 : 0);
}

void TestShell::startCommandOpensHistory_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("opens");
    // Only the exact HistoryShow command opens the window; another text or none leaves it closed.
    QTest::newRow("HistoryShow") << "HistoryShow" << true;
    QTest::newRow("other parameter") << "Other" << false;
    QTest::newRow("none") << "" << false;
}

void TestShell::startCommandOpensHistory()
{
    QFETCH(QString, command);
    QFETCH(bool, opens);
    Fixture f;
    ShellOptions options;
    options.startCommand = command;
    // With a 150 ms delay the history window is still hidden when start returns, which the next
    // check relies on.
    options.startCommandDelayMs = 150;
    ApplicationShell& shell = f.start(options);
    QVERIFY(!shell.historyWindow()->isVisible());
    if (opens) {
        QTRY_VERIFY(shell.historyWindow()->isVisible());
    } else {
        // Waiting 300 ms, twice the delay, gives a window that would open late the time to do so.
        QTest::qWait(300);
        QVERIFY(!shell.historyWindow()->isVisible());
    }
}

void TestShell::closingRemovesTemporaryBitmaps()
{
    Fixture f;
    ApplicationShell& shell = f.start();
    // Two bitmaps lie directly in the home and one in the Data1 subfolder: closing removes only
    // the first two.
    writeFile(f.home.file(QStringLiteral("1.bmp")), "BM");
    writeFile(f.home.file(QStringLiteral("Texte.0_XA0.bmp")), "BM");
    writeFile(f.home.file(QStringLiteral("Data1/kept.bmp")), "BM");
    shell.historyWindow()->show();

    // close must be accepted; closing the main window also hides the history window shown before
    // it.
    QVERIFY(shell.mainWindow()->close());
    QVERIFY(!QFile::exists(f.home.file(QStringLiteral("1.bmp"))));
    QVERIFY(!QFile::exists(f.home.file(QStringLiteral("Texte.0_XA0.bmp"))));
    QVERIFY(QFile::exists(f.home.file(QStringLiteral("Data1/kept.bmp"))));
    QVERIFY(!shell.historyWindow()->isVisible());
}

void TestShell::upgradeProgramGetsParamAsOneArgument()
{
#ifdef Q_OS_WIN
    QSKIP("the stand-in upgrade program is a shell script");
#else
    Fixture f;
    ApplicationShell& shell = f.start();
    // With no restart requested, nothing is started and the call returns false.
    QVERIFY(!shell.restartIntoUpgradeIfRequested()); // not requested

    const QString out = f.home.file(QStringLiteral("args.txt"));
    const QString program = ApplicationShell::upgradeProgramPath(f.home);
    // The script writes the argument count and the first argument to a temporary file, then
    // renames it, so the check never reads a half-written file.
    writeFile(program, "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > args.tmp && mv args.tmp args.txt\n");
    // The owner's execute bit is added so the shell can start the script.
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);

    // The parameter holds spaces, a semicolon and $( ): it must reach the program as one unchanged
    // argument, giving "1|" followed by the parameter, and no hacked file may appear.
    const QString param = QStringLiteral("UpGrade/pack 1; touch hacked $(id)");
    // These are the fields the upgrade window sets when a package asks for a restart.
    shell.upgradeWindow()->UpGradeRestar = true;
    shell.upgradeWindow()->Param = param;
    QVERIFY(shell.restartIntoUpgradeIfRequested());
    // The program runs as a separate process, so its output is waited for.
    QTRY_VERIFY(QFile::exists(out));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("1|") + param);
    QVERIFY(!QFile::exists(f.home.file(QStringLiteral("hacked"))));
#endif
}

void TestShell::upgradeAskingForRestartClosesTheEditor()
{
    Fixture f;
    ApplicationShell& shell = f.start();
    QVERIFY(shell.mainWindow()->isVisible());
    // The upgrade window's restart request alone must close both the main window and the upgrade
    // window.
    Q_EMIT shell.upgradeWindow()->restartRequested();
    QVERIFY(!shell.mainWindow()->isVisible());
    QVERIFY(!shell.upgradeWindow()->isVisible());
}

void TestShell::badConfigurationNeverStopsTheStart_data()
{
    // An empty content means no configuration file is written at all.
    QTest::addColumn<QByteArray>("content"); // empty: no file at all
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<QString>("title");

    QTest::newRow("missing") << QByteArray() << false << ShellSettings::productLabel();
    // The length 17 is given because the bytes include a zero byte, which would end a plain C
    // string; the title falls back to the product label.
    QTest::newRow("garbled") << QByteArray("\x00\xff[[system\ncommport=abc\n\xfe", 17) << false
                             << ShellSettings::productLabel();
    // Read-only: the caption and port are read from the file even though nothing can be written
    // back.
    QTest::newRow("read-only") << QByteArray("[system]\ncommport=3\nCaption=Ma pharmacie\n") << true << "Ma pharmacie";
}

void TestShell::badConfigurationNeverStopsTheStart()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readOnly);
    QFETCH(QString, title);

    // No language and no seed, so the home holds only the file written here.
    Fixture f(QString(), false);
    if (!content.isEmpty())
        writeFile(f.home.iniPath(), content);
    if (readOnly)
        QFile::setPermissions(f.home.iniPath(), QFile::ReadOwner | QFile::ReadUser);
    ApplicationShell& shell = f.start();
    QVERIFY(shell.mainWindow()->isVisible());
    QCOMPARE(shell.mainWindow()->windowTitle(), title);
    // The port comes from the file only when it can be read, 3 here; the missing and garbled cases
    // start on port 1.
    QCOMPARE(shell.startState().portNumber, readOnly ? 3 : 1);
    const IniFile ini(f.home.iniPath());
    // A writable file gets font=1 written at start; the read-only one keeps no font key, so the
    // default 0 is read.
    QCOMPARE(ini.readInt(QStringLiteral("system"), QStringLiteral("font"), 0), readOnly ? 0 : 1);
}

void TestShell::refusedLanguageWriteNamesTheFile()
{
    Fixture f;
    ApplicationShell& shell = f.start();
    QFile::setPermissions(f.home.iniPath(), QFile::ReadOwner | QFile::ReadUser);
    shell.chooseLanguage(QStringLiteral("ENGLISH"));
    // The refusal names the configuration file with the platform's separators.
    QVERIFY2(MessageBox::lastText().contains(QDir::toNativeSeparators(f.home.iniPath())),
             qPrintable(MessageBox::lastText()));
    // The windows are translated all the same; the file keeps the old value.
    QCOMPARE(f.find<QPushButton>("tpform", "button6")->text(), QStringLiteral("SEND"));
    // The setting read back is still FRANCAIS, since the file could not take the new value.
    QCOMPARE(ShellSettings::language(f.home), QStringLiteral("FRANCAIS"));
}

void TestShell::unreadFilesAreNamedAtStart_data()
{
    // A path under the home: one language file and one configuration file.
    QTest::addColumn<QString>("file"); // relative to the home
    QTest::newRow("language file") << "language/FRANCAIS.ini";
    QTest::newRow("configuration") << "vivizudu.ini";
}

// A file far beyond any real one is not read: the start goes on with the
// defaults and says which file it left aside.
void TestShell::unreadFilesAreNamedAtStart()
{
    QFETCH(QString, file);
    Fixture f;
    const QString path = f.home.file(file);
    // Resizing an unopened file by its path grows it to 5,242,880 bytes, far beyond any real one.
    QVERIFY(QFile(path).resize(5 * 1024 * 1024));

    ApplicationShell& shell = f.start();
    // The message may come after start returns, so it is waited for; it must name the path and say
    // the file is larger than allowed.
    QTRY_VERIFY2(MessageBox::lastText().contains(QDir::toNativeSeparators(path)), qPrintable(MessageBox::lastText()));
    QVERIFY2(MessageBox::lastText().contains(QStringLiteral("larger than")), qPrintable(MessageBox::lastText()));
    QVERIFY(shell.mainWindow()->isVisible());
}

void TestShell::shippedLanguagesAreComplete_data()
{
    QTest::addColumn<QString>("language");
    for (const QString& language : kShippedLanguages)
        QTest::newRow(qPrintable(language)) << language;
}

void TestShell::shippedLanguagesAreComplete()
{
    QFETCH(QString, language);
    // The windows untranslated, as they are built.
    Fixture f(QStringLiteral("none"));
    ApplicationShell& shell = f.start();
    // The language file is read from the shipped share folder, not from the test home, so the
    // shipped files are what is checked.
    const IniFile file(QDir(kShare).filePath(QStringLiteral("language/") + language + QStringLiteral(".ini")));
    QStringList missing;
    // Every window, not only those translated: a window the translation does not reach keeps its built-in texts.
    const QList<QWidget*> translated = shell.translatedWindows();
    for (QWidget* window : shell.windows()) {
        const QList<WindowText> texts = collectWindowTexts(window);
        for (const WindowText& text : texts) {
            // tpform.Caption is checked even when its built-in text is empty; any other empty text
            // needs no key.
            const bool mainCaption = text.key == QLatin1String("tpform.Caption");
            if (text.text.isEmpty() && !mainCaption)
                continue;
            // A window the translation does not reach is reported once for each text it has, which
            // the removal of duplicates below folds into one entry.
            if (!translated.contains(window))
                missing << window->objectName() + QStringLiteral(" (not translated)");
            else if (!file.contains(QStringLiteral("Translations"), text.key))
                missing << text.key;
        }
    }
    missing.removeDuplicates();
    // Each effect position from 0 to kCodeCount - 1 is turned into its code and then its key,
    // which must be in [Effects], as must the key for no effect.
    for (int position = 0; position < EffectNames::kCodeCount; ++position) {
        const QString key = EffectNames::languageKey(ItemCodes::effectCodeOfPosition(position));
        if (!file.contains(QStringLiteral("Effects"), key))
            missing << "Effects/" + key;
    }
    if (!file.contains(QStringLiteral("Effects"), EffectNames::noEffectKey()))
        missing << "Effects/" + EffectNames::noEffectKey();
    // [Message] must hold every message key and [NewMessage] every new message key.
    for (const QString& key : SharedTexts::messageKeys())
        if (!file.contains(QStringLiteral("Message"), key))
            missing << "Message/" + key;
    for (const QString& key : SharedTexts::newMessageKeys())
        if (!file.contains(QStringLiteral("NewMessage"), key))
            missing << "NewMessage/" + key;
    // Everything missing is reported at once, joined by commas.
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
}

void TestShell::untrustedInstanceIsSaidInTheHomesLanguage_data()
{
    QTest::addColumn<QString>("language");
    // The kind is stored as an int and cast back to RuntimeFolder::Problem::Kind in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("words");
    QTest::newRow("another user's lock, in French")
        << "FRANCAIS" << int(RuntimeFolder::Problem::ForeignOwner) << "appartient à l'utilisateur nobody (uid 65534)";
    QTest::newRow("an open folder, in Dutch") << "NEDERLANDS" << int(RuntimeFolder::Problem::OpenToOthers)
                                              << "Andere gebruikers kunnen de map /run/user/1000";
}

// Before any window, with only the home to go by.
void TestShell::untrustedInstanceIsSaidInTheHomesLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, kind);
    QFETCH(QString, words);
    Fixture f(language);
    // A foreign lock carries the lock file's path and its owner; an open folder carries the
    // folder's path and no owner; both have mode 0755.
    const bool lock = kind == RuntimeFolder::Problem::ForeignOwner;
    const RuntimeFolder::Problem problem{
        RuntimeFolder::Problem::Kind(kind),
        lock ? QStringLiteral("/run/user/1000/crossedit-0.lock") : QStringLiteral("/run/user/1000"),
        lock ? QStringLiteral("nobody (uid 65534)") : QString(), QStringLiteral("0755")};
    // The box is answered Ok in advance, so the report returns without waiting.
    MessageBox::setNextAnswer(QMessageBox::Ok);
    // Called before any window exists, with only the home: the words must come from the language
    // set in that home.
    ApplicationShell::reportUntrustedInstance(f.home, problem);
    QVERIFY2(MessageBox::lastText().contains(problem.path), qPrintable(MessageBox::lastText()));
    QVERIFY2(MessageBox::lastText().contains(words), qPrintable(MessageBox::lastText()));
}

void TestShell::dialogsAnswerTheKeys_data()
{
    QTest::addColumn<QString>("window");
    // The default button is also the one Tab must reach.
    QTest::addColumn<QString>("button"); // the default button, which Tab reaches too
    QTest::newRow("guide") << "frmAskOpen"
                           << "Button1";
    QTest::newRow("sign choice") << "FRegeditShow"
                                 << "btnOK";
    QTest::newRow("language") << "languageForm"
                              << "OK";
    QTest::newRow("item type") << "filetypeForm"
                               << "Button1";
    QTest::newRow("animation library") << "frmAnimationFlash"
                                       << "btnOk";
}

void TestShell::dialogsAnswerTheKeys()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    Fixture f;
    f.start();
    QDialog* dialog = nullptr;
    // The last window with that name wins; qobject_cast gives null when it is not a QDialog, which
    // fails the check below.
    for (QWidget* w : f.shell->windows()) {
        if (w->objectName() == window)
            dialog = qobject_cast<QDialog*>(w);
    }
    QVERIFY(dialog);
    auto* target = dialog->findChild<QPushButton*>(button);
    // The named button must exist and be the dialog's default button.
    QVERIFY(target && target->isDefault());
    dialog->show();
    dialog->activateWindow();
    // The dialog must be active before key clicks are sent, or they would go to another window.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    // At most 30 Tab presses, each sent to the focused widget or, when none has focus, to the
    // dialog; reaching the button proves it is in the tab chain.
    for (int presses = 0; presses < 30 && !target->hasFocus(); ++presses) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : dialog, Qt::Key_Tab);
    }
    QVERIFY(target->hasFocus());
    // Escape leaves the window, its own way out.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!dialog->isVisible());
}

QTEST_MAIN(TestShell)
#include "TestShell.moc"
