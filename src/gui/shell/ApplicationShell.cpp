/*
 * Owns the editor's long-lived services and wires its whole window set together. The constructor
 * builds the services (diagnostic log, device map, sign set with the demonstration sign, port
 * factory, link, discovery, device list, sign choice, animations, programs). start creates the
 * windows in two batches around a splash, connects them, and shows the main window, whose first
 * showing sets the language and translates the windows. Every window made by create is kept in
 * m_windows; it is found there by object name for translation and template export, and the entries
 * are removed in reverse order at destruction. Sends go through SendWizard; commands from another
 * start wait while a send runs and are replayed by followSend when it ends.
 */
#include "ApplicationShell.h"

#include "AnimationLibrary.h"
#include "CopyDataCommand.h"
#include "DemoSign.h"
#include "DeviceList.h"
#include "DeviceMap.h"
#include "DiagnosticLog.h"
#include "InProcessSign.h"
#include "InProcessSigns.h"
#include "IniFile.h"
#include "LinkClock.h"
#include "Logging.h"
#include "PortChoice.h"
#include "PortDiscovery.h"
#include "ProgramStore.h"
#include "SendHistory.h"
#include "SignChoice.h"
#include "SignLink.h"
#include "TemplateHotKey.h"
#include "TfrmStart.h"
#include "TlanguageForm.h"
#include "TransferWording.h"
#include "WindowTranslator.h"
#include "history/TfrmHistory.h"
#include "link/TForm1.h"
#include "link/Tformerror.h"
#include "link/TfrmDataMonitorWnd.h"
#include "link/TfrmImageViewer.h"
#include "link/TfrmPortErr.h"
#include "link/TfrmUpgrade.h"
#include "link/Tsetform.h"
#include "main/EditorActions.h"
#include "main/FirstStartBar.h"
#include "main/GifExportActions.h"
#include "main/LedPreview.h"
#include "main/PreviewActions.h"
#include "main/ProgramFileDialogs.h"
#include "main/SendWizard.h"
#include "main/Tardmoor.h"
#include "main/TfrmAskOpen.h"
#include "main/TfrmMessage.h"
#include "main/Ttpform.h"
#include "program/TfiletypeForm.h"
#include "program/TfrmAnimationFlash.h"
#include "settings/TFDTsel.h"
#include "settings/Tbrightform.h"
#include "settings/TfrmNewBright.h"
#include "settings/TfrmNonStopMsg.h"
#include "settings/TnewTime.h"
#include "settings/TtimeForm.h"
#include "signs/SignChooser.h"
#include "signs/TFRegeditShow.h"
#include "signs/Tfrmdel.h"
#include "widgets/MessageBox.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <utility>

