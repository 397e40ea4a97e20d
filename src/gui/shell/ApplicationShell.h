#pragma once

#include "Home.h"
#include "QtTranslation.h"
#include "RuntimeFolder.h"
#include "ShellSettings.h"
#include "SignPortFactory.h"
#include "Translation.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

class AnimationLibrary;
class DemoSign;
class DeviceList;
class FirstStartBar;
class InProcessSign;
class InProcessSigns;
class DiagnosticLog;
class EditorActions;
class GifExportActions;
class PreviewActions;
class SignChoice;
class SignChooser;
class PortDiscovery;
class ProgramFileDialogs;
class SendWizard;
class ProgramStore;
class QTimer;
class SignLink;
class SignPort;
class SystemDeviceMap;
class QWidget;
class Tardmoor;
class Tbrightform;
class Tfrmdel;
class TFDTsel;
class TfiletypeForm;
class TfrmNewBright;
class TfrmNonStopMsg;
class TnewTime;
class TtimeForm;
class Tformerror;
class TfrmAnimationFlash;
class TfrmAskOpen;
class TfrmMessage;
class TfrmHistory;
class TfrmImageViewer;
class TfrmPortErr;
class TfrmUpgrade;
class TlanguageForm;
class Tsetform;
class Ttpform;

struct ShellOptions
{
    QString startCommand; // the first start parameter
    int splashMs = 3500;
    int startCommandDelayMs = 4500;
    // The signs inside the editor, which the demonstration sign joins; a new
    // set when none is given. Tests add their virtual signs here on a system
    // without pseudo-terminals.
    std::shared_ptr<InProcessSigns> signs;
};

// The life of the editor's windows: created once in a fixed order with the
// main window first, translated at the main window's first showing, hidden
// and shown but never recreated, and gone when the main window closes.
class ApplicationShell : public QObject
{
    Q_OBJECT
public:
    ApplicationShell(const Home& home, ShellOptions options, QObject* parent = nullptr);
    ~ApplicationShell() override;

    // Creates every window (showing the splash on the way) and shows the main window.
    void start();

    const Home& home() const { return m_home; }
    SharedTexts& sharedTexts() { return m_shared; }
    const ShellSettings::StartState& startState() const { return m_startState; }
    // Every port the editor talks to its signs through: one that reaches a
    // sign inside the editor (the demonstration sign at
    // DemoSignHome::devicePath(), and those of ShellOptions::signs) when the
    // device path it opens is that sign's, the serial port of that path otherwise. The link
    // and the discovery use it. It may be called on any thread; a worker
    // makes its own port with it for each run (and its own SignLink), or
    // takes a copy of portFactory() along.
    std::unique_ptr<SignPort> makePort() const;
    SignPortFactory portFactory() const { return m_portFactory; }
    // The one link to the signs, and the discovery of its port.
    SignLink& link() const { return *m_link; }
    PortDiscovery& discovery() const { return *m_discovery; }
    // The signs the pharmacy owns and the choice of the signs a program goes to.
    DeviceList& devices() const { return *m_devices; }
    SignChoice& signChoice() const { return *m_signChoice; }
    SignChooser& signChooser() const { return *m_signChooser; }
    // The demonstration sign, for a user without a sign; runs inside the editor and ends with it.
    DemoSign& demoSign() const { return *m_demo; }
    // The animations the chosen signs can play.
    AnimationLibrary& animations() const { return *m_animations; }
    // The two programs.
    ProgramStore& programs() const { return *m_programs; }
    // The editor's sends and program files.
    SendWizard& sendWizard() const { return *m_sendWizard; }
    // The flows of the main window's program controls.
    EditorActions& editor() const { return *m_editor; }
    // The preview buttons and the LED view of the current item.
    PreviewActions& preview() const { return *m_preview; }
    // The GIF buttons' entries.
    GifExportActions& gifExport() const { return *m_gifExport; }
    ProgramFileDialogs& programFiles() const { return *m_programFiles; }

    Ttpform* mainWindow() const { return m_main; }
    TfrmHistory* historyWindow() const { return m_history; }
    TfrmAnimationFlash* animationWindow() const { return m_animationFlash; }
    TlanguageForm* languageWindow() const { return m_language; }
    TfrmUpgrade* upgradeWindow() const { return m_upgrade; }
    Tformerror* statusWindow() const { return m_formerror; }
    TfrmPortErr* portErrorWindow() const { return m_portErr; }
    Tsetform* portSettingsWindow() const { return m_setform; }
    TfrmImageViewer* imageViewer() const { return m_viewer; }
    Tardmoor* contactWindow() const { return m_ardmoor; }
    TtimeForm* workingHoursWindow() const { return m_timeForm; }
    TnewTime* specialPeriodsWindow() const { return m_newTime; }
    TFDTsel* dateWindowEditor() const { return m_dateSelect; }
    // Makes new items: the kind buttons press its "OK".
    TfiletypeForm* itemChooser() const { return m_filetypeForm; }
    Tbrightform* brightnessSetting() const { return m_brightform; }
    TfrmNewBright* brightnessWindow() const { return m_newBright; }
    Tfrmdel* knownSignsWindow() const { return m_frmdel; }
    // The main window's line while no sign is known.
    FirstStartBar* firstStartBar() const { return m_firstStart; }
    // Every window, in the order of creation.
    QList<QWidget*> windows() const;
    // The windows that translation files reach, in the order they are translated.
    QList<QWidget*> translatedWindows() const;

