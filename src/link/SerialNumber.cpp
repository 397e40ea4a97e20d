/*
 * Checks, normalises and splits sign serial numbers, and words the message for a bad one.
 */
#include "SerialNumber.h"

#include <QRegularExpression>

namespace SerialNumber {

bool isValid(const QString& serial)
{
    // Anchored, so the whole string must match: "xa010-0006" matches, "XA010-0006 " does not.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z]{2}[0-9]{3}-[0-9]{4}")));
    return pattern.match(serial).hasMatch();
}

QString canonical(const QString& serial)
{
    return serial.toUpper();
}

QString family(const QString& serial)
{
    // No validity check; a shorter string gives itself.
    return serial.left(3);
}

QString invalidMessage(const QString& serial)
{
    return QStringLiteral("\"%1\" is not a sign serial number (two letters, three digits, a hyphen and four "
                          "digits, as XA010-0006)")
        .arg(serial);
}

} // namespace SerialNumber
