// The settings windows driven through their widgets: working hours with
// the non-stop warning, special periods, an item's date window and the
// brightness windows; what they hand to the send and keep in vivizudu.ini.

#include "Home.h"
#include "IniFile.h"
#include "ProgramStore.h"
#include "SendSettings.h"
#include "SettingsPayloads.h"
#include "main/SendWizard.h"
#include "main/Tardmoor.h"
#include "main/Ttpform.h"
#include "settings/SettingsStepDialog.h"
#include "settings/TFDTsel.h"
#include "settings/Tbrightform.h"
#include "settings/TfrmNewBright.h"
#include "settings/TfrmNonStopMsg.h"
#include "settings/TnewTime.h"
#include "settings/TtimeForm.h"
#include "shell/ApplicationShell.h"
#include "widgets/LinkLabel.h"
#include "widgets/MessageBox.h"
#include "widgets/Panel.h"
#include "widgets/RadioGroup.h"

#include "support/ShellFixture.h"
#include "support/TestFiles.h"
#include "support/WindowSteps.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <memory>

namespace {

// Drives the working-hours, special-periods, date-window and brightness windows through their real
// widgets, each test starting from a Fixture that writes a chosen vivizudu.ini before the shell is
// started. A window is confirmed or closed in one of two ways: a WhenShown callback clicks inside
// it once runForSend or editItem shows it, or the test calls showFromMenu and clicks directly.
// Time fields are mostly set through pick, which opens a field's list and triggers one entry.
// Results are read back three ways: from the widgets (workingHoursState), from the payloads
// Fixture::send assembles out of the windows' current state, and from the keys in the file.
// Writeini snapshots are checked both for exact restoration and, when refused, for leaving the
// window and the file byte-for-byte unchanged.
const QString kTime = QStringLiteral("time");
const QString kBright = QStringLiteral("bright");
// Fixed day given as the clock to each TnewTime built directly here, so default dates and payloads
// are predictable: with it, a default special-period chunk reads 203005060000.
const QDate kToday(2030, 5, 6);

// A left press in a time field, then the entry `value` of the list that
// opened; the name of that list, empty when none opened.
QString pick(QWidget* window, const QString& field, const QString& value)
{
    auto* edit = control<QLineEdit>(window, field);
    if (!edit)
        return {};
    // Press and release are sent separately to the field. Any list this opens can only be found
    // below if it is a child QMenu of window.
    QTest::mousePress(edit, Qt::LeftButton);
    QTest::mouseRelease(edit, Qt::LeftButton);
    // Only the first visible menu is examined. If it lacks the value, it is hidden and its name
    // comes back with " without <value>", so a failing QCOMPARE shows which list opened and what
    // it missed, for example "pm2 without 25".
    for (QMenu* menu : window->findChildren<QMenu*>()) {
        if (!menu->isVisible())
            continue;
        for (QAction* action : menu->actions()) {
            if (action->text() == value) {
                // The action is triggered rather than clicked, so no menu geometry is involved.
                // The returned object name is what callers compare against pm1 to pm6.
                action->trigger();
                return menu->objectName();
            }
        }
        menu->hide();
        return menu->objectName() + QStringLiteral(" without ") + value;
    }
    return {};
}

// Counts how often a window comes up.
class ShowCounter : public QObject
{
public:
    // Installs itself as an event filter on window. It has no parent, so the caller's scope
    // decides how long counting lasts.
    explicit ShowCounter(QWidget* window) { window->installEventFilter(this); }
    int count = 0;

protected:
    // Returning false lets every event, Show included, reach the window unchanged; only Show
    // events raise count.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++count;
        return false;
    }
};

// A fresh home with the shipped data and the given vivizudu.ini (empty by
// default), and a shell over it.
struct Fixture : ShellFixture
{
    // The file is written here, before any test calls start(), so the shell's first read already
    // sees the chosen contents.
    explicit Fixture(const QByteArray& ini = QByteArray()) { writeFile(home.iniPath(), ini); }

    QString key(const QString& section, const QString& key) const
    {
        return ini().readString(section, key, QStringLiteral("<none>"));
    }
    // What the next send of a program would carry, as the windows were last confirmed.
    SendSettings send(ProgramKind kind = ProgramKind::Normal) const
    {
        // Nothing is cached: each call reads the brightness code, the hours and the periods as
        // they stand. This is why brightnessChoice can see a code that changed before OK was
        // pressed.
        return SettingsPayloads::assemble(kind, shell->brightnessWindow()->code(), timeForm()->hours(),
                                          shell->specialPeriodsWindow()->periods());
    }
    TtimeForm* timeForm() const { return shell->workingHoursWindow(); }
    TfrmNonStopMsg* warning() const
    {
        // Found by object name among the shell's windows. Returns nullptr when none matches, which
        // nonStopWarning checks before using the result.
        for (QWidget* w : shell->windows()) {
            if (w->objectName() == QLatin1String("frmNonStopMsg"))
                return qobject_cast<TfrmNonStopMsg*>(w);
        }
        return nullptr;
    }
    void triggerMenu(const char* action) const
    {
        // Looked up by object name under the main window, so the names in
        // menuEntriesAskForTheSendOfTheirSettings_data must match the menu actions' object names.
        auto* entry = shell->mainWindow()->findChild<QAction*>(QLatin1String(action));
        QVERIFY(entry);
        entry->trigger();
    }
};

// Every field, flag and switch text of the working-hours window.
QStringList workingHoursState(const TtimeForm* window)
{
    // The order is fixed: 56 field texts, then 7 day flags as 0 or 1, the chk1 flag, and the texts
    // of edt1, edt2, rzdt1 and rzdt2. This is why mid(56, 7) picks exactly the seven day flags.
    QStringList state;
    for (int k = 1; k <= 56; ++k) {
        const auto* field = window->findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(k));
        // "(off)" is appended to a disabled field's text, so two states compare unequal when only
        // enablement differs.
        state << field->text() + (field->isEnabled() ? QString() : QStringLiteral("(off)"));
    }
    for (int d = 1; d <= 7; ++d)
        state << QString::number(window->findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(d))->isChecked());
    state << QString::number(window->findChild<QCheckBox*>(QStringLiteral("chk1"))->isChecked());
    for (const char* name : {"edt1", "edt2", "rzdt1", "rzdt2"})
        state << window->findChild<QLineEdit*>(QLatin1String(name))->text();
    return state;
}

