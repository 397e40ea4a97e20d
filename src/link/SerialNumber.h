#pragma once

#include <QString>

// A sign's serial number: two letters, three digits, a hyphen and four
// digits, as "XA010-0006". Its first three characters name the family.
namespace SerialNumber {

// Letters in either case: a technician types what the label shows.
bool isValid(const QString& serial);
// The form stored in the device list and sent to the sign: upper case.
QString canonical(const QString& serial);
QString family(const QString& serial);
// The message for a serial number that is not one.
QString invalidMessage(const QString& serial);

// Not a serial of one sign: the address of the service command to every sign.
const QString kEverySign = QStringLiteral("FFFFFFFFFF");
// The master code when a send is not synchronised.
const QString kNoMaster = QStringLiteral("00000-0000");

} // namespace SerialNumber