namespace {

// The windows that translation files reach, in the order they are translated.
const char* const kTranslatedWindows[] = {
    "tpform",        "setform",           "filetypeForm", "brightform",        "formerror",
    "timeForm",      "languageForm",      "FDTsel",       "frmNewBright",      "FRegeditShow",
    "frmHistory",    "frmAskOpen",        "newTime",      "frmPortErr",        "frmMessage",
    "frmNonStopMsg", "frmAnimationFlash", "frmUpgrade",   "frmDataMonitorWnd", "frmdel",
    "ardmoor",       "frmImageViewer",    "Form1",
};

// The signs inside the editor: those given, and the demonstration sign.
std::shared_ptr<InProcessSigns> joinedBy(std::shared_ptr<InProcessSigns> signs, std::shared_ptr<InProcessSign> demo)
{
    // A null set becomes a new empty one, so the demonstration sign always has a set to join under
    // its device path.
    if (!signs)
        signs = std::make_shared<InProcessSigns>();
    signs->add(DemoSignHome::devicePath(), std::move(demo));
    return signs;
}

void pause(int ms)
{
    // Zero or negative delays return at once without entering a loop.
    if (ms <= 0)
        return;
    // A local event loop rather than a sleep, so paints and queued events still run during the
    // wait; the single-shot timer ends it.
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

// Several initialisers read earlier members: m_signs reads m_options after it is moved in,
// m_link's port comes from m_portFactory, and m_discovery uses m_deviceMap and m_diagnostics.
// These members must stay declared in this order.
ApplicationShell::ApplicationShell(const Home& home, ShellOptions options, QObject* parent)
    : QObject(parent)
    , m_home(home)
    , m_options(std::move(options))
    , m_diagnostics(std::make_unique<DiagnosticLog>(home.file(QStringLiteral("log"))))
    , m_deviceMap(std::make_unique<SystemDeviceMap>())
    , m_demoSign(DemoSignHome::newSign())
    , m_signs(joinedBy(m_options.signs, m_demoSign))
    , m_portFactory(m_signs)
    , m_link(std::make_unique<SignLink>(makePort(), std::make_unique<SystemClock>()))
    , m_discovery(std::make_unique<PortDiscovery>(*m_deviceMap, m_portFactory, m_diagnostics.get(), home.iniPath()))
    , m_devices(std::make_unique<DeviceList>(home.file(QStringLiteral("Regedit"))))
    , m_signChoice(std::make_unique<SignChoice>())
    , m_demo(std::make_unique<DemoSign>(m_home, *m_devices, *m_link, m_demoSign))
    , m_animations(std::make_unique<AnimationLibrary>(home.dir()))
    , m_programs(std::make_unique<ProgramStore>())
{
    m_qtTranslation.fillGapsFrom(&m_shared);
}

std::unique_ptr<SignPort> ApplicationShell::makePort() const
{
    // Each call asks the factory for a new port over the shared sign set.
    return m_portFactory.make();
}

ApplicationShell::~ApplicationShell()
{
    // The jobs end first: they use the discovery, the signs and the windows below.
    stopJobs();
    // Ended while its line still exists: the line follows it.
    m_demo->stop();
    // The set of signs may outlive the editor (tests share one).
    m_signs->remove(DemoSignHome::devicePath(), m_demoSign);
    // The hot key is created without a parent, so it is deleted by hand here.
    delete m_hotKey;
    // Later windows may refer to earlier ones: remove them in reverse order.
    while (!m_windows.empty())
        m_windows.pop_back();
}

// Forwards the arguments to the window's constructor and records the window in m_windows. The
// returned pointer stays valid as long as m_windows keeps the window.
template <typename Window, typename... Args> Window* ApplicationShell::create(Args&&... args)
{
    auto* window = new Window(std::forward<Args>(args)...);
    m_windows.emplace_back(window);
    return window;
}

// Listed in creation order.
QList<QWidget*> ApplicationShell::windows() const
{
    QList<QWidget*> list;
    for (const auto& window : m_windows)
        list << window.get();
    return list;
}

// The outer loop runs over the names, so the list follows kTranslatedWindows rather than creation
// order; a name matched by several windows adds each of them, and a name with no window adds
// nothing.
QList<QWidget*> ApplicationShell::translatedWindows() const
{
    QList<QWidget*> list;
    for (const char* name : kTranslatedWindows) {
        for (const auto& window : m_windows) {
            if (window->objectName() == QLatin1String(name))
                list << window.get();
        }
    }
    return list;
}

void ApplicationShell::start()
{
    // The first batch must exist before the splash runs its local event loop, because the
    // start-command timer may fire during it.
    createWindowsBeforeSplash();
    showSplash();
    createWindowsAfterSplash();
    m_main->show();
    qCInfo(lcShell) << "main window shown";
}

void ApplicationShell::createWindowsBeforeSplash()
{
    // Created first: the start state, the connections below and later windows all refer to the
    // main window.
    m_main = create<Ttpform>();
    m_main->attachAnimations(*m_programs, *m_animations);
    QString error;
    m_startState = ShellSettings::startMainWindow(m_home, &error);
    PortChoice choice;
    choice.portNumber = m_startState.portNumber;
    // The stored device path is resolved against the home folder before the link gets it.
    choice.devicePath = PortChoice::storedPath(m_startState.devicePath, m_home.dir());
    m_link->setPortChoice(choice);
    connect(m_main, &Ttpform::firstShown, this, &ApplicationShell::onFirstShown);
    connect(m_main, &Ttpform::closed, this, &ApplicationShell::onMainClosed);

    // The timer is single-shot and acts only on the "HistoryShow" command. It can fire inside the
    // splash's pause, so m_history, created below in this same function, must exist before
    // showSplash.
    m_startCommandTimer = new QTimer(this);
    m_startCommandTimer->setSingleShot(true);
    connect(m_startCommandTimer, &QTimer::timeout, this, [this] {
        if (m_options.startCommand == QLatin1String("HistoryShow"))
            m_history->showAndRaise();
    });
    m_startCommandTimer->start(m_options.startCommandDelayMs);

    // The periods window reads the ini file itself when shown; it gets only the path.
    m_newTime = create<TnewTime>(m_home.iniPath());
    m_askOpen = create<TfrmAskOpen>();
    m_history = create<TfrmHistory>(m_home, *m_programs, m_shared);
    m_portErr = create<TfrmPortErr>(m_home);
    connect(m_portErr, &TfrmPortErr::faqRequested, this, &ApplicationShell::openFaq);
    m_animationFlash = create<TfrmAnimationFlash>(*m_programs, *m_animations);
    TfrmUpgrade::Parts upgrade;
    upgrade.link = m_link.get();
    upgrade.devices = m_devices.get();
    upgrade.homeDir = m_home.dir();
    upgrade.texts = &m_shared;
    // The upgrade window does not hold the discovery; it calls back into it for a serial number
    // through this lambda.
    upgrade.discover = [this](const QString& serial, SignLink& link) { m_discovery->discoverFor(serial, link); };
    upgrade.ports = m_portFactory;
    m_upgrade = create<TfrmUpgrade>(std::move(upgrade));
    // The monitor window is created here, kept in m_windows like the others, and handed to the
    // upgrade window.
    m_upgrade->setMonitor(create<TfrmDataMonitorWnd>());
    // Once the upgrade has said so, the editor ends; the upgrade program follows it.
    connect(m_upgrade, &TfrmUpgrade::restartRequested, this, [this] {
        // The upgrade dialog is closed first and then the main window, whose closing ends the
        // event loop through onMainClosed.
        m_upgrade->accept();
        m_main->close();
    });
    m_viewer = create<TfrmImageViewer>();
}

void ApplicationShell::showSplash()
{
    // A splash time of zero or less skips the splash altogether.
    if (m_options.splashMs <= 0)
        return;
    // A stack object: it exists only for the pause and is hidden before this function returns.
    TfrmStart splash(ShellSettings::caption(m_home));
    splash.show();
    // Paints at once, before the pause, so the splash is drawn even if the first events are slow
    // to arrive.
    splash.repaint();
    pause(m_options.splashMs);
    splash.hide();
}

void ApplicationShell::createWindowsAfterSplash()
{
    m_ardmoor = create<Tardmoor>(*m_link);
    m_formerror = create<Tformerror>(m_home, m_shared);
    // Needs m_formerror, created just above, and m_viewer from the first batch.
    m_setform = create<Tsetform>(m_home, *m_link, *m_discovery, m_formerror, m_viewer, m_shared);
    m_timeForm = create<TtimeForm>(m_home.iniPath(), m_shared);
    m_filetypeForm = create<TfiletypeForm>(*m_programs, m_home.dir(), m_animations.get(),
                                           [choice = m_signChoice.get()] { return choice->currentClass; });
    m_brightform = create<Tbrightform>(m_home.iniPath(), *m_programs);
    m_language = create<TlanguageForm>(m_home.languageDir());
    m_hotKey = new TemplateHotKey;
    // Exporting writes every window's texts and the shared texts to example.ini in the home
    // folder; a failure is shown over the main window.
    connect(static_cast<TemplateHotKey*>(m_hotKey), &TemplateHotKey::pressed, this, [this] {
        QString error;
        if (exportTemplate(&error))
            qCInfo(lcShell) << "window texts exported to" << m_home.file(QStringLiteral("example.ini"));
        else
            MessageBox::warning(m_main, QStringLiteral("example.ini"), error);
    });
    connect(m_language, &TlanguageForm::languageChosen, this, &ApplicationShell::chooseLanguage);
    create<TForm1>(*m_discovery, *m_link);
    m_dateSelect = create<TFDTsel>();
    auto* choiceWindow = create<TFRegeditShow>(*m_signChoice);
    // The chooser asks the discovery for a serial number through the shell's discoverFor, which
    // always uses the shell's link.
    m_signChooser = std::make_unique<SignChooser>(*m_devices, *m_signChoice, *choiceWindow, *m_animations,
                                                  [this](const QString& serial) { discoverFor(serial); });
    // Needs m_brightform, created a few lines above.
    m_newBright = create<TfrmNewBright>(m_home.iniPath(), *m_programs, m_brightform);
    m_frmdel = create<Tfrmdel>(*m_devices, *m_link, &m_shared);
    m_frmdel->setDemoSign(m_demo.get());
    m_checkWarning = create<TfrmMessage>();
    m_nonStopMsg = create<TfrmNonStopMsg>();
    // The warning window is created after the hours window, so it is handed over here rather than
    // in the constructor.
    m_timeForm->setWarningWindow(m_nonStopMsg);

    // With m_language as the context object, the connection ends if that window is destroyed.
    connect(m_main, &Ttpform::languageRequested, m_language, [this] {
        m_language->show();
        m_language->raise();
    });
    connect(m_main, &Ttpform::historyRequested, m_history, &TfrmHistory::showAndRaise);
    connect(m_main, &Ttpform::portSettingsRequested, m_setform, &QWidget::show);
    connect(m_main, &Ttpform::contactRequested, m_ardmoor, &QWidget::show);
    // The upgrade window runs modally via exec.
    connect(m_main, &Ttpform::upgradeRequested, m_upgrade, &QDialog::exec);
    connect(m_main, &Ttpform::faqRequested, this, &ApplicationShell::openFaq);
    // The order matters: connectSending creates m_programFiles and m_sendWizard, which
    // connectEditing and connectHistory read, and connectEditing creates m_editor, which
    // connectHistory connects to.
    connectLink();
    connectSettings();
    connectSending();
    connectEditing();
    connectHistory();
    connectFirstStart();
}

void ApplicationShell::connectHistory()
{
    connect(m_history, &TfrmHistory::programRestored, m_editor, &EditorActions::showRestored);
    connect(m_history, &TfrmHistory::reapplyRequested, this, &ApplicationShell::reapplyFromHistory);
    // Before a restore replaces a program, the history window asks the file dialogs whether that
    // kind may be replaced.
    m_history->setReplaceCheck([this](ProgramKind kind) { return m_programFiles->mayReplace(kind); });
    // A window left open shows the send that just ended.
    connect(m_sendWizard, &SendWizard::sendFinished, m_history, [this] {
        // Refreshed only while the window is visible; a hidden window is left as it is.
        if (m_history->isVisible())
            m_history->ShowAllList();
    });
}

void ApplicationShell::reapplyFromHistory(int kind, const QStringList& signs)
{
    // The same entries and buttons as the user's own sends, offering the recorded signs.
    m_sendWizard->setHistorySigns(signs);
    // Actions and buttons are found by object name on the main window; a name that is not found
    // does nothing.
    auto trigger = [this](const char* action) {
        if (auto* entry = m_main->findChild<QAction*>(QLatin1String(action)))
            entry->trigger();
    };
    auto click = [this](const char* button) {
        if (auto* send = m_main->findChild<QPushButton*>(QLatin1String(button)))
            send->click();
    };
    switch (kind) {
    case SendHistory::Clock:
        trigger("SETTIME1");
        break;
    case SendHistory::BrightnessOnly:
        trigger("BRIGHTNESSCONTROL1");
        break;
    case SendHistory::WorkingHoursOnly:
        trigger("WORKINGHOURSCONTROL1");
        break;
    case SendHistory::Normal:
        click("button6");
        break;
    case SendHistory::Special:
        click("cxButton5");
        break;
    default:
        // Restored only: no send of its own.
        m_sendWizard->setHistorySigns({});
        break;
    }
}

void ApplicationShell::connectEditing()
{
    EditorActions::Parts parts;
    parts.store = m_programs.get();
    parts.chooser = m_signChooser.get();
    parts.choice = m_signChoice.get();
    parts.files = m_programFiles;
    parts.dates = m_dateSelect;
    parts.warning = m_checkWarning;
    parts.guide = m_askOpen;
    parts.brightness = m_brightform;
    parts.texts = &m_shared;
    parts.itemChooser = m_filetypeForm;
    parts.panel = m_main->propertyPanel();
    parts.iniPath = m_home.iniPath();
    auto* led = new LedPreview(m_main->ledImage(), m_main->findChild<QLabel*>(QStringLiteral("imgGif")),
                               PreviewHome(m_home.dir(), m_animations.get()), m_shared, this);
    m_editor = new EditorActions(*m_main, std::move(parts), this);
    m_preview = new PreviewActions(*m_main, *m_programs, *m_editor, led, m_shared, this);
    m_gifExport =
        new GifExportActions(*m_main, *m_programs, m_shared, PreviewHome(m_home.dir(), m_animations.get()), this);
}

void ApplicationShell::connectFirstStart()
{
    m_firstStart = new FirstStartBar;
    m_main->setNoticeBar(m_firstStart);
    // One lambda serves both the menu entry and the notice bar's request.
    const auto showKnownSigns = [this] {
        m_frmdel->show();
        m_frmdel->raise();
    };
    connect(m_main, &Ttpform::knownSignsRequested, m_frmdel, showKnownSigns);
    connect(m_firstStart, &FirstStartBar::addSignRequested, m_frmdel, showKnownSigns);
    connect(m_firstStart, &FirstStartBar::demoRequested, this, &ApplicationShell::startDemoSign);
    connect(m_firstStart, &FirstStartBar::demoRemovalRequested, this, [this] {
        // A failed Result converts to false and carries the message shown.
        if (const DemoSign::Result removed = m_demo->remove(); !removed)
            MessageBox::warning(m_main, m_shared.text(QStringLiteral("SystemMSG")), removed.message);
    });
    connect(m_demo.get(), &DemoSign::changed, this, &ApplicationShell::updateFirstStart);
    connect(m_frmdel, &Tfrmdel::devicesChanged, this, &ApplicationShell::updateFirstStart);
    // crossctl may add or remove signs meanwhile: the line is checked again when the window comes back.
    m_main->installEventFilter(this);
    updateFirstStart();
}

void ApplicationShell::updateFirstStart()
{
    // The notice comes from the demonstration sign, whose changed signal and the device list's
    // changes both lead here.
    m_firstStart->showNotice(m_demo->notice());
}

void ApplicationShell::startDemoSign()
{
    const DemoSign::Result started = m_demo->start();
    if (started)
        return;
    qCWarning(lcShell) << "the demonstration sign did not start:" << started.message;
    // A sign that is already known gets a text of its own; any other failure shows its message
    // inside the generic text.
    const QString text = started.error == DemoSign::Error::SignKnown
                             ? m_shared.text(QStringLiteral("DemoSignKnown"))
                             : m_shared.text(QStringLiteral("DemoNotStarted")).arg(started.message);
    MessageBox::warning(m_main, m_shared.text(QStringLiteral("SystemMSG")), text);
}

bool ApplicationShell::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_main && event->type() == QEvent::WindowActivate)
        updateFirstStart();
    // The event is only watched, never consumed: it always goes on to the base class.
    return QObject::eventFilter(watched, event);
}