QList<QPair<QString, QString>> timeKeys(const Fixture& f)
{
    // All entries of the [time] section. Used to count the keys a confirmation writes and to
    // compare the files of two homes.
    return f.ini().entries(kTime);
}

} // namespace

// Catches the diagnostic page the brightness window opens.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Every URL the https handler received, in order. init clears it before each test, and
    // diagnosticLink expects exactly one entry after one click.
    QList<QUrl> opened;
public Q_SLOTS:
    // Must stay a slot: initTestCase registers it with QDesktopServices by the name "open", and it
    // is called through that name.
    void open(const QUrl& url) { opened << url; }
};

// Test slots run in declaration order. Each slot ending in _data supplies rows to the slot of the
// same name without the suffix.
class TestSettingsWindows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void workingHoursFromAnEmptyFile();
    void validatedSnapshotRestoresEverything();
    void listsFollowTheFieldNumber_data();
    void listsFollowTheFieldNumber();
    void switchOffFollowsTheLatestEnd();
    void typedCharactersNeverReachATimeField_data();
    void typedCharactersNeverReachATimeField();
    void closingWithoutConfirmingCancels_data();
    void closingWithoutConfirmingCancels();
    void menuEntriesAskForTheSendOfTheirSettings_data();
    void menuEntriesAskForTheSendOfTheirSettings();
    void nonStopWarning();
    void writeiniRefusesWhatIsNotASnapshot_data();
    void writeiniRefusesWhatIsNotASnapshot();

    void specialPeriodsFromAnEmptyFile();
    void disabledRowSendsAnEmptyPeriod();
    void specialWriteini_data();
    void specialWriteini();
    void badStoredDateAtLoading();

    void dateWindowOfAnItem();

    void brightnessChoice_data();
    void brightnessChoice();
    void meaninglessBrightnessKeys();
    void brightnessPageFollowsTheLanguage_data();
    void brightnessPageFollowsTheLanguage();
    void diagnosticLink();

private:
    // Registered as the https URL handler for the whole run and unregistered in cleanupTestCase.
    // Being a member of the test object, it outlives every test.
    UrlCatcher m_urls;
};

void TestSettingsWindows::initTestCase()
{
    // Set once for the whole run. Tests then check message boxes afterwards through
    // MessageBox::lastText instead of answering them.
    MessageBox::setUnattended(true);
    // From here on, every https URL opened during the run goes to m_urls.open instead of leaving
    // the process.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
}

void TestSettingsWindows::cleanupTestCase()
{
    // Removes the handler registration that points at m_urls before the test object, and m_urls
    // with it, goes away.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

void TestSettingsWindows::init()
{
    // Reset before each test, so neither recorded URLs nor a queued box answer carry over from an
    // earlier test.
    m_urls.opened.clear();
    MessageBox::setNextAnswer(QMessageBox::NoButton);
}

// ---------------------------------------------------------------- working hours

void TestSettingsWindows::workingHoursFromAnEmptyFile()
{
    Fixture f;
    f.start();
    TtimeForm* window = f.timeForm();
    QStringList shown;
    // The lambda runs once runForSend shows the window. It records the defaults, then confirms
    // with Button9, which is what makes runForSend return true.
    WhenShown steps(window, [&] {
        shown = workingHoursState(window);
        clickButton(window, "Button9");
    });
    QVERIFY(window->runForSend());
    QCOMPARE(steps.runs(), 1);

    QStringList expected;
    // The defaults are 14 periods of 09:00 to 17:00, four fields each and 56 in all. They are
    // followed by seven day flags and chk1 all off, then switch-off 18:00 and switch-on 09:00.
    for (int i = 0; i < 14; ++i)
        expected << "09"
                 << "00"
                 << "17"
                 << "00";
    expected << QStringList(7, QStringLiteral("0")) << "0"
             << "18"
             << "00"
             << "09"
             << "00";
    QCOMPARE(shown, expected);
    for (const char* name : {"edt1", "edt2", "rzdt1", "rzdt2"})
        QVERIFY(!window->findChild<QLineEdit*>(QLatin1String(name))->isEnabled());

    // Seven repeats of 16 characters carry the 14 periods. With chk1 off, both switch payloads are
    // 2400, even though the switch fields show 18:00 and 09:00.
    QCOMPARE(f.send().workingHoursPayload, QByteArray("0900170009001700").repeated(7));
    QCOMPARE(f.send().switchOffPayload, QByteArray("2400"));
    QCOMPARE(f.send().switchOnPayload, QByteArray("2400"));
    // 128 characters is exactly 56 two-digit fields, 7 day flags, one more flag and four two-digit
    // switch fields: 112 + 7 + 1 + 8.
    QCOMPARE(window->snapshot().size(), 128);
    QCOMPARE(f.key(kTime, "starth1.1"), QStringLiteral("09"));
    QCOMPARE(f.key(kTime, "endh7.2"), QStringLiteral("17"));
    QCOMPARE(f.key(kTime, "non-stop4"), QStringLiteral("0"));
    QCOMPARE(f.key(kTime, "NormalCloseth"), QStringLiteral("18"));
    // Confirming an empty file writes a full set of keys: 56 field keys, 7 non-stop flags and 5
    // more, NormalCloseth among them.
    QCOMPARE(timeKeys(f).size(), 56 + 7 + 5);
}

void TestSettingsWindows::validatedSnapshotRestoresEverything()
{
    QString snapshot;
    QStringList state;
    QList<QPair<QString, QString>> keys;
    {
        Fixture f;
        f.start();
        TtimeForm* window = f.timeForm();
        window->showFromMenu();
        QCOMPARE(pick(window, "Edit1", "08"), QStringLiteral("pm1"));  // Monday opens at 08:00
        QCOMPARE(pick(window, "Edit6", "15"), QStringLiteral("pm2"));  // Tuesday at 09:15
        QCOMPARE(pick(window, "Edit31", "20"), QStringLiteral("pm1")); // Monday closes at 20:00
        window->findChild<QCheckBox*>("CheckBox3")->setChecked(true);  // Wednesday non-stop
        // The click turns chk1 on, which the empty-file test shows is needed before the four
        // switch fields are enabled; only then do the next two picks take effect.
        window->findChild<QCheckBox*>("chk1")->click();
        QCOMPARE(pick(window, "edt2", "45"), QStringLiteral("pm4"));
        QCOMPARE(pick(window, "rzdt1", "07"), QStringLiteral("pm5"));
        clickButton(window, "Button9");
        QVERIFY(!window->isVisible());
        snapshot = window->snapshot();
        state = workingHoursState(window);
        keys = timeKeys(f);
        // The switch-off hour is 20 rather than the default 18, matching the 20:00 close picked in
        // Edit31, as switchOffFollowsTheLatestEnd checks. The minute is the 45 picked in edt2.
        QCOMPARE(f.send().switchOffPayload, QByteArray("2045"));
        QCOMPARE(f.send().switchOnPayload, QByteArray("0700"));
        // Offset 32 starts the third 16-character day block, the day CheckBox3 made non-stop.
        QCOMPARE(f.send().workingHoursPayload.mid(32, 16), QByteArray("0000235923590000"));
    }
    QCOMPARE(snapshot.size(), 128);

    Fixture other;
    other.start();
    TtimeForm* window = other.timeForm();
    // Writeini on a second, fresh home must rebuild the widgets, the hours snapshot and the [time]
    // keys exactly as the first home confirmed them.
    QVERIFY(window->Writeini(snapshot));
    QCOMPARE(workingHoursState(window), state);
    QCOMPARE(window->hours().snapshot(), snapshot);
    QCOMPARE(timeKeys(other), keys);
}

void TestSettingsWindows::listsFollowTheFieldNumber_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("list");
    QTest::newRow("odd period field: hours") << "Edit29"
                                             << "18"
                                             << "pm1";
    QTest::newRow("even period field: minutes") << "Edit56"
                                                << "55"
                                                << "pm2";
    QTest::newRow("switch-off hour") << "edt1"
                                     << "22"
                                     << "pm3";
    QTest::newRow("switch-off minute") << "edt2"
                                       << "05"
                                       << "pm4";
    QTest::newRow("switch-on hour") << "rzdt1"
                                    << "06"
                                    << "pm5";
    QTest::newRow("switch-on minute") << "rzdt2"
                                      << "30"
                                      << "pm6";
}

