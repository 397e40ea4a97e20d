#pragma once

#include "LinkResult.h"

#include <QString>

class SignLink;
class UpgradePackage;

// One sign's line of the upgrade list: its serial number, the label of its
// version ("VERSION"), the label of the package's firmware for it
// ("UPGRADE") and whether it can take it ("Compatibility ", YES or NO).
struct UpgradeRow
{
    QString serial;
    QString version;
    QString upgrade;
    QString compatibility;
    // Whether the sign answered the version query (its cells are filled).
    bool answered = false;
};

// The two steps before an upgrade: read each sign's version, then compare
// it with the package.
namespace UpgradeCheck {

// The version query (E4, the upgrade's variant of the exchange) for one
// sign; on success with a version other than 0 the row gets its label.
LinkResult queryVersion(SignLink& link, UpgradeRow* row, double* version = nullptr);

// The package's firmware version for the sign's family (0 without a file,
// labelled "5.0.53") into "UPGRADE", and the compatibility of the two
// labels; a "BC" sign gets no compatibility, nor a sign whose version is
// unknown. False, with a message, when the firmware file cannot be read.
bool compare(UpgradeRow* row, const UpgradePackage& package, QString* error);

} // namespace UpgradeCheck
