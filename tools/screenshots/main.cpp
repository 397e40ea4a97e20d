// screenshots: renders every window of the editor, in each shipped language,
// into PNG files under the offscreen platform, from a seeded home with a
// small program: the main window with both programs and a preview frame, the
// send's settings windows, the history, the upgrade window, the port settings
// and the port error window, the status window after a successful and after
// a failed send.
//
//   screenshots OUTDIR [--docs DOCDIR]
//
// writes OUTDIR/LANGUAGE/NAME.png; with --docs also the pictures the README
// shows (main window, send outcome, preview GIF) in English. A text of a
// window that is still a translation key is reported and the exit status is 1.

#include "DeviceList.h"
#include "Home.h"
#include "IniFile.h"
#include "PreviewExport.h"
#include "ProgramStore.h"
#include "SendHistory.h"
#include "TLedProgram.h"
#include "TransferWording.h"
#include "Translation.h"
#include "history/TfrmHistory.h"
#include "link/Tformerror.h"
#include "link/TfrmPortErr.h"
#include "link/TfrmUpgrade.h"
#include "link/Tsetform.h"
#include "main/EditorActions.h"
#include "main/SendWizard.h"
#include "main/Ttpform.h"
#include "settings/TfrmNewBright.h"
#include "settings/TnewTime.h"
#include "settings/TtimeForm.h"
#include "shell/ApplicationShell.h"
#include "widgets/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>