void TestSettingsWindows::listsFollowTheFieldNumber()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, list);
    Fixture f("[time]\nNormalCheck=1\n");
    f.start();
    TtimeForm* window = f.timeForm();
    window->showFromMenu();
    // Each row checks two things: the list that opened, and that the chosen entry landed in the
    // field. pick returns an empty name when no list opened at all.
    QCOMPARE(pick(window, field, value), list);
    QCOMPARE(control<QLineEdit>(window, field)->text(), value);
    window->close();
}

void TestSettingsWindows::switchOffFollowsTheLatestEnd()
{
    // The latest end in the file is the seventh day's second period at 19:30. Picking 17 as the
    // switch-off hour is raised to 19, and the minute follows to 30.
    Fixture f("[time]\nNormalCheck=1\nendh7.2=19\nendm7.2=30\n");
    f.start();
    TtimeForm* window = f.timeForm();
    window->showFromMenu();
    QCOMPARE(pick(window, "edt1", "17"), QStringLiteral("pm3"));
    QCOMPARE(control<QLineEdit>(window, "edt1")->text(), QStringLiteral("19"));
    QCOMPARE(control<QLineEdit>(window, "edt2")->text(), QStringLiteral("30"));
    clickButton(window, "Button9");
    QCOMPARE(f.send().switchOffPayload, QByteArray("1930"));
}

void TestSettingsWindows::typedCharactersNeverReachATimeField_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::newRow("working hours, period") << "timeForm"
                                           << "Edit1";
    QTest::newRow("working hours, switch-on") << "timeForm"
                                              << "rzdt2";
    QTest::newRow("special periods") << "newTime"
                                     << "Edit7";
    QTest::newRow("date window") << "FDTsel"
                                 << "Edit3";
}

void TestSettingsWindows::typedCharactersNeverReachATimeField()
{
    QFETCH(QString, window);
    QFETCH(QString, field);
    Fixture f;
    f.start();
    QWidget* target = nullptr;
    // Searched by object name among the shell's windows; the last match wins. The QVERIFY below
    // stops the row when none matches.
    for (QWidget* w : f.shell->windows()) {
        if (w->objectName() == window)
            target = w;
    }
    QVERIFY(target);
    auto* edit = control<QLineEdit>(target, field);
    QVERIFY(edit);
    // setText bypasses key handling to give a known start. Typed digits, Backspace and a Ctrl+V
    // paste of a valid hour must all leave 08, so values can only arrive from the lists.
    edit->setText(QStringLiteral("08"));
    QGuiApplication::clipboard()->setText(QStringLiteral("23"));
    QTest::keyClicks(edit, QStringLiteral("1745"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("08"));
}

void TestSettingsWindows::closingWithoutConfirmingCancels_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("working hours") << "timeForm";
    QTest::newRow("special periods") << "newTime";
    QTest::newRow("brightness") << "frmNewBright";
}

void TestSettingsWindows::closingWithoutConfirmingCancels()
{
    QFETCH(QString, window);
    Fixture f;
    ApplicationShell& shell = f.start();
    SettingsStepDialog* dialog = nullptr;
    // All three windows are SettingsStepDialogs, so one path serves every row. Any name other than
    // the first two falls through to the brightness window.
    if (window == QLatin1String("timeForm"))
        dialog = shell.workingHoursWindow();
    else if (window == QLatin1String("newTime"))
        dialog = shell.specialPeriodsWindow();
    else
        dialog = shell.brightnessWindow();
    QString brightnessBefore = f.key(kBright, "brightauto");
    // Closing from inside the shown window ends runForSend without a confirmation, which must
    // report false.
    WhenShown steps(dialog, [&] { dialog->close(); });
    QVERIFY(!dialog->runForSend());
    QCOMPARE(steps.runs(), 1);
    QCOMPARE(f.key(kBright, "brightauto"), brightnessBefore);
    QVERIFY(f.ini().entries(kTime).isEmpty());
}

