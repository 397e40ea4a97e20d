/*
 * Builds the log's JSON object from the record's decoded details, adding its fields as hexadecimal
 * text and leaving out the optional ones that are unset.
 */
#include "SignRecord.h"

#include "WireBytes.h"

using WireBytes::hex;

QJsonObject SignRecord::toJson() const
{
    QJsonObject object = details;
    // Indexed by the Type value, so this order must follow the enum's: Command, End, Stuffed, Raw.
    static const char* const kTypes[] = {"command", "end", "stuffed", "raw"};
    object.insert(QStringLiteral("type"), QLatin1String(kTypes[int(type)]));
    object.insert(QStringLiteral("bytes"), hex(bytes));
    if (!serial.isEmpty())
        object.insert(QStringLiteral("serial"), serial);
    if (command >= 0) {
        object.insert(QStringLiteral("command"), hex(QByteArray(1, char(command))));
        object.insert(QStringLiteral("payload"), hex(payload));
    }
    object.insert(QStringLiteral("answer"), hex(answer));
    if (delayMs > 0)
        object.insert(QStringLiteral("delay_ms"), delayMs);
    if (!note.isEmpty())
        object.insert(QStringLiteral("note"), note);
    return object;
}