void ApplicationShell::discoverFor(const QString& serial)
{
    // Discovery always works on the shell's own link.
    m_discovery->discoverFor(serial, *m_link);
}

void ApplicationShell::connectSending()
{
    // Needs both settings windows and has the main window as its parent; it is also used by
    // connectEditing and connectHistory.
    m_programFiles =
        new ProgramFileDialogs(m_home, m_shared, *m_programs, *m_signChoice, *m_timeForm, *m_newTime, m_main);
    SendWizard::Parts parts;
    parts.programs = m_programs.get();
    parts.choice = m_signChoice.get();
    parts.chooser = m_signChooser.get();
    parts.link = m_link.get();
    parts.animations = m_animations.get();
    parts.files = m_programFiles;
    parts.texts = &m_shared;
    parts.ports = m_portFactory;
    parts.discover = [this](const QString& serial, SignLink& link) { m_discovery->discoverFor(serial, link); };
    SendWizard::Windows windows;
    windows.brightness = m_newBright;
    windows.hours = m_timeForm;
    windows.periods = m_newTime;
    windows.status = m_formerror;
    windows.main = m_main;
    m_sendWizard = new SendWizard(m_home, std::move(parts), windows, this);
    m_main->attachProgramFiles(*m_programFiles);
    connect(m_sendWizard, &SendWizard::runningChanged, this, &ApplicationShell::followSend);
    // The main window asks mayClose before closing, which can cancel a running send.
    m_main->setCloseCheck([this] { return mayClose(); });

    // Every send starts here, with its type; the settings alone go with the normal program.
    SendWizard* wizard = m_sendWizard;
    connect(m_main, &Ttpform::programSendRequested, wizard,
            [wizard](ProgramKind kind) { wizard->send(kind, SendType::ProgramWithSettings); });
    connect(m_main, &Ttpform::normalSendRequested, wizard,
            [wizard] { wizard->send(ProgramKind::Normal, SendType::ProgramWithSettings); });
    connect(m_main, &Ttpform::clockSendRequested, wizard,
            [wizard] { wizard->send(ProgramKind::Normal, SendType::ClockOnly); });
    // Queued: the send runs once the window's "OK" has returned, not inside it.
    connect(
        m_newBright, &TfrmNewBright::sendRequested, wizard,
        [wizard] { wizard->send(ProgramKind::Normal, SendType::BrightnessOnly); }, Qt::QueuedConnection);
    connect(
        m_timeForm, &TtimeForm::sendRequested, wizard,
        [wizard] { wizard->send(ProgramKind::Normal, SendType::WorkingHoursOnly); }, Qt::QueuedConnection);
}