void TestSettingsWindows::menuEntriesAskForTheSendOfTheirSettings_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("confirm");
    QTest::newRow("brightness") << "BRIGHTNESSCONTROL1"
                                << "frmNewBright"
                                << "Button1";
    QTest::newRow("working hours") << "WORKINGHOURSCONTROL1"
                                   << "timeForm"
                                   << "Button9";
}

void TestSettingsWindows::menuEntriesAskForTheSendOfTheirSettings()
{
    QFETCH(QString, action);
    QFETCH(QString, window);
    QFETCH(QString, confirm);
    Fixture f;
    ApplicationShell& shell = f.start();
    SettingsStepDialog* dialog = window == QLatin1String("timeForm")
                                     ? static_cast<SettingsStepDialog*>(shell.workingHoursWindow())
                                     : shell.brightnessWindow();
    // The spy counts every sendRequested emission, whether the window was opened from the menu or
    // by runForSend.
    QSignalSpy sends(dialog, &SettingsStepDialog::sendRequested);
    // The windows alone: what is sent is the wizard's test.
    QObject::disconnect(dialog, &SettingsStepDialog::sendRequested, &shell.sendWizard(), nullptr);

    // Closed with the window's close box: nothing is sent.
    f.triggerMenu(qPrintable(action));
    // Opened from the menu, the window must be visible and not modal.
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
    dialog->close();
    QCOMPARE(sends.count(), 0);

    f.triggerMenu(qPrintable(action));
    // Confirming a window opened from the menu hides it and emits sendRequested exactly once.
    clickButton(dialog, qPrintable(confirm));
    QVERIFY(!dialog->isVisible());
    QCOMPARE(sends.count(), 1);

    // In the send wizard the same confirmation sends nothing by itself.
    WhenShown steps(dialog, [&] { clickButton(dialog, qPrintable(confirm)); });
    // The count stays at 1: confirming under runForSend makes it return true without a second
    // emission.
    QVERIFY(dialog->runForSend());
    QCOMPARE(sends.count(), 1);
}

void TestSettingsWindows::nonStopWarning()
{
    // Monday non-stop, Wednesday not: at loading every day follows Monday.
    Fixture f("[time]\nnon-stop1=1\nnon-stop3=0\n");
    f.start();
    TtimeForm* window = f.timeForm();
    // The warning is a separate shell window found by name. ShowCounter counts each time it
    // appears, including times no armed WhenShown answers it.
    TfrmNonStopMsg* warning = f.warning();
    QVERIFY(warning);
    ShowCounter shown(warning);
    struct Seen
    {
        bool upper = false;
        bool lower = false;
        QColor colour;
    } seen;
    // Each call arms a WhenShown for the next appearance of the warning. It records which panel
    // shows and the checkbox text colour, then clicks button; seen is captured by reference so the
    // test reads it afterwards.
    auto answer = [&](const char* button) {
        return std::make_unique<WhenShown>(warning, [&seen, warning, button] {
            seen.upper = warning->findChild<Panel*>("Panel1")->isVisibleTo(warning);
            seen.lower = warning->findChild<Panel*>("Panel2")->isVisibleTo(warning);
            seen.colour = warning->findChild<QCheckBox*>("CheckBox1")->palette().color(QPalette::WindowText);
            clickButton(warning, button);
        });
    };

    auto loading = answer("btnNO"); // would answer a warning at loading
    window->showFromMenu();
    // Loading Monday's flag into every day raises no warning; neither the armed answer nor the
    // counter saw a show.
    QCOMPARE(loading->runs(), 0);
    QCOMPARE(shown.count, 0);
    // The armed WhenShown is destroyed here; left alive, it would also react to the warnings
    // raised below.
    loading.reset();
    // The seven day flags are all 1 even though the file set Wednesday to 0, and non-stop keeps
    // fields such as Edit9 and Edit37 disabled.
    QCOMPARE(workingHoursState(window).mid(56, 7), QStringList(7, QStringLiteral("1")));
    QVERIFY(!control<QLineEdit>(window, "Edit9")->isEnabled());
    QVERIFY(!control<QLineEdit>(window, "Edit37")->isEnabled());

    auto* master = control<QCheckBox>(window, "chk_Main_Non_Stop");
    QVERIFY(master->isChecked());

    // Turning non-stop off shows only the lower panel, with red checkbox text. Answering No clears
    // every day flag and enables the fields.
    auto no = answer("btnNO");
    master->click(); // non-stop off
    QCOMPARE(no->runs(), 1);
    QVERIFY(!seen.upper && seen.lower);
    QCOMPARE(seen.colour, QColor(Qt::red));
    QCOMPARE(workingHoursState(window).mid(56, 7), QStringList(7, QStringLiteral("0")));
    QVERIFY(control<QLineEdit>(window, "Edit9")->isEnabled());

    // Turning non-stop on shows only the upper panel. Answering OK turns the warning off for later
    // changes, as warningEnabled() and the show count of 2 confirm.
    auto ok = answer("btnOK");
    master->click(); // non-stop on
    QCOMPARE(ok->runs(), 1);
    QVERIFY(seen.upper && !seen.lower);
    QVERIFY(!warning->warningEnabled());
    QCOMPARE(shown.count, 2);

    auto after = answer("btnNO");
    master->click(); // answered OK: not shown again
    QCOMPARE(after->runs(), 0);
    QCOMPARE(shown.count, 2);
    // The change itself still takes place without the warning.
    QVERIFY(!master->isChecked());

    // Closed without "Valider" and shown again: the file's days are back.
    window->close();
    // Reopening reloads from the file, which was never written, so the master box and all days are
    // on again.
    window->showFromMenu();
    QVERIFY(master->isChecked());
    QCOMPARE(workingHoursState(window).mid(56, 7), QStringList(7, QStringLiteral("1")));
    window->close();
}

