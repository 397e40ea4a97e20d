#pragma once

#include "Home.h"

#include <QString>
#include <memory>

class InProcessSign;

// The demonstration sign as a home holds it: the serial it plays, the device
// path that reaches it, its private folder and its log. The editor's
// demonstration sign and crossctl's "--port demo" are one sign by these, so
// a user finds what either sent in the same log.
class DemoSignHome
{
public:
    explicit DemoSignHome(const Home& home);

    // An XA family serial (class 2, the common signs) in a number range no
    // sign is sold with.
    static QString serial();
    static bool isDemo(const QString& serial);
    // No system names a device so (a colon is no part of a Windows device
    // name, and no Linux driver makes one of that name), and the port
    // settings window shows it as it is.
    static QString devicePath();
    // Whether a port typed by hand names it: "demo" in any case, or its device path.
    static bool isNamedBy(const QString& port);
    // A sign that plays serial(), not yet switched on.
    static std::shared_ptr<InProcessSign> newSign();

    QString folder() const;
    // What the sign received, one JSON line a record, over all its runs.
    QString logPath() const;

    // Makes the folder, readable by its owner only: the log holds what the user sent.
    bool makeFolder(QString* error) const;
    // Removes the log, and the folder unless something else lies in it.
    void removeFolder() const;

private:
    Home m_home;
};
