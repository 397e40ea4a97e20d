#pragma once

#include "Home.h"
#include "IniFile.h"
#include "PortChoice.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

// The port settings window without its widgets: the keys it reads at its
// creation and stores when a button confirms, the frames each button sends,
// and which of its controls are offered. The values live here for the whole
// run; the file receives them only when it is writable: a file the user
// protected is never changed.
class PortSettings
{
public:
    struct Values
    {
        int outline = 0;                              // "Outline": 0 "BB1", 1 "BB2"
        int hardStyle = 0;                            // "HardStyle": 0 "DM13", 1 "595"
        QString hardSN = QStringLiteral("FFFF-FFFF"); // "HardSN": the sign the window addresses
        int customAngle = 0;                          // "CustomAngle": rotation choice 0 to 2
        bool customAngleEnable = false;               // rotation offered; set by the installer
        bool synchronise = false;                     // "BBMode_SYNCHRONISE"
        bool random = true;                           // "BBMode_RANDOM"
        int temperature = 0;                          // "regulateTem": the sign's correction
        bool summerTime = true;                       // "DST"
    };

    // One frame a button sends and the answer it waits for.
    struct Command
    {
        enum Answer { Ack, Echo };
        Answer answer = Ack;
        QByteArray body;

        bool operator==(const Command& o) const { return answer == o.answer && body == o.body; }
    };

    struct Stored
    {
        // Skipped: the file is not writable (read-only, a folder); the values
        // are kept in memory only.
        enum Status { Written, Skipped, Failed };
        Status status = Written;
        QString error; // with Skipped and Failed, naming the file
    };

    // Whether the file may be written; when not, error names the file and why.
    using WriteCheck = std::function<bool(const QString& path, QString* error)>;

    // Reads the keys of the window's creation and the access code of the rotation choice.
    explicit PortSettings(const Home& home, WriteCheck writeCheck = &IniFile::isWritable);

    const Values& values() const { return m_values; }
    // Tests replace the check to reach a write that the file then refuses.
    void setWriteCheck(WriteCheck writeCheck) { m_writeCheck = std::move(writeCheck); }

    // The port and the typed device ("commpath", cleared when empty) alone:
    // this computer's choice, kept whatever a sign answers.
    Stored storePortChoice(const PortChoice& port);
    // Each store below follows a sign's acknowledgement: nothing is kept
    // that did not reach the sign, and every key it does not change stays.
    // "OK": takes outline, BB options, temperature and sign from chosen, and
    // stores them with the port.
    Stored storePort(const Values& chosen, const PortChoice& port);
    // "℃": the same and the driver style.
    Stored storeTemperature(const Values& chosen, const PortChoice& port);
    // The driver style's "OK".
    Stored storeStyle(int style, const QString& hardSN);
    // The rotation's "OK".
    Stored storeRotation(int choice);
    // The summer time's "OK": outline, temperature and sign from chosen for
    // this run only; stores the sign and the summer-time choice.
    Stored storeSummerTime(const Values& chosen, bool on);

    // The frames of each button, in the order they are sent.
    static QList<Command> portCommands(const QString& serial, const Values& values);
    static QList<Command> temperatureCommands(const QString& serial, int temperature);
    static QList<Command> styleCommands(const QString& serial, int style);
    static QList<Command> rotationCommands(const QString& serial, int choice);

    // The port a confirmation chooses: the port item (-1 when none is chosen
    // keeps the current number) and a typed device path, used as is.
    static PortChoice choosePort(PortChoice current, int portItem, const QString& devicePath);
    // The item of the port group ("Com1" to "Com6") that shows a port number; -1 for none.
    static int portItem(int portNumber);

    // A sending button sends nothing while no sign is chosen.
    static bool hasSign(const QString& serial);
    // The "BB" options are offered with "BB2" only.
    static bool bbOptionsOffered(int outline);
    // The sign chosen on showing: "HardSN" when known, else the only sign, else none (-1).
    static int signIndex(const QStringList& serials, const QString& hardSN);
    // The serial numbers of the signs the pharmacy owns, in the folder "Regedit".
    QStringList knownSigns() const;
    // The summer time is offered where the file "dst.flag" lies in the home.
    bool summerTimeOffered() const;
    // The rotation choice opens for the installer's code only.
    bool accessCodeMatches(const QString& typed) const;
    // The help picture of a rotation choice.
    QString rotationPicture(int choice) const;

    // What the small style button shows and hides.
    struct StyleToggle
    {
        bool style = false;     // the driver-style group and its "OK"
        bool codePanel = false; // the access-code field
        bool rotation = false;  // the rotation group
    };
    StyleToggle toggleStyle(bool styleShown) const;

private:
    void takePortValues(const Values& chosen);
    Stored store(const QList<QPair<QString, QString>>& entries, const QString& devicePath = QString(),
                 bool withDevicePath = false);

    Home m_home;
    WriteCheck m_writeCheck;
    Values m_values;
    QString m_accessCode;
};