void TestSettingsWindows::writeiniRefusesWhatIsNotASnapshot_data()
{
    // A default WorkingHours snapshot is the base that each bad row alters by one step.
    const QString good = WorkingHours().snapshot();
    QTest::addColumn<QString>("text");
    QTest::newRow("empty program file") << QString();
    QTest::newRow("one short") << good.left(127);
    // Lengths 127 and 129 bracket the 128 characters a working-hours snapshot has.
    QTest::newRow("one long") << good + QLatin1Char('0');
    QTest::newRow("special-period snapshot")
        << QStringLiteral("01-01-2030").repeated(6) + QString(27, QLatin1Char('0'));
    // The hour row replaces the first two characters with 25; the letter row puts x at position
    // 119.
    QTest::newRow("hour 25") << QString(good).replace(0, 2, QStringLiteral("25"));
    QTest::newRow("letter") << QString(good).replace(119, 1, QLatin1Char('x'));
}

void TestSettingsWindows::writeiniRefusesWhatIsNotASnapshot()
{
    QFETCH(QString, text);
    // starth2.1=07 makes the loaded state differ from the defaults, so a refusal that reset the
    // window would show up in the comparison.
    Fixture f("[time]\nstarth2.1=07\n");
    f.start();
    TtimeForm* window = f.timeForm();
    // Shown and closed once, so the window holds the file's state before it is recorded.
    window->showFromMenu();
    window->close();
    const QStringList before = workingHoursState(window);
    const QByteArray file = readFile(f.home.iniPath());
    // Each refusal must log this warning. QTest fails the row if an ignored message never arrives.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not a working-hours snapshot")));
    QVERIFY(!window->Writeini(text));
    QCOMPARE(workingHoursState(window), before);
    // The file must be byte-for-byte the same, so a refused Writeini writes nothing at all.
    QCOMPARE(readFile(f.home.iniPath()), file);
}

// ---------------------------------------------------------------- special periods

void TestSettingsWindows::specialPeriodsFromAnEmptyFile()
{
    Fixture f;
    // Built directly, outside the shell, with the ini path and a clock fixed at kToday, so the
    // default dates never depend on the real day.
    TnewTime window(f.home.iniPath(), [] { return kToday; });
    QList<QDate> dates;
    QStringList fields;
    QList<bool> enabled;
    WhenShown steps(&window, [&] {
        for (int i = 1; i <= 6; ++i) {
            auto* picker = control<QDateEdit>(&window, QStringLiteral("DateTimePicker%1").arg(i));
            dates << picker->date();
            enabled << picker->isEnabled();
            QCOMPARE(picker->displayFormat(), QStringLiteral("dd-MM-yyyy"));
            QVERIFY(picker->calendarPopup());
        }
        for (int n = 1; n <= 12; ++n)
            fields << control<QLineEdit>(&window, QStringLiteral("Edit%1").arg(n))->text();
        clickButton(&window, "Button1");
    });
    QVERIFY(window.runForSend());
    // From an empty file, all six dates default to today, all twelve fields to 00, and every date
    // picker is enabled.
    QCOMPARE(dates, QList<QDate>(6, kToday));
    QCOMPARE(fields, QStringList(12, QStringLiteral("00")));
    QCOMPARE(enabled, QList<bool>(6, true));
    // Six 12-character chunks, one per date picker: its date as yyyyMMdd, then two two-digit
    // fields.
    QCOMPARE(window.periods().payload(), QByteArray("203005060000").repeated(6));
    // Dates are stored in the same dd-MM-yyyy form the pickers display.
    QCOMPARE(f.key(kTime, "SpecialTimeYear6"), QStringLiteral("06-05-2030"));
    QCOMPARE(f.key(kTime, "SpecialTime12"), QStringLiteral("00"));
    QCOMPARE(f.key(kTime, "SpecialTimeCheck2"), QStringLiteral("0"));
}

void TestSettingsWindows::disabledRowSendsAnEmptyPeriod()
{
    Fixture f;
    TnewTime window(f.home.iniPath(), [] { return kToday; });
    WhenShown steps(&window, [&] {
        // Row 2 spans DateTimePicker3 and 4 and Edit5 to Edit8; the checks after the chk2 click
        // show that all six follow that box.
        control<QDateEdit>(&window, "DateTimePicker3")->setDate(kToday.addDays(2));
        QCOMPARE(pick(&window, "Edit5", "08"), QStringLiteral("pm1"));
        // The start of a row is also its end until the end is picked.
        QCOMPARE(control<QLineEdit>(&window, "Edit7")->text(), QStringLiteral("08"));
        control<QDateEdit>(&window, "DateTimePicker4")->setDate(kToday.addDays(5));
        QCOMPARE(pick(&window, "Edit8", "30"), QStringLiteral("pm2"));
        // The last row follows the entries before it.
        QCOMPARE(control<QDateEdit>(&window, "DateTimePicker6")->date(), kToday.addDays(5));
        // Disabling the row greys its six controls but leaves the next row's DateTimePicker5
        // usable.
        control<QCheckBox>(&window, "chk2")->click();
        for (const char* name : {"DateTimePicker3", "DateTimePicker4", "Edit5", "Edit6", "Edit7", "Edit8"})
            QVERIFY(!control<QWidget>(&window, QLatin1String(name))->isEnabled());
        QVERIFY(control<QWidget>(&window, "DateTimePicker5")->isEnabled());
        clickButton(&window, "Button1");
    });
    QVERIFY(window.runForSend());
    const QByteArray payload = window.periods().payload();
    // The chunk at offset 24 is DateTimePicker3's day, kToday plus 2, followed by Edit5's 08 and
    // Edit6's 00.
    QCOMPARE(payload.mid(24, 12), QByteArray("203005080800"));
    // The disabled row's end chunk repeats its start chunk, so the row sends an empty period,
    // whatever end date it held.
    QCOMPARE(payload.mid(36, 12), payload.mid(24, 12));
    QCOMPARE(f.key(kTime, "SpecialTimeCheck2"), QStringLiteral("1"));
    QCOMPARE(f.key(kTime, "SpecialTimeYear4"), QStringLiteral("11-05-2030")); // kept for when the row returns
}

