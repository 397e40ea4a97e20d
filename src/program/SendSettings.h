#pragma once

#include <QByteArray>

// The settings a send carries to every sign besides the program: what the
// settings windows were confirmed with, or what the home keeps (crossctl).
struct SendSettings
{
    QByteArray brightnessCode;      // DC or DE, then "0" to "3"
    QByteArray workingHoursPayload; // 112 digits (DB), or 72 digits of special periods (DD)
    QByteArray switchOffPayload = "2400";
    QByteArray switchOnPayload = "2400";
};
