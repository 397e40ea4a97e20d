#pragma once

#include <QByteArray>
#include <QString>

// What the settings windows hand to the transfer just before a send, and
// what the history records of it.
struct SendSettings
{
    enum SendType { ProgramWithSettings = 0, ClockOnly = 1, BrightnessOnly = 2, WorkingHoursOnly = 3 };

    SendType sendType = ProgramWithSettings;
    // Set when a settings window of the send wizard is closed without confirming.
    bool wizardCancelled = false;

    QByteArray brightnessCode;      // DC or DE, then "0" to "3"
    QByteArray workingHoursPayload; // 112 digits (DB), or 72 digits of special periods (DD)
    QByteArray switchOffPayload = "2400";
    QByteArray switchOnPayload = "2400";

    // For the history: the last snapshots and the brightness kept at close.
    QString lastWorkingHours;   // 128 characters
    QString lastSpecialPeriods; // 87 characters
    int brightnessLevel = 1;
    int brightnessAuto = 1;
};