void TestSettingsWindows::specialWriteini_data()
{
    // Built on kToday's defaults. The assertions in specialWriteini show that pickDate(2) lands in
    // DateTimePicker3, pickField(4) in Edit4 and setRowDisabled(3) in chk3.
    SpecialPeriods periods(kToday);
    periods.pickDate(1, QDate(2031, 1, 2));
    periods.pickField(1, QStringLiteral("08"));
    periods.pickDate(2, QDate(2031, 1, 4));
    periods.pickField(4, QStringLiteral("30"));
    periods.setRowDisabled(3, true);
    // The snapshot has 87 characters: six 10-character dates, twelve 2-character fields and three
    // row flags.
    const QString good = periods.snapshot();

    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<QString>("message"); // empty: no box
    QTest::newRow("validated snapshot") << good << true << QString();
    // 87 zeros contain no date dashes; they are refused quietly, with no box.
    QTest::newRow("no dash: ignored") << QString(87, QLatin1Char('0')) << false << QString();
    QTest::newRow("empty program file") << QString() << false << QString();
    // Day 32 makes the first date invalid. The box then names the section, the whole text and the
    // expected date format.
    const QString badDate = QString(good).replace(0, 2, QStringLiteral("32"));
    QTest::newRow("bad date") << badDate << false << QStringLiteral("time:") + badDate + QStringLiteral("\ndd-MM-yyyy");
    // Position 86 is the last character of the 87, the third row's flag.
    const QString badFlag = QString(good).replace(86, 1, QLatin1Char('x'));
    QTest::newRow("bad flag") << badFlag << false << QStringLiteral("time:") + badFlag + QStringLiteral("\ndd-MM-yyyy");
}

void TestSettingsWindows::specialWriteini()
{
    QFETCH(QString, text);
    QFETCH(bool, restored);
    QFETCH(QString, message);
    Fixture f;
    TnewTime window(f.home.iniPath(), [] { return kToday; });
    const QByteArray file = readFile(f.home.iniPath());
    // A first box sets lastText to a known marker. A row that must show no box can then prove the
    // marker was not replaced.
    MessageBox::information(nullptr, QString(), QStringLiteral("no box yet"));
    if (!message.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("snapshot not readable")));

    QCOMPARE(window.Writeini(text), restored);
    QCOMPARE(MessageBox::lastText(), message.isEmpty() ? QStringLiteral("no box yet") : message);
    if (!restored) {
        // A refusal leaves the file's bytes as they were and the window at the kToday defaults.
        QCOMPARE(readFile(f.home.iniPath()), file);
        QCOMPARE(window.periods().snapshot(), SpecialPeriods(kToday).snapshot());
        return;
    }
    // A restore must match the text exactly, reach the widgets, and reach the file, as
    // SpecialPeriods::load reads back.
    QCOMPARE(window.periods().snapshot(), text);
    QCOMPARE(control<QDateEdit>(&window, "DateTimePicker1")->date(), QDate(2031, 1, 2));
    QCOMPARE(control<QDateEdit>(&window, "DateTimePicker3")->date(), QDate(2031, 1, 4));
    QCOMPARE(control<QLineEdit>(&window, "Edit1")->text(), QStringLiteral("08"));
    QCOMPARE(control<QLineEdit>(&window, "Edit4")->text(), QStringLiteral("30"));
    QVERIFY(control<QCheckBox>(&window, "chk3")->isChecked());
    QVERIFY(!control<QWidget>(&window, "DateTimePicker6")->isEnabled());
    QCOMPARE(SpecialPeriods::load(f.ini(), kToday).snapshot(), text);
}

void TestSettingsWindows::badStoredDateAtLoading()
{
    // Date 1 is in dd-MM-yyyy form and date 2 in year-first form. SpecialTime1=10 would fill Edit1
    // if loading got that far.
    Fixture f("[time]\nSpecialTimeYear1=24-12-2031\nSpecialTimeYear2=2031-12-24\nSpecialTime1=10\n");
    TnewTime window(f.home.iniPath(), [] { return kToday; });
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("hold a date that is not")));
    // The action is empty, so nothing is confirmed; runForSend can only report false, and the box
    // holds the expected date format alone.
    WhenShown steps(&window, [] {});
    QVERIFY(!window.runForSend());
    QCOMPARE(MessageBox::lastText(), QStringLiteral("dd-MM-yyyy"));
    QCOMPARE(control<QDateEdit>(&window, "DateTimePicker1")->date(), QDate(2031, 12, 24));
    // The loading stopped there: the fields keep what they showed.
    QCOMPARE(control<QLineEdit>(&window, "Edit1")->text(), QStringLiteral("00"));
}

// ---------------------------------------------------------------- date window of an item