void ApplicationShell::connectSettings()
{
    connect(m_main, &Ttpform::brightnessControlRequested, m_newBright, &TfrmNewBright::showFromMenu);
    connect(m_main, &Ttpform::workingHoursControlRequested, m_timeForm, &TtimeForm::showFromMenu);
}

void ApplicationShell::connectLink()
{
    SignLink* link = m_link.get();
    connect(link, &SignLink::statusChanged, m_formerror,
            [this](SignLink::Status status) { m_formerror->showOutcome(status == SignLink::Status::Succeeded); });
    // The status window follows the link's progress directly.
    connect(link, &SignLink::progressChanged, m_formerror, &Tformerror::setProgress);
    connect(link, &SignLink::portOpenFailed, this,
            [this](const QString& path, const QString& error, LinkResult::PortProblem problem) {
                qCWarning(lcShell) << "port" << path << "not opened:" << error;
                // The path is given in the platform's native separators for the wording of the
                // cause.
                const LocalText cause = TransferWording::portCause(problem, QDir::toNativeSeparators(path));
                // The driver's window only where a missing driver may be the cause.
                if (problem != LinkResult::PortProblem::Missing && !cause.key.isEmpty()) {
                    m_formerror->showPortCause(m_shared.text(cause));
                    return;
                }
                // For a missing port, or a cause with no text key, the status window is closed and
                // the driver window shown instead.
                m_formerror->forceClose();
                m_portErr->show();
                m_portErr->raise();
            });
    connect(link, &SignLink::refused, this,
            [this](SignLink::Refusal reason, const QString& port, const QString& holder) {
                // A busy link gets a plain text; a busy port names the port and the one holding
                // it.
                const QString message = reason == SignLink::Refusal::LinkBusy
                                            ? m_shared.text(QStringLiteral("LinkBusy"))
                                            : m_shared.text(QStringLiteral("PortBusy")).arg(port, holder);
                // The warning sits over the status window when it is up, otherwise over the main
                // window.
                QWidget* parent = m_formerror->isVisible() ? static_cast<QWidget*>(m_formerror) : m_main;
                MessageBox::warning(parent, m_shared.text(QStringLiteral("SystemMSG")), message);
            });
    connect(m_discovery.get(), &PortDiscovery::portTaken, m_setform,
            [this](int portNumber, const QString& portName) { m_setform->followPort(portNumber, portName); });
}