    // Translates every window; the first `twice` of them twice in a row.
    void translateAll(const QString& language, int twice = 0);
    void applyDecorations(const QString& language);
    // Names the files that are there but not read (too large, not a regular
    // file): their settings or texts stay at their defaults.
    void reportUnreadFiles(const QList<IniFile>& files, QWidget* parent);
    // What the language window's OK does.
    void chooseLanguage(const QString& language);
    // Every window's texts into "example.ini" of the home, for translators.
    bool exportTemplate(QString* error = nullptr);

    // A later start of the editor asks this one to come to the front.
    void restoreMainWindow();
    // The system ends the session: every job is cancelled and its outcome
    // recorded, then the editor ends, without a question (Windows may end the
    // process as soon as this returns).
    void endSession();
    // A command text from another program.
    void handleCommandText(const QString& text);

    // After the event loop: starts the upgrade program when the upgrade asked for it.
    bool restartIntoUpgradeIfRequested();
    // Before any window: the editor's lock or socket is not trusted, said in
    // the home's language.
    static void reportUntrustedInstance(const Home& home, const RuntimeFolder::Problem& problem);
    // Another editor holds the home but did not answer the request to show itself.
    static void reportSilentInstance(const Home& home);
    static QString upgradeProgramPath(const Home& home);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename Window, typename... Args> Window* create(Args&&... args);
    void createWindowsBeforeSplash();
    void showSplash();
    void createWindowsAfterSplash();
    void onFirstShown();
    // After the windows' translation: what else follows the language.
    void followLanguage(const QString& language);
    void onMainClosed();
    void openFaq();
    // The status window and the port error window follow the link.
    void connectLink();
    // The settings-only sends of the main menu.
    void connectSettings();
    // The send buttons and "SET TIME".
    void connectSending();
    void connectEditing();
    // The history window's restores and the sends they start.
    void connectHistory();
    void reapplyFromHistory(int kind, const QStringList& signs);
    // The first-start line, its actions and what it follows.
    void connectFirstStart();
    void updateFirstStart();
    void startDemoSign();
    // Finds the port of a sign, unless the port is fixed.
    void discoverFor(const QString& serial);
    // While a send runs the editor locks what would change a program or start
    // another send, and window commands wait for its end.
    void followSend(bool running);
    // Closing while a send runs asks whether to cancel it.
    bool mayClose();
    // Cancels the running jobs and waits for their outcomes; no send starts after.
    void stopJobs();

    Home m_home;
    ShellOptions m_options;
    SharedTexts m_shared;
    QtTranslation m_qtTranslation;
    ShellSettings::StartState m_startState;
    std::unique_ptr<DiagnosticLog> m_diagnostics;
    std::unique_ptr<SystemDeviceMap> m_deviceMap;
    std::shared_ptr<InProcessSign> m_demoSign;
    std::shared_ptr<InProcessSigns> m_signs;
    SignPortFactory m_portFactory;
    std::unique_ptr<SignLink> m_link;
    std::unique_ptr<PortDiscovery> m_discovery;
    std::unique_ptr<DeviceList> m_devices;
    std::unique_ptr<SignChoice> m_signChoice;
    std::unique_ptr<SignChooser> m_signChooser;
    std::unique_ptr<DemoSign> m_demo;
    std::unique_ptr<AnimationLibrary> m_animations;
    std::unique_ptr<ProgramStore> m_programs;
    std::vector<std::unique_ptr<QWidget>> m_windows;
    QObject* m_hotKey = nullptr;
    QTimer* m_startCommandTimer = nullptr;
    QStringList m_waitingCommands;

    Ttpform* m_main = nullptr;
    TfrmHistory* m_history = nullptr;
    TfrmAnimationFlash* m_animationFlash = nullptr;
    TlanguageForm* m_language = nullptr;
    TfrmUpgrade* m_upgrade = nullptr;
    Tsetform* m_setform = nullptr;
    Tardmoor* m_ardmoor = nullptr;
    Tformerror* m_formerror = nullptr;
    TfrmPortErr* m_portErr = nullptr;
    TfrmImageViewer* m_viewer = nullptr;
    TtimeForm* m_timeForm = nullptr;
    TnewTime* m_newTime = nullptr;
    TFDTsel* m_dateSelect = nullptr;
    TfiletypeForm* m_filetypeForm = nullptr;
    Tbrightform* m_brightform = nullptr;
    TfrmNewBright* m_newBright = nullptr;
    TfrmNonStopMsg* m_nonStopMsg = nullptr;
    Tfrmdel* m_frmdel = nullptr;
    FirstStartBar* m_firstStart = nullptr;
    ProgramFileDialogs* m_programFiles = nullptr;
    SendWizard* m_sendWizard = nullptr;
    TfrmAskOpen* m_askOpen = nullptr;
    TfrmMessage* m_checkWarning = nullptr;
    EditorActions* m_editor = nullptr;
    PreviewActions* m_preview = nullptr;
    GifExportActions* m_gifExport = nullptr;
};
