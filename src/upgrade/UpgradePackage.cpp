/*
 * Locates the parts of an unpacked upgrade package on disk. Every lookup goes through child, which
 * prefers an exact name and otherwise takes the first entry, by name, that matches ignoring case.
 * Firmware is chosen by the serial's first three characters appearing in a file name. Animations
 * are found under AnimData/N/F, where F is likewise the serial's first three characters, and their
 * Config.ini supplies the frame, the mirror id and the names. Nothing is cached: each call reads
 * the folders again.
 */
#include "UpgradePackage.h"

#include "IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr int kLastAnimation = 200;

QString existingFile(const QString& dir, const QString& name)
{
    const QString path = UpgradePackage::child(dir, name);
    // A directory of that name yields empty, as only regular files count.
    return QFileInfo(path).isFile() ? path : QString();
}

} // namespace

const QStringList& UpgradePackage::languages()
{
    static const QStringList kLanguages{QStringLiteral("ENGLISH"), QStringLiteral("FRANCAIS"),
                                        QStringLiteral("ITALIANO"), QStringLiteral("NEDERLANDS")};
    return kLanguages;
}

UpgradePackage::UpgradePackage(QString folder)
    : m_folder(std::move(folder))
{
}

QString UpgradePackage::name() const
{
    return QFileInfo(m_folder).fileName();
}

QString UpgradePackage::child(const QString& dir, const QString& name)
{
    // An empty dir gives empty, so nested child calls stay empty once any level is missing.
    if (dir.isEmpty())
        return {};
    const QDir folder(dir);
    if (folder.exists(name))
        return folder.filePath(name);
    // Hidden entries are included, and the list is sorted by name, so of two case variants the
    // first in that order wins.
    const QStringList entries = folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    return {};
}

QString UpgradePackage::firmwarePath(const QString& serial) const
{
    // A serial shorter than three characters gives a shorter family, and an empty serial finds
    // nothing.
    const QString family = serial.left(3);
    if (family.isEmpty())
        return {};
    for (const QString& path : firmwarePaths()) {
        // A case-sensitive substring test: serial "XA0123" gives family "XA0", which matches any
        // file name containing XA0 anywhere; the first by name wins.
        if (QFileInfo(path).fileName().contains(family))
            return path;
    }
    return {};
}

QStringList UpgradePackage::firmwarePaths() const
{
    QStringList paths;
    const QString bin = child(m_folder, QStringLiteral("bin"));
    if (bin.isEmpty())
        return paths;
    const QFileInfoList files = QDir(bin).entryInfoList({QStringLiteral("*.bin")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : files)
        paths << file.filePath();
    return paths;
}

QString UpgradePackage::configPath() const
{
    return existingFile(m_folder, QStringLiteral("Config.ini"));
}

bool UpgradePackage::willUpdate() const
{
    const QString change = existingFile(m_folder, QStringLiteral("Change.ini"));
    // A missing file, like a WillUpdate read as false, means no replacement of the PC program.
    return !change.isEmpty() && IniFile(change).readBool(QStringLiteral("System"), QStringLiteral("WillUpdate"), false);
}

QList<int> UpgradePackage::animationNumbers() const
{
    QList<int> numbers;
    const QString data = child(m_folder, QStringLiteral("AnimData"));
    if (data.isEmpty())
        return numbers;
    for (const QString& entry : QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const int number = entry.toInt(&ok);
        // The round-trip test rejects names such as "007" that toInt would still read as a number.
        if (ok && number >= 1 && number <= kLastAnimation && entry == QString::number(number))
            numbers << number;
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool UpgradePackage::animation(int number, const QString& serial, Animation* animation) const
{
    const QString n = QString::number(number);
    // Each missing level yields empty, so animationIn then finds no data file and returns false.
    return animationIn(child(child(child(m_folder, QStringLiteral("AnimData")), n), serial.left(3)), number, animation);
}

QStringList UpgradePackage::animationFolders(int number) const
{
    const QString folder = child(child(m_folder, QStringLiteral("AnimData")), QString::number(number));
    QStringList folders;
    if (folder.isEmpty())
        return folders;
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        folders << dir.filePath(entry);
    return folders;
}

bool UpgradePackage::animationIn(const QString& folder, int number, Animation* animation)
{
    const QString n = QString::number(number);
    const QString dataPath = existingFile(folder, n + QStringLiteral(".txtbin"));
    if (dataPath.isEmpty())
        return false;
    Animation a;
    a.number = number;
    a.dataPath = dataPath;
    a.settingsPath = existingFile(folder, QStringLiteral("Config.ini"));
    const IniFile config(a.settingsPath);
    a.staticFrame = config.readInt(QStringLiteral("setting"), QStringLiteral("StaticFrame"), 3);
    a.mirrorId = config.readInt(QStringLiteral("setting"), QStringLiteral("MirrorID"), 126);
    // Names are appended in languages() order, so install pairs names.value(i) with
    // languages().at(i).
    for (const QString& language : languages())
        a.names << config.readString(QStringLiteral("Country"), language, QStringLiteral("Animation 126"));
    const QString flash = child(folder, QStringLiteral("flash"));
    const QString still = child(flash, QStringLiteral("Static"));
    // Players are optional: a missing flash folder leaves all four paths empty.
    a.player = existingFile(flash, n + QStringLiteral(".swf"));
    a.staticPlayer = existingFile(still, n + QStringLiteral(".swf"));
    a.gif = existingFile(flash, n + QStringLiteral(".gif"));
    a.staticGif = existingFile(still, n + QStringLiteral(".gif"));
    *animation = a;
    return true;
}
