#pragma once

#include "ProgramFileContext.h"
#include "ProgramRow.h"
#include "ProgramRowMapping.h"
#include "ProgramStore.h"

#include <QString>
#include <QVector>
#include <optional>

// A program saved as a file: an SQLite database with one table, one row per
// item in descending position order, each row carrying the settings of the
// program and the item's bitmaps for every sign family.
//
// A save writes a new file beside the old one and puts it in place only when
// it is complete. An open reads and checks the whole file before it changes
// anything: a file that is not a program file leaves the editor as it was.
class ProgramFile
{
public:
    // The editing program of the store (count: the visible list's items).
    static bool save(const QString& path, const ProgramStore& store, ProgramKind kind,
                     const ProgramFileContext& context, QString* error);
    // Replaces the program `kind` of the store, writes the brightness and the
    // hours keys of vivizudu.ini and the text items' bitmap files. A program
    // with text items gives the store its bitmap counter back.
    static bool open(const QString& path, ProgramStore& store, ProgramKind kind, ProgramFileContext& context,
                     QString* error);
    // The two halves of an open, for a caller that checks more in between:
    // `load` reads and checks the whole file and changes nothing (a
    // configuration that cannot be read refuses it too, as the open would
    // write there); `writeToHome` writes its bitmap files and settings;
    // `takeInto` puts the program into the store.
    static std::optional<OpenedProgram> load(const QString& path, const ProgramStore& store, ProgramKind kind,
                                             const ProgramFileContext& context, QString* error);
    static bool writeToHome(const OpenedProgram& opened, ProgramKind kind, ProgramFileContext& context, QString* error);
    static void takeInto(const OpenedProgram& opened, ProgramStore& store, ProgramKind kind,
                         ProgramFileContext& context);

    // The checked rows of a file in file order, touching nothing (see ProgramTable).
    static std::optional<QVector<ProgramRow>> read(const QString& path, QString* error);

    // The copy of a sent program: "<folder>/<name>.db", no dialog.
    static bool SaveHistoryofProgramData(const QString& folder, const QString& name, const ProgramStore& store,
                                         ProgramKind kind, const ProgramFileContext& context, QString* error);
    // The file named like the file-name part of `allpath`, from "temp" of
    // the home; the hours go to the working hours for the normal program and
    // nowhere for the special one.
    static bool OpenHistoryofProgramData(const QString& allpath, ProgramStore& store, ProgramKind kind,
                                         ProgramFileContext& context, QString* error);

    // The table a file is written with: its base name.
    static QString tableNameOf(const QString& path);
};
