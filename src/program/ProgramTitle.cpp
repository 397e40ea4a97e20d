/*
 * Joins the names of the programs that have a file or items, adding "*" to each unsaved one, and
 * appends the caption after " - ", or returns the caption alone when no program qualifies.
 */
#include "ProgramTitle.h"

#include <QFileInfo>
#include <QStringList>

QString ProgramTitle::text(const QList<Program>& programs, const QString& caption)
{
    QStringList parts;
    for (const Program& program : programs) {
        if (program.file.isEmpty() && !program.hasItems)
            continue;
        const QString name = program.file.isEmpty() ? program.name : QFileInfo(program.file).fileName();
        parts << (program.unsaved ? name + QLatin1Char('*') : name);
    }
    if (parts.isEmpty())
        return caption;
    const QString files = parts.join(QStringLiteral(", "));
    return caption.isEmpty() ? files : files + QStringLiteral(" - ") + caption;
}
