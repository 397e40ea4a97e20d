#pragma once

#include "Home.h"

#include <QObject>
#include <QString>
#include <memory>

class DeviceList;
class QProcess;
class SignLink;

struct DemoSignOptions
{
    QString programDir; // where virtualsign lies; the running executable's folder when empty
    int readyWaitMs = 5000;
};

// The demonstration sign, for a user who has no sign yet: the virtual sign
// started as a child of the editor on a link in a private folder of the
// home, registered in the device list under a serial of its own, and made
// the typed device path of the port settings. The user's own device path is
// kept in vivizudu.ini so that removing the sign puts it back.
//
// The sign ends with the editor (and, on Linux, with an editor that was
// killed); its registration and the port setting stay until the user
// removes it. A demonstration sign left registered from an earlier run is
// never started again by itself: the notice line offers to start it again
// or to remove it (DemoStopped).
class DemoSign : public QObject
{
    Q_OBJECT
public:
    enum class Error {
        None,
        NoPseudoTerminal, // this system has none, or gave none
        ProgramMissing,   // no virtualsign beside the editor
        SignKnown,        // a real sign is registered
        Busy,             // a start is already waiting for the sign
        NotStarted,       // the program ended before it listened
        NoAnswer,         // it did not say it listens within the wait
        Setting,          // the device list or vivizudu.ini could not be changed
    };
    struct Result
    {
        Error error = Error::None;
        QString message; // names the program, file or step
        explicit operator bool() const { return error == Error::None; }
    };

    using Options = DemoSignOptions;

    // What the main window's notice line says about the known signs.
    enum class Notice {
        Hidden,      // a real sign is known, or the demonstration sign runs
        NoSign,      // no sign at all
        DemoStopped, // only the demonstration sign, not running
    };

    // Keys of section "system" of vivizudu.ini while the demonstration sign
    // holds the port setting: the link it set, and the user's device path
    // ("commpath") before it, absent when the user had none.
    static const QString kLinkKey;
    static const QString kSavedPathKey;

    DemoSign(const Home& home, DeviceList& devices, SignLink& link, Options options = {}, QObject* parent = nullptr);
    ~DemoSign() override;

    // False where there are no pseudo-terminals: the action is not offered.
    static bool available();
    // The serial it plays: an XA family serial (class 2, the common signs)
    // in a number range no sign is sold with.
    static QString serial();
    static bool isDemo(const QString& serial);

    QString folder() const;
    QString linkPath() const;
    // What the sign received, one JSON line a record.
    QString logPath() const;
    // The program, or empty when it is not there.
    QString programPath() const;

    bool isRunning() const;
    bool isRegistered() const;
    Notice notice() const;

    // Starts the sign, registers it and points the port at it; restarts one
    // left registered. On any error nothing is changed and the child ended.
    Result start();
    // Ends the child; the registration and the port setting stay.
    void stop();
    // Ends the child, puts the user's device path back (unless the user has
    // chosen another one since) and unregisters the sign.
    Result remove();

Q_SIGNALS:
    // Started, ended or removed: the notice line follows.
    void changed();

private:
    Result waitUntilListening();
    bool keepPortAndUseLink(QString* error);
    bool realSignKnown() const;
    void removeFolder();

    Home m_home;
    DeviceList& m_devices;
    SignLink& m_link;
    Options m_options;
    std::unique_ptr<QProcess> m_process;
    bool m_listening = false;
};
