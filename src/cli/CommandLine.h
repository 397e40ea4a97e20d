#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>
#include <functional>

// crossctl's front end: global options, the command table, exit codes.
class CommandLine
{
public:
    enum Status { Ok = 0, SignFailed = 1, UsageError = 2 };

    struct Context
    {
        QString home;
        QString port; // a device path chosen by hand; empty runs discovery
        QTextStream& out;
        QTextStream& err;
    };

    struct Command
    {
        QString name;
        QString synopsis;
        QString summary;
        std::function<int(Context&, const QStringList& args)> run;
    };

    CommandLine(QTextStream& out, QTextStream& err);

    void addCommand(Command command);
    int run(const QStringList& arguments);
    QString usage() const;

private:
    QTextStream& m_out;
    QTextStream& m_err;
    QList<Command> m_commands;
};