void ApplicationShell::onFirstShown()
{
    // Runs on the main window's first showing, after start has created every window.
    m_main->productLabel()->setText(ShellSettings::caption(m_home));
    const QString language = ShellSettings::settleLanguage(m_home);
    // Until a sign is chosen the animations are those of the start-up list.
    m_animations->useStartupList();
    m_qtTranslation.apply(language);
    // The first five windows of the list (with every name present: tpform, setform, filetypeForm,
    // brightform, formerror) are translated twice at the first showing.
    translateAll(language, 5);
    followLanguage(language);
    // Both the main ini file and the chosen language file are checked, and any that cannot be read
    // is reported together over the main window.
    reportUnreadFiles({IniFile(m_home.iniPath()), TranslationFile(m_home.languageDir(), language).ini()}, m_main);
}

void ApplicationShell::translateAll(const QString& language, int twice)
{
    const TranslationFile file(m_home.languageDir(), language);
    const QList<QWidget*> list = translatedWindows();
    // When twice is zero or less, each window is translated exactly once.
    for (int i = 0; i < list.size(); ++i) {
        TranslateWindow(file, list.at(i), m_main, m_shared);
        if (i < twice)
            TranslateWindow(file, list.at(i), m_main, m_shared);
    }
    qCDebug(lcTranslate) << "translated into" << language;
}

