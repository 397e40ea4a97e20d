/*
 * Proposes a GIF path from the folder stored in the Export section of the ini file and from the
 * program's file or name. It stores the folder of the chosen path, so the next proposal starts
 * there.
 */
#include "GifSavePlace.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kSection = QStringLiteral("Export");
const QString kKey = QStringLiteral("GifFolder");

} // namespace

QString GifSavePlace::proposal(const IniFile& ini, const QString& programFile, const QString& programName)
{
    QString folder = ini.readString(kSection, kKey);
    // A stored folder that no longer exists is passed over as if none were stored.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = programFile.isEmpty() ? QDir::homePath() : QFileInfo(programFile).absolutePath();
    QString name = programFile.isEmpty() ? programName : QFileInfo(programFile).completeBaseName();
    // A translated name may hold what a file name cannot.
    for (const QChar c : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        name.replace(c, QLatin1Char('-'));
    // An empty name, or one of blanks only, becomes "program".
    if (name.trimmed().isEmpty())
        name = QStringLiteral("program");
    return QDir(folder).filePath(name + QStringLiteral(".gif"));
}

bool GifSavePlace::remember(IniFile& ini, const QString& gifPath, QString* error)
{
    return ini.writeString(kSection, kKey, QFileInfo(gifPath).absolutePath(), error);
}
