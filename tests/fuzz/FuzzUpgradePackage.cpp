// An upgrade package from a hostile hand, opened as crossctl and the upgrade
// window open it: whatever the archive holds, either it is refused and
// nothing is left anywhere, or it is whole (the judgement holds where it
// lies), every file it unpacked lies inside its own folder and nothing else
// changed in the home.
//
// Input: the bytes of the ".cross" file.

#include "FuzzSupport.h"
#include "PackageCheck.h"
#include "UpgradePackage.h"
#include "support/FileTree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::setUp();
    const QString root = Fuzz::freshDir(QStringLiteral("package"));
    const QString home = root + QStringLiteral("/home");
    const QString archive = root + QStringLiteral("/pkg.cross");
    QDir().mkpath(home);
    Fuzz::writeFile(archive, Fuzz::bytesOf(data, size));

    PackageArchive::Limits limits;
    limits.totalBytes = 4 * 1024 * 1024;
    limits.members = 200;
    PackageCheck::Judgement judgement;
    const QString folder = PackageCheck::open(archive, home + QStringLiteral("/UpGrade"), &judgement, limits);
    FUZZ_CHECK(folder.isEmpty() != judgement.message.isEmpty());
    FUZZ_CHECK(folder.isEmpty() != bool(judgement));
    FUZZ_CHECK(folder.isEmpty() || bool(PackageCheck::judge(UpgradePackage(folder))));
    // Beside the home only the archive; in the home only the package's folder, and nothing for a refused one.
    const QStringList beside =
        QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    FUZZ_CHECK(beside == QStringList({QStringLiteral("home"), QStringLiteral("pkg.cross")}));
    for (const QString& entry : fileTree(home)) {
        FUZZ_CHECK(!folder.isEmpty() && (entry == QStringLiteral("UpGrade") || entry == QStringLiteral("UpGrade/pkg") ||
                                         entry.startsWith(QStringLiteral("UpGrade/pkg/"))));
        FUZZ_CHECK(!QFileInfo(home + QLatin1Char('/') + entry).isSymLink());
    }
    return 0;
}