void ApplicationShell::followLanguage(const QString& language)
{
    applyDecorations(language);
    // The texts that are not a window's own: effect names, column titles, marks.
    m_editor->loadPanelTexts(TranslationFile(m_home.languageDir(), language));
    m_history->retitle();
    m_frmdel->reload();
    m_language->setCurrentLanguage(language);
}

void ApplicationShell::applyDecorations(const QString& language)
{
    // Also hands the language's yes/no text to the main window.
    m_main->applyLanguageDecoration(LanguageDecoration::forLanguage(language), m_shared.text(QStringLiteral("YES_NO")));
    // A file without the names keeps those shown.
    const QString normal = m_shared.text(QStringLiteral("ProgramName"));
    const QString onDuty = m_shared.text(QStringLiteral("ProgramCName"));
    // An empty name in the file keeps the name already shown, so a file lacking either key changes
    // only the other.
    m_main->setProgramNames(normal.isEmpty() ? m_main->programName(ProgramKind::Normal) : normal,
                            onDuty.isEmpty() ? m_main->programName(ProgramKind::Special) : onDuty);
}

void ApplicationShell::reportUnreadFiles(const QList<IniFile>& files, QWidget* parent)
{
    QStringList errors;
    // Every file is checked before anything is shown, so all failures arrive in one message, one
    // per line.
    for (const IniFile& file : files) {
        QString error;
        if (!file.checkReadable(&error)) {
            qCWarning(lcShell) << error;
            errors << error;
        }
    }
    if (!errors.isEmpty())
        MessageBox::warning(parent, m_shared.text(QStringLiteral("SystemMSG")), errors.join(QLatin1Char('\n')));
}