void TestSettingsWindows::dateWindowOfAnItem()
{
    Fixture f;
    ApplicationShell& shell = f.start();
    ProgramStore& store = shell.programs();
    // One committed Normal item gives list index 0 with the caption 1:Texte.0. Index 1 does not
    // exist, and editItem on it returns false.
    QVERIFY(store.createPending(ProgramKind::Normal, TheAnimationItem(), QStringLiteral("Texte.0")));
    QVERIFY(store.commitPending(ProgramKind::Normal));
    ProgramListModel& list = store.list(ProgramKind::Normal);
    QCOMPARE(list.caption(0), QStringLiteral("1:Texte.0"));
    TFDTsel* window = shell.dateWindowEditor();

    QVERIFY(!window->editItem(store, ProgramKind::Normal, 1)); // no such item
    WhenShown steps(window, [&] {
        control<RadioGroup>(window, "rg1")->button(0)->click();
        QVERIFY(!control<QCheckBox>(window, "CheckBox1")->isChecked());
        control<QCalendarWidget>(window, "cal1")->setSelectedDate(QDate(2024, 3, 1));
        control<QCalendarWidget>(window, "cal2")->setSelectedDate(QDate(2024, 3, 5));
        // An end date earlier than the start is refused, so edt2 keeps the previous end, as the
        // next two checks show.
        control<QCalendarWidget>(window, "cal2")->setSelectedDate(QDate(2024, 2, 20)); // before the start: refused
        QCOMPARE(control<QLineEdit>(window, "edt1")->text(), DateWindowEditor::shortDate(QDate(2024, 3, 1)));
        QCOMPARE(control<QLineEdit>(window, "edt2")->text(), DateWindowEditor::shortDate(QDate(2024, 3, 5)));
        QCOMPARE(pick(window, "Edit1", "08"), QStringLiteral("pm1"));
        QCOMPARE(pick(window, "Edit2", "30"), QStringLiteral("pm2"));
        QCOMPARE(pick(window, "Edit3", "19"), QStringLiteral("pm1"));
        QCOMPARE(pick(window, "Edit4", "00"), QStringLiteral("pm2"));
        // Button1 confirms, so editItem returns true and the item's stored record is written.
        clickButton(window, "Button1");
    });
    QVERIFY(window->editItem(store, ProgramKind::Normal, 0));
    QCOMPARE(steps.runs(), 1);
    const TheDateAndTime& windows = store.dateWindows();
    // The first ten stored bytes are compared with the hex form of the chosen dates and times.
    // Flag 1 is set by the confirmed window and cleared again by cancelItem below; Ctimeflag stays
    // 0.
    QCOMPARE(windows.date_time(0).left(10), QByteArray::fromHex("24030124030508301900"));
    QCOMPARE(int(windows.flag(0)), 1);
    QCOMPARE(int(windows.Ctimeflag), 0);
    QCOMPARE(windows.dates(0), DateWindowEditor::shortDate(QDate(2024, 3, 1)));
    // The caption gains the day/month span before the item number, both in the store's list and in
    // the model the view shows.
    QCOMPARE(list.caption(0), QStringLiteral("1/3 To 5/3  1:Texte.0"));
    QCOMPARE(list.visibleModel()->index(0, 0).data().toString(), QStringLiteral("1/3 To 5/3  1:Texte.0"));

    // "Cancel" changes nothing; shown again, the window shows the stored one.
    QStringList reopened;
    WhenShown cancel(window, [&] {
        for (const char* name : {"edt1", "edt2", "Edit1", "Edit2", "Edit3", "Edit4"})
            reopened << control<QLineEdit>(window, QLatin1String(name))->text();
        // A field changed before Button2 must not reach the store.
        pick(window, "Edit1", "10");
        clickButton(window, "Button2");
    });
    QVERIFY(!window->editItem(store, ProgramKind::Normal, 0));
    // Reopening shows what was stored rather than defaults: both dates and the four time fields.
    QCOMPARE(reopened, QStringList({windows.dates(0), windows.datee(0), "08", "30", "19", "00"}));
    QCOMPARE(windows.date_time(0).left(10), QByteArray::fromHex("24030124030508301900"));

    // cancelItem is static and works on the store alone. The caption, the flag and the first
    // Tanswer byte return to their values without a window.
    TFDTsel::cancelItem(store, ProgramKind::Normal, 0);
    QCOMPARE(list.caption(0), QStringLiteral("1:Texte.0"));
    QCOMPARE(int(windows.flag(0)), 0);
    QCOMPARE(windows.Tanswer(0).at(0), '\0');
}

// ---------------------------------------------------------------- brightness

void TestSettingsWindows::brightnessChoice_data()
{
    QTest::addColumn<bool>("special");
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("autoKey");
    QTest::addColumn<QString>("levelKey");
    QTest::addColumn<QByteArray>("code");
    // btn7 to btn10 are the choices used here. Each row names the keys and the two-byte code its
    // button must give.
    QTest::newRow("Forte") << false << QByteArray() << "btn10"
                           << "2"
                           << "3" << QByteArray("\xDC\x33");
    QTest::newRow("Forte, special program") << true << QByteArray() << "btn10"
                                            << "2"
                                            << "3" << QByteArray("\xDE\x33");
    // Starting from brightauto=2 and bright=2, btn8 keeps the mode and changes the level key to 1.
    QTest::newRow("Faible over Normale") << false << QByteArray("[bright]\nbrightauto=2\nbright=2\n") << "btn8"
                                         << "2"
                                         << "1" << QByteArray("\xDC\x31");
    // btn7 sets brightauto to 1 and leaves the stored level 2 in place, while the code changes.
    QTest::newRow("Automatique keeps the level") << false << QByteArray("[bright]\nbrightauto=2\nbright=2\n") << "btn7"
                                                 << "1"
                                                 << "2" << QByteArray("\xDC\x30");
}

void TestSettingsWindows::brightnessChoice()
{
    QFETCH(bool, special);
    QFETCH(QByteArray, ini);
    QFETCH(QString, button);
    QFETCH(QString, autoKey);
    QFETCH(QString, levelKey);
    QFETCH(QByteArray, code);
    Fixture f(ini);
    ApplicationShell& shell = f.start();
    // editing picks which program the window works on; Special puts an S before the key names and
    // changes the code.
    shell.programs().editing = special ? ProgramKind::Special : ProgramKind::Normal;
    TfrmNewBright* window = shell.brightnessWindow();
    QByteArray codeBeforeOk;
    int highlighted = -2;
    WhenShown steps(window, [&] {
        clickButton(window, qPrintable(button));
        codeBeforeOk = f.send().brightnessCode;
        // Both values are read inside the window, after the button and before OK, to show that a
        // button takes effect at once.
        highlighted = window->highlighted();
        QVERIFY(control<QPushButton>(window, button)->property("selected").toBool());
        clickButton(window, "Button1");
    });
    QVERIFY(window->runForSend());
    QCOMPARE(codeBeforeOk, code); // set at once by the button
    // highlighted is the button number minus 7: btn7 gives 0, btn8 gives 1 and btn10 gives 3.
    QCOMPARE(highlighted, button.mid(3).toInt() - 7);
    QCOMPARE(f.send().brightnessCode, code);

    const QString prefix = special ? QStringLiteral("S") : QString();
    const QString other = special ? QString() : QStringLiteral("S");
    QCOMPARE(f.key(kBright, prefix + "brightauto"), autoKey);
    QCOMPARE(f.key(kBright, prefix + "bright"), levelKey);
    QCOMPARE(f.key(kBright, other + "brightauto"), QStringLiteral("<none>")); // the other program's keys stay

    // The holder shows what was written.
    Tbrightform* holder = shell.brightnessSetting();
    // The holder is a separate window. Its current values and radio buttons must reflect the keys
    // written by OK.
    QCOMPARE(holder->current().autoValue, autoKey.toInt());
    QCOMPARE(holder->current().level, levelKey.toInt());
    QCOMPARE(control<QRadioButton>(holder, "RadioButton1")->isChecked(), autoKey == QLatin1String("1"));
    QCOMPARE(control<QRadioButton>(holder, "RadioButton2")->isChecked(), autoKey == QLatin1String("2"));
}

