#pragma once

#include "ProgramStore.h"

#include <QString>

// Where program files live in the home: "Data1" (normal) and "Data2"
// (special), each with the class folders "XD", "XB", "XC" (class 3 uses
// the program folder itself), and "temp" for the copies of sent programs.
namespace ProgramFolders {

// "Data1/XC" and the like, relative to the home.
QString relative(ProgramKind kind, int signClass);
// The absolute folder, created when missing; empty with a message naming
// the folder when it cannot be created.
QString ensure(const QString& home, ProgramKind kind, int signClass, QString* error = nullptr);
// Any folder of the home ("Data1/XB"), created when missing.
QString ensureRelative(const QString& home, const QString& relativePath, QString* error = nullptr);
QString ensureHistory(const QString& home, QString* error = nullptr);

// The file name part of a path written on any system: a program file from
// Windows stores its paths with backslashes.
QString fileNamePart(const QString& path);

} // namespace ProgramFolders