void ApplicationShell::chooseLanguage(const QString& language)
{
    // Same steps as the first showing, but with no double pass, and unread files are reported over
    // the language window.
    m_qtTranslation.apply(language);
    translateAll(language);
    followLanguage(language);
    reportUnreadFiles({TranslationFile(m_home.languageDir(), language).ini()}, m_language);
    IniFile ini(m_home.iniPath());
    QString error;
    // The choice is saved under key "Language" in section "Language"; a refused write is reported
    // but the language stays applied.
    if (!ini.writeString(QStringLiteral("Language"), QStringLiteral("Language"), language, &error))
        MessageBox::warning(m_language, m_shared.text(QStringLiteral("SystemMSG")), error);
    // The names and the language folders of the animations follow.
    m_animations->refresh();
}

bool ApplicationShell::exportTemplate(QString* error)
{
    // Every window is written in turn into the same file in the home folder.
    IniFile out(m_home.file(QStringLiteral("example.ini")));
    for (const auto& window : m_windows) {
        // Stops at the first window that fails, with that window's error.
        if (!ExportTemplate(window.get(), out, error))
            return false;
    }
    // The shared texts are written last.
    return ExportSharedTexts(m_shared, out, error);
}

void ApplicationShell::restoreMainWindow()
{
    // Before the first showing the start sequence is still running and will show it.
    if (!m_main || !m_main->isVisible())
        return;
    qCInfo(lcShell) << "main window restored at another start's request";
    // Clears only the minimised bit, so a maximised or full-screen window keeps that state.
    m_main->setWindowState(m_main->windowState() & ~Qt::WindowMinimized);
    m_main->raise();
    m_main->activateWindow();
    // An open modal dialog is raised above the main window so it is not left behind it; a disabled
    // one is left alone.
    if (QWidget* popup = QApplication::activeModalWidget(); popup && popup != m_main && popup->isEnabled()) {
        popup->raise();
        popup->activateWindow();
    }
}

void ApplicationShell::handleCommandText(const QString& text)
{
    // A command may replace a program: it waits until the send has ended.
    if (m_sendWizard && m_sendWizard->isSending()) {
        m_waitingCommands << text;
        return;
    }
    // Without the history window a command is dropped.
    if (m_history)
        m_history->runCommand(CopyDataCommand::parse(text));
}

void ApplicationShell::followSend(bool running)
{
    // Both windows are told of every start and end of a send.
    m_main->setSendRunning(running);
    m_history->setSendRunning(running);
    if (running)
        return;
    // The list is emptied before the replay, so a command queued again during it (when a new send
    // has started) lands in a fresh list rather than the one being looped over.
    const QStringList waiting = std::exchange(m_waitingCommands, {});
    for (const QString& text : waiting)
        handleCommandText(text);
}

void ApplicationShell::stopJobs()
{
    // Each job is stopped only if its owner was created, so this also works before start has
    // finished.
    if (m_sendWizard)
        m_sendWizard->shutDown();
    if (m_upgrade)
        m_upgrade->endRun();
}

