#pragma once

#include <QString>

// The system whose naming of serial ports applies; the Windows rules are
// plain text rules, so both builds test them.
enum class PortSystem { Windows, Unix };

// Which device a transaction opens: the numbered port of the settings, the
// port that discovery found, or a device path the user typed.
struct PortChoice
{
    int portNumber = 1;  // "commport", 1 to 9
    QString portName;    // taken by discovery, as the system lists it
    bool manual = false; // the user's choice is used unchanged; no discovery
    QString devicePath;  // a device without a number (a Linux device, a virtual sign); used as is

#ifdef Q_OS_WIN
    static constexpr PortSystem kHostSystem = PortSystem::Windows;
#else
    static constexpr PortSystem kHostSystem = PortSystem::Unix;
#endif

    // The device path to open; empty when there is none. On Windows a
    // discovered name above COM9 goes through "\\.\": no other spelling opens it.
    QString path(PortSystem system = kHostSystem) const;
    // Whether the commands that address one sign run discovery first.
    bool discoveryWanted() const
    {
        return !manual && devicePath.isEmpty();
    }

    // The device of a numbered port: COMn on Windows, /dev/ttyUSB(n-1) on Linux.
    static QString numberedPath(int number, PortSystem system = kHostSystem);
    // The number of a port name (COM12 gives 12, /dev/ttyUSB0 gives 1); 0 for none.
    static int numberOfName(const QString& name);
    // "COM12" for "COM12", "com12" and "\\.\COM12"; empty for a path that names no COM port.
    static QString comName(const QString& path);
    // The name the serial port is opened by: on Windows every COM port as
    // "\\.\COMn" in capitals, so that a name typed in lower case or above
    // COM9 opens too; other paths as they are.
    static QString openPath(const QString& path, PortSystem system = kHostSystem);

    // The sign that runs inside the editor is reached at "demo:<serial>", a
    // name no system gives a device; a serial port never opens one.
    static QString inProcessPath(const QString& serial);
    static bool isInProcessPath(const QString& path);
    // The device path stored in a home's settings as a port may open it.
    // The home's "Demo" folder held the terminal link of a demonstration
    // sign of earlier versions: once that sign is gone, its terminal may
    // belong to another program, so such a path stands for the in-process
    // sign, which only the editor reaches.
    static QString storedPath(const QString& devicePath, const QString& home);
};
