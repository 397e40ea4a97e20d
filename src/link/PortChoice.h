#pragma once

#include <QString>

// Which device a transaction opens: the numbered port of the settings, the
// port that discovery found, or a device path the user typed.
struct PortChoice
{
    int portNumber = 1;  // "commport", 1 to 9
    QString portName;    // taken by discovery, as the system lists it
    bool manual = false; // the user's choice is used unchanged; no discovery
    QString devicePath;  // a device without a number (a Linux device, a virtual sign); used as is

    // The device path to open; empty when there is none.
    QString path() const;
    // Whether the commands that address one sign run discovery first.
    bool discoveryWanted() const { return !manual && devicePath.isEmpty(); }

    // The device of a numbered port: COMn on Windows, /dev/ttyUSB(n-1) on Linux.
    static QString numberedPath(int number);
    // The number of a port name (COM12 gives 12, /dev/ttyUSB0 gives 1); 0 for none.
    static int numberOfName(const QString& name);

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
