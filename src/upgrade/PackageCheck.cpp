#include "PackageCheck.h"

#include "TransferFile.h"
#include "UpgradePackage.h"

#include <QDir>
#include <QFile>

namespace PackageCheck {

namespace {

// A player goes to the PC only; the archive's limits bound it.
const qint64 kLargestPlayer = PackageArchive::Limits().totalBytes;

// A file with the largest size of its kind; an empty path is a file the package does not have.
using File = std::pair<QString, qint64>;

// The first of files that cannot be sent or installed, with why; an empty path when there is none.
QString firstRefused(const QList<File>& files, QString* why)
{
    for (const auto& [path, largest] : files) {
        if (path.isEmpty())
            continue;
        QFile file(path);
        *why = file.open(QIODevice::ReadOnly) ? TransferFile::sizeRefusal(file.size(), largest)
                                              : QStringLiteral("cannot be read: %1").arg(file.errorString());
        if (!why->isEmpty())
            return path;
    }
    return {};
}

} // namespace

QString emptyMessage()
{
    return QStringLiteral("the package holds no firmware, options or animations");
}

QString emptyMessageKey()
{
    return QStringLiteral("UpgradeEmpty");
}

Judgement judge(const UpgradePackage& package)
{
    const QDir root(package.folder());
    const auto refused = [&root](const QString& path, const QString& why) {
        return Judgement{Verdict::Refused, root.relativeFilePath(path) + QLatin1Char(' ') + why};
    };
    QList<File> files;
    for (const QString& firmware : package.firmwarePaths())
        files.append({firmware, TransferFile::kLargest});
    if (package.hasConfig())
        files.append({package.configPath(), kLargestSettings});
    for (const int number : package.animationNumbers()) {
        for (const QString& folder : package.animationFolders(number)) {
            UpgradePackage::Animation a;
            if (!UpgradePackage::animationIn(folder, number, &a))
                return refused(folder, QStringLiteral("holds no %1.txtbin").arg(number));
            files.append({{a.dataPath, TransferFile::kLargest},
                          {a.settingsPath, kLargestSettings},
                          {a.player, kLargestPlayer},
                          {a.staticPlayer, kLargestPlayer},
                          {a.gif, kLargestPlayer},
                          {a.staticGif, kLargestPlayer}});
        }
    }
    if (files.isEmpty())
        return {Verdict::Empty, emptyMessage()};
    QString why;
    const QString bad = firstRefused(files, &why);
    if (!bad.isEmpty())
        return refused(bad, why);
    return {};
}

QString open(const QString& archivePath, const QString& upgradeDir, Judgement* judgement,
             const PackageArchive::Limits& limits)
{
    Judgement verdict;
    QString error;
    const QString folder =
        PackageArchive::extract(archivePath, upgradeDir, &error, limits, [&verdict](const QString& unpacked) {
            verdict = judge(UpgradePackage(unpacked));
            return verdict.message;
        });
    if (folder.isEmpty()) {
        // Refused by the archive's own checks, or by this judgement: the message names the archive.
        if (verdict)
            verdict.verdict = Verdict::Refused;
        verdict.message = error;
    }
    *judgement = verdict;
    return folder;
}

} // namespace PackageCheck
