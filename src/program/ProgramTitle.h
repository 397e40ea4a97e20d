#pragma once

#include <QList>
#include <QString>

// The main window's title: the programs being worked on, each by its file's
// name (or, before it has one, by the program's name), marked "*" while it
// holds unsaved changes, then the window's caption.
class ProgramTitle
{
public:
    struct Program
    {
        QString file; // empty before a save or an open
        QString name; // "Normal program", as translated
        bool hasItems = false;
        bool unsaved = false;
    };

    // A program with neither a file nor items is left out.
    static QString text(const QList<Program>& programs, const QString& caption);
};
