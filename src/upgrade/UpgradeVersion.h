#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The versions of the upgrade: the label a sign's or a firmware file's
// version number is shown with, the number a label compares as, and which
// upgrades a sign can take. Every rule gives the same answer in every
// locale: numbers are read and written with a point, never the locale's
// decimal separator.
namespace UpgradeVersion {

// The "Compatibility " column's values.
inline const QString kYes = QStringLiteral("YES");
inline const QString kNo = QStringLiteral("NO");

// The label of a version number for a sign: "6.2.10 190123" from the
// table of firmware releases, "1.1" or "1.0" for a "BC" serial, empty
// beyond the last release.
QString label(double version, const QString& serial);
// A serial number of the "BC" hardware, labelled by generation only.
bool isBc(const QString& serial);

// The label without its points, the space read as the decimal point:
// "6.2.10 190123" compares as 6210.190123, "5.0.53" as 5053. Nothing for a
// label that is no number (an empty one).
std::optional<double> comparable(const QString& label);

// "NO" when a 5.x sign would get a 6.x firmware or when the sign is newer
// than the package, otherwise "YES"; empty when either label cannot compare.
QString compatibility(const QString& versionLabel, const QString& upgradeLabel);

// The version a firmware file carries at bytes 4 to 7 of its first block; 0
// when it carries none.
double fileVersion(const QByteArray& firmware);

} // namespace UpgradeVersion