namespace {

// Rendered in this order, each into OUTDIR/LANGUAGE.
const QStringList kLanguages = {QStringLiteral("FRANCAIS"), QStringLiteral("ENGLISH"), QStringLiteral("ITALIANO"),
                                QStringLiteral("NEDERLANDS")};
// Registered in the device list and used as the target in the history and in both status pictures.
const QString kSerial = QStringLiteral("XA010-0006");

void settle(int ms)
{
    // Processes events for at least ms milliseconds, each pass at most 20 ms, so layouts and
    // timers run before a window is grabbed.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The names a language file gives its texts: a text showing one of them was never translated.
QStringList keysOf(const Home& home, const QString& language)
{
    // Collects the key names of the Message and NewMessage sections of LANGUAGE.ini from the
    // home's language folder.
    const IniFile file(QDir(home.languageDir()).filePath(language + QStringLiteral(".ini")));
    QStringList keys;
    for (const char* section : {"Message", "NewMessage"}) {
        for (const auto& entry : file.entries(QLatin1String(section)))
            keys << entry.first;
    }
    return keys;
}

QStringList untranslated(QWidget* window, const QStringList& keys)
{
    // Also flags texts shaped like "a.b.Caption" or "a.b.Hint", whether or not the language file
    // lists them.
    static const QRegularExpression controlKey(QStringLiteral("^\\w+\\.\\w+\\.(Caption|Hint)$"));
    QStringList texts = {window->windowTitle()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Skips widgets hidden relative to the window, so only texts that appear in the picture
        // are checked.
        if (!w->isVisibleTo(window))
            continue;
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            texts << box->title();
    }
    QStringList found;
    for (const QString& text : texts) {
        // Only whole texts count: a key inside a longer sentence is not reported.
        if (!text.isEmpty() && (keys.contains(text) || controlKey.match(text).hasMatch()))
            found << text;
    }
    return found;
}

class Session
{
public:
    // Seeds a home in a temporary directory, writes the language, points commpath at a path that
    // does not exist there, and registers kSerial. It then starts the shell without a splash and
    // fills in the programs. If seeding fails, it returns early, m_shell stays null and ready() is
    // false.
    Session(const QString& language, QString* error)
    {
        m_home = std::make_unique<Home>(m_dir.path());
        if (!m_home->seed(QStringLiteral(CROSS_SHARE_DIR), error))
            return;
        IniFile ini(m_home->iniPath());
        ini.writeString(QStringLiteral("Language"), QStringLiteral("Language"), language);
        // A known sign on a device that is not there: nothing is sent, nothing asked.
        ini.writeString(QStringLiteral("system"), QStringLiteral("commpath"), m_dir.filePath(QStringLiteral("none")));
        DeviceList(m_home->file(QStringLiteral("Regedit"))).add(kSerial);
        ShellOptions options;
        options.splashMs = 0;
        m_shell = std::make_unique<ApplicationShell>(*m_home, options);
        m_shell->start();
        // Lets the started shell process its pending events before the programs are edited.
        settle(100);
        fillPrograms();
    }

    ApplicationShell& shell() { return *m_shell; }
    const Home& home() const { return *m_home; }
    bool ready() const { return m_shell != nullptr; }

private:
    void fillPrograms()
    {
        EditorActions& editor = m_shell->editor();
        editor.start();
        // The text is typed only if a Memo2 editor is found; the commit runs either way.
        if (auto* memo = m_shell->mainWindow()->findChild<QTextEdit*>(QStringLiteral("Memo2")))
            memo->setPlainText(QStringLiteral("Pharmacie"));
        editor.commit();
        // Adds one Heure and one Temperature item to the program being edited, each committed on
        // its own.
        for (const int kind : {EditorActions::Heure, EditorActions::Temperature}) {
            editor.pressKind(kind);
            editor.commit();
        }
        ProgramStore& store = m_shell->programs();
        TheAnimationItem date;
        date.nameint = KindCode::kDate;
        date.showlab_1 = 48;
        date.Check_BB = 1;
        date.inspeed = date.stoptime = 3;
        // The date item borrows the XBXCarray of the Normal table's first slot.
        date.XBXCarray = store.table(ProgramKind::Normal).slot(0).XBXCarray;
        // Committed only when the pending item could be created.
        if (store.createPending(ProgramKind::Special, date, QStringLiteral("Date")))
            store.commitPending(ProgramKind::Special);
        editor.setEnableof(true);
        editor.selectItem(ProgramKind::Normal, 0);
        recordHistory();
    }

    // Two sends in the history: the program, which went well, and the
    // clock, which a second sign did not answer.
    void recordHistory()
    {
        const IniFile ini(m_home->iniPath());
        // A fixed moment, so the history looks the same on every run.
        const QDateTime when(QDate(2026, 12, 14), QTime(9, 5));
        for (const bool program : {true, false}) {
            ProgramTransfer::Request request;
            request.store = &m_shell->programs();
            request.program = ProgramKind::Normal;
            request.type = program ? SendType::ProgramWithSettings : SendType::ClockOnly;
            request.targets = program ? QStringList{kSerial} : QStringList{kSerial, QStringLiteral("XA010-0007")};
            SendHistory history(m_home->dir());
            // The clock send is stamped 600 seconds after the program send, so the two entries are
            // ten minutes apart.
            history.now = [when, program] { return when.addSecs(program ? 0 : 600); };
            QString error;
            // A send whose recording fails is skipped and never finished.
            if (!history.record(request, SendHistory::Settings::fromHome(ini, ProgramKind::Normal, when.date()),
                                &error))
                continue;
            TransferReport report;
            // Only the clock send gets a failure, for the second serial.
            if (!program)
                report.failures.append(
                    {QStringLiteral("XA010-0007"), QStringLiteral("clock (DA)"), QStringLiteral("no answer")});
            history.finish(report, &error);
        }
    }

    // Declared before m_home and m_shell, so the directory exists before they are built and is
    // removed only after both are destroyed.
    QTemporaryDir m_dir;
    std::unique_ptr<Home> m_home;
    std::unique_ptr<ApplicationShell> m_shell;
};

bool save(QWidget* window, const QString& path, QStringList* problems, const QStringList& keys)
{
    window->show();
    window->raise();
    // Texts are checked before the grab, so a window with untranslated texts is still saved; false
    // means only that the grab or the write failed.
    settle(150);
    for (const QString& text : untranslated(window, keys))
        *problems << QStringLiteral("%1: \"%2\" is not translated").arg(path, text);
    const QImage picture = window->grab().toImage();
    window->hide();
    if (picture.isNull() || !picture.save(path, "PNG")) {
        *problems << QStringLiteral("%1: cannot be written").arg(path);
        return false;
    }
    return true;
}

// The windows of one language; false when the session could not start.
bool renderLanguage(const QString& language, const QDir& out, const QString& docs, QStringList* problems)
{
    QString error;
    Session session(language, &error);
    if (!session.ready()) {
        *problems << QStringLiteral("%1: the editor does not start: %2").arg(language, error);
        return false;
    }
    ApplicationShell& shell = session.shell();
    const QStringList keys = keysOf(session.home(), language);
    QDir().mkpath(out.filePath(language));
    // Builds OUTDIR/LANGUAGE/NAME.png.
    auto path = [&](const QString& name) { return out.filePath(language + QLatin1Char('/') + name + ".png"); };

    Ttpform* main = shell.mainWindow();
    // At least 1000 x 700, or larger if the window asks for more.
    main->resize(main->sizeHint().expandedTo(QSize(1000, 700)));
    save(main, path(QStringLiteral("main-window")), problems, keys);
    // Shown again after save hid it, and it stays open while the other windows are taken.
    main->show();
    for (QWidget* window :
         {static_cast<QWidget*>(shell.brightnessWindow()), static_cast<QWidget*>(shell.workingHoursWindow()),
          static_cast<QWidget*>(shell.specialPeriodsWindow()), static_cast<QWidget*>(shell.historyWindow()),
          static_cast<QWidget*>(shell.upgradeWindow()), static_cast<QWidget*>(shell.portSettingsWindow()),
          static_cast<QWidget*>(shell.portErrorWindow())})
        save(window, path(window->objectName()), problems, keys);

    Tformerror* status = shell.statusWindow();
    status->beginTransfer();
    status->setProgress(100);
    // The first transfer is taken to 100 before it finishes; the second below finishes with no
    // progress set.
    status->finishTransfer();
    const SharedTexts& texts = shell.sharedTexts();
    TransferReport report;
    // One target and no failures: the successful outcome.
    report.targets = {kSerial};
    SendWizard::showOutcome(*status, report, texts);
    save(status, path(QStringLiteral("status-sent")), problems, keys);
    status->beginTransfer();
    status->finishTransfer();
    TransferFailure silent{kSerial, TransferWording::item(1, 2), QStringLiteral("no answer")};
    silent.code = LinkResult::NoAnswer;
    // The same report gains a failure for the same serial, so the second picture shows the failed
    // outcome.
    report.failures.append(silent);
    SendWizard::showOutcome(*status, report, texts);
    save(status, path(QStringLiteral("status-failed")), problems, keys);

    // Runs only when --docs was given, and only for English.
    if (!docs.isEmpty() && language == QLatin1String("ENGLISH")) {
        QDir().mkpath(docs);
        for (const auto& [from, to] :
             {std::pair{"main-window", "main-window.png"}, std::pair{"status-sent", "send-outcome.png"}}) {
            // QFile::copy does not overwrite an existing file, so the old one is removed first.
            QFile::remove(QDir(docs).filePath(QLatin1String(to)));
            QFile::copy(path(QLatin1String(from)), QDir(docs).filePath(QLatin1String(to)));
        }
        const ProgramStore& store = shell.programs();
        QVector<TheAnimationItem> items;
        // Every item of the Normal program goes into the preview GIF.
        for (int i = 0; i < store.itemCount(ProgramKind::Normal); ++i)
            items << store.table(ProgramKind::Normal).slot(i);
        if (!PreviewExport::save(items, PreviewExport::kWholeProgram, session.home().dir(),
                                 QDateTime(QDate(2026, 12, 14), QTime(9, 5)), false,
                                 QDir(docs).filePath(QStringLiteral("preview.gif")), &error))
            *problems << error;
    }
    // The session, and with it the shell and the temporary home, ends when this function returns.
    main->close();
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    // Offscreen unless a platform is already chosen in the environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString docs;
    // --docs may stand anywhere but needs a value. A trailing "--docs" stays in args, so "OUT
    // --docs" leaves two arguments and shows the usage text.
    if (const int at = int(args.indexOf(QStringLiteral("--docs"))); at >= 0 && at + 1 < args.size()) {
        docs = args.at(at + 1);
        args.remove(at, 2);
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: screenshots OUTDIR [--docs DOCDIR]\n");
        return 2;
    }
    MessageBox::setUnattended(true);
    const QDir out(args.first());
    QStringList problems;
    for (const QString& language : kLanguages)
        renderLanguage(language, out, docs, &problems);
    for (const QString& problem : problems)
        std::fprintf(stderr, "screenshots: %s\n", qPrintable(problem));
    // Any problem, an untranslated text included, makes the status 1.
    return problems.isEmpty() ? 0 : 1;
}