void ApplicationShell::endSession()
{
    qCInfo(lcShell) << "the session ends: the jobs are stopped, nothing is asked";
    // From here on message boxes do not wait for the user, so the shutdown cannot stall on a
    // question.
    MessageBox::setUnattended(true);
    stopJobs();
    if (m_main)
        m_main->closeWithoutAsking();
    // Ended even when the main window was not up yet (the splash).
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

bool ApplicationShell::mayClose()
{
    // With no send running, closing is allowed at once.
    if (!m_sendWizard || !m_sendWizard->isSending())
        return true;
    // "No" is the default answer, so a plain Enter keeps the editor open.
    if (MessageBox::question(m_main, m_shared.text(QStringLiteral("SystemMSG")),
                             m_shared.text(QStringLiteral("CloseDuringSend")), QMessageBox::No) != QMessageBox::Yes)
        return false;
    // The cancel ends every wait within a poll slice; the outcome is recorded before the editor ends.
    m_sendWizard->cancel();
    // Blocks until the send has ended, so its outcome is recorded before the editor closes.
    m_sendWizard->waitForFinished();
    return true;
}

QString ApplicationShell::upgradeProgramPath(const Home& home)
{
#ifdef Q_OS_WIN
    // The upgrade program sits in the home folder, with the ".exe" suffix only on Windows.
    return home.file(QStringLiteral("UpGrade.exe"));
#else
    return home.file(QStringLiteral("UpGrade"));
#endif
}

void ApplicationShell::reportUntrustedInstance(const Home& home, const RuntimeFolder::Problem& problem)
{
    // Static: called without a shell, so it loads its own texts from the language stored in the
    // home folder.
    SharedTexts texts;
    texts.reload(TranslationFile(home.languageDir(), ShellSettings::language(home)).ini());
    // A folder owned by someone else names both the path and the owner; any other problem names
    // only the path.
    const QString text = problem.kind == RuntimeFolder::Problem::ForeignOwner
                             ? texts.text(QStringLiteral("InstanceForeignOwner")).arg(problem.path, problem.owner)
                             : texts.text(QStringLiteral("InstanceOpenFolder")).arg(problem.path);
    MessageBox::warning(nullptr, texts.text(QStringLiteral("SystemMSG")), text);
}

void ApplicationShell::reportSilentInstance(const Home& home)
{
    // Built the same way as reportUntrustedInstance, naming the home folder in native separators.
    SharedTexts texts;
    texts.reload(TranslationFile(home.languageDir(), ShellSettings::language(home)).ini());
    MessageBox::warning(nullptr, texts.text(QStringLiteral("SystemMSG")),
                        texts.text(QStringLiteral("InstanceNoAnswer")).arg(QDir::toNativeSeparators(home.dir())));
}

bool ApplicationShell::restartIntoUpgradeIfRequested()
{
    // Restarts only when the upgrade window exists and has set its restart flag.
    if (!m_upgrade || !m_upgrade->UpGradeRestar)
        return false;
    // Never through a shell: the parameter is passed as one argument as it is.
    const bool started = QProcess::startDetached(upgradeProgramPath(m_home), {m_upgrade->Param}, m_home.dir());
    // The program starts detached with the home folder as its working folder; false is returned
    // when it could not be started.
    if (!started)
        qCWarning(lcShell) << "cannot start" << upgradeProgramPath(m_home);
    return started;
}

void ApplicationShell::onMainClosed()
{
    // Stops a pending start command so it cannot act on a closing window.
    m_startCommandTimer->stop();
    m_demo->stop();
    m_home.removeTemporaryBitmaps();
    // Every other window is hidden, not destroyed; destruction waits for the shell's destructor.
    for (const auto& window : m_windows) {
        if (window.get() != m_main)
            window->hide();
    }
    // Queued: the main window may close before the event loop has started.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

void ApplicationShell::openFaq()
{
    // The path depends on the home folder, the program's folder and the stored language.
    const QString path =
        faqDocumentPath(m_home.dir(), QCoreApplication::applicationDirPath(), ShellSettings::language(m_home));
    // An empty path means there is no document to offer, and nothing is shown.
    if (path.isEmpty())
        return;
    if (!QFileInfo::exists(path)) {
        MessageBox::warning(m_main, m_shared.text(QStringLiteral("SystemMSG")),
                            m_shared.text(QStringLiteral("FaqMissing")).arg(QDir::toNativeSeparators(path)));
        return;
    }
    // Opened with the system's default viewer for the file.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
