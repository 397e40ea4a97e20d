// make-guide: lays a user guide written in the repository's small Markdown
// subset (docs/guide/*.md) out as a PDF, with the editor's windows as the
// screenshots tool pictured them.
//
//   make-guide SOURCE.md PICTUREDIR OUT.pdf
//
// A picture named NAME is PICTUREDIR/NAME.png. A missing picture, a line the
// subset does not know or a PDF that cannot be written ends with status 1.

#include "GuideMarkup.h"
#include "GuidePdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: make-guide SOURCE.md PICTUREDIR OUT.pdf\n");
        return 2;
    }
    const QString source = args.at(0);
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "make-guide: cannot read %s\n", qPrintable(source));
        return 1;
    }
    const GuideMarkup::Result guide = GuideMarkup::toHtml(QString::fromUtf8(file.readAll()));
    QStringList problems;
    for (const QString& problem : guide.problems)
        problems << source + QStringLiteral(": ") + problem;
    QMap<QString, QImage> pictures;
    for (const QString& name : guide.pictures) {
        const QString path = QDir(args.at(1)).filePath(name + QStringLiteral(".png"));
        const QImage picture(path);
        if (picture.isNull())
            problems << QStringLiteral("%1: the picture %2 is missing").arg(source, path);
        else
            pictures.insert(name, picture);
    }
    QString error;
    QDir().mkpath(QFileInfo(args.at(2)).absolutePath());
    if (problems.isEmpty() && !GuidePdf::write(guide.title, guide.html, pictures, args.at(2), &error))
        problems << error;
    for (const QString& problem : problems)
        std::fprintf(stderr, "make-guide: %s\n", qPrintable(problem));
    return problems.isEmpty() ? 0 : 1;
}
