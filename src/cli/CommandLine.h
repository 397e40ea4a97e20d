#pragma once

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

// crossctl's front end: global options, the command table, exit codes.
class CommandLine
{
public:
    enum Status { Ok = 0, SignFailed = 1, UsageError = 2, EditorBusy = 3 };

    struct Context
    {
        QString home;
        QString port; // a device path chosen by hand, or "demo"; empty runs discovery
        QTextStream& out;
        QTextStream& err;
        bool json = false; // the read commands print JSON for scripts
    };

    struct Command
    {
        QString name;
        QString synopsis;
        QString summary;
        std::function<int(Context&, const QStringList& args)> run;
        // Draws text or pictures, so needs the GUI layer (fonts, painting).
        bool drawing = false;
    };

    CommandLine(QTextStream& out, QTextStream& err);

    // A text from a file, a sign or an argument, safe to print on one line:
    // control characters, line breaks and invisible format characters are
    // written as escapes, so a name can neither forge lines nor steer the terminal.
    static QString printable(const QString& text);
    // Serial numbers in their stored form (upper case); false, with a
    // message, when one is not a serial number.
    static bool takeSerials(Context& c, const QStringList& args, QStringList* serials);
    // With --port demo, a command given no serial addresses the demonstration
    // sign: its serial when serials is empty, else serials.
    static QStringList serialsOrDemo(const Context& c, const QStringList& serials);
    // The same for a command whose first argument is a serial: the demo
    // serial is put first when args lacks just that one of its count.
    static void demoSerialFirst(const Context& c, QStringList* args, int count);
    // Takes a flag out of args; false, with a message, when it is given twice.
    static bool takeFlag(Context& c, QStringList& args, const QString& name, bool* set);
    // Takes "NAME VALUE" out of args; value untouched when it is absent;
    // false, with a message, when it lacks its value or is given twice.
    static bool takeValue(Context& c, QStringList& args, const QString& name, QString* value);

    void addCommand(Command command);
    // Prints a read command's result as one JSON document.
    static void printJson(Context& c, const QJsonValue& value);
    // Whether the command the arguments name draws; read before any
    // application object exists, so that the others start without the GUI layer.
    bool draws(const QStringList& arguments) const;
    int run(const QStringList& arguments);
    QString usage() const;

private:
    QTextStream& m_out;
    QTextStream& m_err;
    QList<Command> m_commands;
};
