#pragma once

#include "DemoSignHome.h"
#include "Home.h"

#include <QObject>
#include <QString>
#include <memory>

class DeviceList;
class InProcessSign;
class SignLink;

// The demonstration sign, for a user who has no sign yet: the virtual sign
// running inside the editor (InProcessSign), registered in the device list
// under a serial of its own (DemoSignHome) and made the typed device path of
// the port settings. The user's own device path is kept in vivizudu.ini so that
// removing the sign puts it back.
//
// The sign runs while the editor does; its registration, the port setting
// and its log stay until the user removes it. A demonstration sign left
// registered from an earlier run is never started again by itself: the
// notice line offers to start it again or to remove it (DemoStopped).
class DemoSign : public QObject
{
    Q_OBJECT
public:
    enum class Error {
        None,
        SignKnown, // a real sign is registered
        Setting,   // the device list, vivizudu.ini or the sign's folder could not be changed
        Log,       // the sign's log cannot be written
    };
    struct Result
    {
        Error error = Error::None;
        QString message; // what failed, naming the file or the step; the window puts it in its own words
        explicit operator bool() const { return error == Error::None; }
    };

    // What the main window's notice line says about the known signs.
    enum class Notice {
        Hidden,      // a real sign is known, or the demonstration sign runs
        NoSign,      // no sign at all
        DemoStopped, // only the demonstration sign, not running
    };

    // Keys of section "system" of vivizudu.ini while the demonstration sign
    // holds the port setting: the device path it set, and the user's device
    // path ("commpath") before it, absent when the user had none.
    static const QString kLinkKey;
    static const QString kSavedPathKey;

    // sign: the engine the ports reach at DemoSignHome::devicePath(); it plays its serial.
    DemoSign(const Home& home, DeviceList& devices, SignLink& link, std::shared_ptr<InProcessSign> sign,
             QObject* parent = nullptr);
    ~DemoSign() override;

    // Its serial, device path, folder and log: DemoSignHome.
    QString folder() const { return m_files.folder(); }
    QString logPath() const { return m_files.logPath(); }

    bool isRunning() const;
    bool isRegistered() const;
    Notice notice() const;

    // Starts the sign, registers it and points the port at it; restarts one
    // left registered. Never waits. On any error nothing is changed.
    Result start();
    // Switches the sign off; the registration, the port setting and the log stay.
    void stop();
    // Switches it off, puts the user's device path back (unless the user has
    // chosen another one since), unregisters it and removes its log.
    Result remove();

Q_SIGNALS:
    // Started, stopped or removed: the notice line follows.
    void changed();

private:
    bool keepPortAndUseSign(QString* error);
    bool realSignKnown() const;
    Home m_home;
    DemoSignHome m_files;
    DeviceList& m_devices;
    SignLink& m_link;
    std::shared_ptr<InProcessSign> m_sign;
};
