// A hostile program file: the input is the whole file (an SQLite database).
// It is read and checked, opened as the normal and as the special program
// into a fresh home, and the pictures it brought are decoded into the sign's
// pages as a send would.

#include "FuzzSupport.h"
#include "ProgramFile.h"
#include "RenderFamily.h"
#include "SignBitmap.h"
#include "TLedProgram.h"

#include <QDirIterator>

namespace {

// Files that appeared outside the home: the home lies two folders down, so
// that a path climbing out of it still lands in the temporary folder.
QStringList writtenOutside(const QString& root, const QString& home)
{
    QStringList outside;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir::cleanPath(it.next());
        if (path != home && !path.startsWith(home + QLatin1Char('/')) && !home.startsWith(path + QLatin1Char('/')))
            outside << path;
    }
    return outside;
}

void decodePictures(const ProgramStore& store, ProgramKind kind)
{
    for (int p = 0; p < store.itemCount(kind); ++p) {
        const TheAnimationItem& item = store.table(kind).slot(p);
        if (!KindCode::isText(item.nameint))
            continue;
        for (const char* family : ProgramRow::pictureFamilies()) {
            QString error;
            const QByteArray bytes =
                SignBitmap::fromFile(RenderFamily::bitmapPath(item.dirstr, QLatin1String(family)), &error);
            FUZZ_CHECK(!bytes.isEmpty() || !error.isEmpty());
            const int pageSize = RenderFamily::pageSizeOf(QLatin1String(family));
            for (int k = 0; k < SignBitmap::pageCount(bytes); ++k)
                FUZZ_CHECK(SignBitmap::page(bytes, k, pageSize).size() <= pageSize);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::setUp();
    const QString root = Fuzz::freshDir(QStringLiteral("program"));
    const QString home = QDir(root).filePath(QStringLiteral("deep/home"));
    const QString folder = QDir(home).filePath(QStringLiteral("Data1/XC"));
    FUZZ_CHECK(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("vitrine.db"));
    Fuzz::writeFile(path, Fuzz::bytesOf(data, size));

    QString error;
    const std::optional<QVector<ProgramRow>> rows = ProgramFile::read(path, &error);
    if (!rows) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    // The rows of a checked file run from the last position down to 0.
    for (int i = 0; i < rows->size(); ++i)
        FUZZ_CHECK(rows->at(i).index.toInt() == rows->size() - 1 - i);

    for (const ProgramKind kind : {ProgramKind::Normal, ProgramKind::Special}) {
        ProgramStore store;
        ProgramFileContext context;
        context.home = home;
        const bool opened = ProgramFile::open(path, store, kind, context, &error);
        FUZZ_CHECK(writtenOutside(root, home).isEmpty());
        if (!opened) {
            // A refused file leaves the program as it was: empty.
            FUZZ_CHECK(store.itemCount(kind) == 0 && !error.isEmpty());
            continue;
        }
        FUZZ_CHECK(rows->size() <= ProgramStore::limit(kind));
        FUZZ_CHECK(store.itemCount(kind) == rows->size());
        decodePictures(store, kind);
    }
    return 0;
}