void TestSettingsWindows::meaninglessBrightnessKeys()
{
    Fixture f("[bright]\nbrightauto=2\nbright=3\n");
    ApplicationShell& shell = f.start();
    Tbrightform* holder = shell.brightnessSetting();
    // With brightauto=2 and bright=3, FormShow checks RadioButton5 and leaves it enabled.
    holder->FormShow();
    QVERIFY(control<QRadioButton>(holder, "RadioButton5")->isChecked());
    QVERIFY(control<QRadioButton>(holder, "RadioButton5")->isEnabled());

    // Values that mean nothing leave the buttons and highlight nothing.
    IniFile(f.home.iniPath()).writeString(kBright, "brightauto", "7");
    TfrmNewBright* window = shell.brightnessWindow();
    int highlighted = -2;
    WhenShown steps(window, [&] {
        highlighted = window->highlighted();
        clickButton(window, "Button1");
    });
    QVERIFY(window->runForSend());
    // -1 means no button is highlighted, and the holder's radio buttons keep their earlier choice.
    QCOMPARE(highlighted, -1);
    QVERIFY(control<QRadioButton>(holder, "RadioButton2")->isChecked());
    QVERIFY(control<QRadioButton>(holder, "RadioButton5")->isChecked());
    // "OK" saved what the buttons showed.
    QCOMPARE(f.key(kBright, "brightauto"), QStringLiteral("2"));
    // This is the same code as the Forte row of brightnessChoice, since the shown state was mode 2
    // with level 3.
    QCOMPARE(f.send().brightnessCode, QByteArray("\xDC\x33"));

    // "Automatique" disables the levels; "Valider" writes the mode alone.
    control<QRadioButton>(holder, "RadioButton1")->click();
    // Choosing automatic disables level buttons such as RadioButton3 and unchecks RadioButton2.
    QVERIFY(!control<QRadioButton>(holder, "RadioButton3")->isEnabled());
    QVERIFY(!control<QRadioButton>(holder, "RadioButton2")->isChecked());
    control<QPushButton>(holder, "Button1")->click(); // the holder is never shown
    // Only brightauto changes; bright keeps 3 although its buttons were disabled.
    QCOMPARE(f.key(kBright, "brightauto"), QStringLiteral("1"));
    QCOMPARE(f.key(kBright, "bright"), QStringLiteral("3"));
}

void TestSettingsWindows::brightnessPageFollowsTheLanguage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("firstLine");
    QTest::newRow("FRANCAIS") << "FRANCAIS" << 0 << "Si votre croix est trop lumineuse";
    QTest::newRow("ENGLISH") << "ENGLISH" << 1 << "If your cross is too bright";
    QTest::newRow("ITALIANO") << "ITALIANO" << 2 << "Se la tua croce è troppo luminosa";
    QTest::newRow("NEDERLANDS") << "NEDERLANDS" << 3 << "Als uw kruis te helder";
    // An unknown language falls back to page 3, the same page as NEDERLANDS.
    QTest::newRow("no file: the Dutch page") << "Chinese" << 3 << "Als uw kruis te helder";
}

void TestSettingsWindows::brightnessPageFollowsTheLanguage()
{
    QFETCH(QString, language);
    QFETCH(int, page);
    QFETCH(QString, firstLine);
    // Only the [Language] key is written; with no brightness keys, the window starts in automatic
    // mode.
    Fixture f("[Language]\nLanguage=" + language.toUtf8() + "\n");
    ApplicationShell& shell = f.start();
    TfrmNewBright* window = shell.brightnessWindow();
    window->showFromMenu();
    auto* pages = control<QStackedWidget>(window, "PageControl1");
    QCOMPARE(pages->currentIndex(), page);
    // The first QTextEdit on the current page; it must be read-only and open with the row's line.
    auto* text = pages->currentWidget()->findChild<QTextEdit*>();
    QVERIFY(text->isReadOnly());
    QVERIFY(text->toPlainText().startsWith(firstLine));
    // The distributor the contact window names, no other.
    const auto* company = shell.contactWindow()->findChild<QLabel*>(QStringLiteral("lblCompany"));
    QVERIFY(company);
    // The page must end with the contact window's company label and a full stop. On failure, the
    // whole text is printed.
    QVERIFY2(text->toPlainText().endsWith(company->text() + QLatin1Char('.')), qPrintable(text->toPlainText()));
    QCOMPARE(window->highlighted(), 0); // no keys: automatic
    window->close();
}

void TestSettingsWindows::diagnosticLink()
{
    // Over 200 characters long, so the label must elide it. The window takes the address from the
    // DiagnosticUrl key of [system].
    const QString address = QStringLiteral("https://sav.example.org/Sav/Diagnostic?tm=") +
                            QString(200, QLatin1Char('7')) + QStringLiteral("&rp=2&c=3");
    Fixture f("[Language]\nLanguage=ENGLISH\n[system]\nDiagnosticUrl=" + address.toUtf8() + "\n");
    ApplicationShell& shell = f.start();
    TfrmNewBright* window = shell.brightnessWindow();
    window->showFromMenu();
    auto* link = control<LinkLabel>(window, "lbl2");
    QVERIFY(link->isVisible());
    QVERIFY(link->font().underline());
    // The elided text ends in U+2026, and what precedes that character must be a prefix of the
    // address; the tooltip carries the whole address.
    QVERIFY(link->text().endsWith(QChar(0x2026)));
    QVERIFY(address.startsWith(link->text().chopped(1)));
    QCOMPARE(link->toolTip(), address);
    // The click goes through QDesktopServices, whose https handler is m_urls, so exactly the full
    // address must be recorded, once.
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(m_urls.opened, QList<QUrl>({QUrl(address)}));
    window->close();

    // Without the setting there is no page to go to, and no link shows.
    IniFile(f.home.iniPath()).removeKey("system", "DiagnosticUrl");
    window->showFromMenu();
    // Once the key is removed and the window shown again, diagnosticUrl() is invalid and the link
    // stays hidden.
    QVERIFY(!window->diagnosticUrl().isValid());
    QVERIFY(!link->isVisible());
    window->close();
}

// QTEST_MAIN supplies main(). It builds the application object and runs the private slots in
// declaration order, with init before each test function.
QTEST_MAIN(TestSettingsWindows)
#include "TestSettingsWindows.moc"
