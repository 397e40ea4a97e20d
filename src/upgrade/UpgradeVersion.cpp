/*
 * Turns a numeric firmware version into a display label, turns a label back into a number that
 * orders, and judges whether a sign can take an upgrade. label() floors the version and takes the
 * first release whose last integer part is at or above it. comparable() drops the label's points
 * and reads its space as the decimal point. compatibility() applies comparable() to both labels
 * plus a 5-to-6 rule. fileVersion() reads the version from bytes of a firmware image.
 */
#include "UpgradeVersion.h"

#include "StuffedFrame.h"

#include <cmath>

namespace UpgradeVersion {

namespace {

struct Release
{
    qint64 last; // the last integer part that carries this label
    const char* name;
    // When true, the integer part follows the name after a space.
    bool withNumber;
};

// In order of the integer part; beyond the last one there is no label.
constexpr Release kReleases[] = {
    {140711, "5.0.53", false}, {150605, "5.0.53", true}, {150606, "6.0.00", true}, {150612, "5.0.53", true},
    {150703, "5.0.55", true},  {160613, "6.0.00", true}, {170913, "6.0.10", true}, {190122, "6.2.00", true},
    {190414, "6.2.10", true},  {190825, "6.2.20", true}, {500512, "6.3.00", true},
};

// For BC serials, an integer part at or below this is labelled "1.0" and anything above is "1.1".
constexpr qint64 kLastBcGeneration = 140711;

} // namespace

bool isBc(const QString& serial)
{
    return serial.contains(QLatin1String("BC"));
}

QString label(double version, const QString& serial)
{
    // For example, 190123.7 floors to 190123, which passes 190122 and stops at 190414, giving
    // "6.2.10 190123". A value of 140000 stops at the first entry and gives "5.0.53" with no
    // number.
    const qint64 c = qint64(std::floor(version));
    if (isBc(serial))
        return c > kLastBcGeneration ? QStringLiteral("1.1") : QStringLiteral("1.0");
    for (const Release& release : kReleases) {
        if (c <= release.last) {
            const QString name = QLatin1String(release.name);
            return release.withNumber ? name + QLatin1Char(' ') + QString::number(c) : name;
        }
    }
    // Past 500512 the label is empty, so comparable() fails and compatibility() returns empty.
    return {};
}

std::optional<double> comparable(const QString& label)
{
    QString text = label;
    text.remove(QLatin1Char('.'));
    // "6.2.10 190123" becomes "6210 190123" and then "6210.190123". A label with two spaces would
    // hold two points and fail to read.
    text.replace(QLatin1Char(' '), QLatin1Char('.'));
    bool ok = false;
    // QString::toDouble reads the C locale's point whatever the user's locale.
    const double value = text.toDouble(&ok);
    if (!ok || text.isEmpty())
        return std::nullopt;
    return value;
}

QString compatibility(const QString& versionLabel, const QString& upgradeLabel)
{
    const std::optional<double> version = comparable(versionLabel);
    const std::optional<double> upgrade = comparable(upgradeLabel);
    if (!version || !upgrade)
        return {};
    const bool fiveToSix = versionLabel.startsWith(QLatin1Char('5')) && upgradeLabel.startsWith(QLatin1Char('6'));
    // "5.0.53 150605" against "6.0.00 160613" reads as smaller, but it is still "NO" by the prefix
    // rule. Equal values give "YES", since only a strictly greater sign version refuses.
    return fiveToSix || *version > *upgrade ? kNo : kYes;
}

double fileVersion(const QByteArray& firmware)
{
    const StuffedFrame::VersionAnswer decoded = StuffedFrame::DecodeVersionBytes(firmware.mid(4, 4));
    // Any status other than Ok gives 0.
    return decoded.status == StuffedFrame::VersionAnswer::Ok ? decoded.version : 0;
}

} // namespace UpgradeVersion
