#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// One unit a virtual sign received from the PC: a command record, a lone end
// mark, a stuffed frame, or bytes outside any frame; what went back, and why
// nothing did. It is what the sign's log is made of.
struct SignRecord
{
    enum class Type { Command, End, Stuffed, Raw };

    Type type = Type::Raw;
    QByteArray bytes; // as received, preamble and end marks included
    QString serial;
    int command = -1;
    QByteArray payload; // between command byte and end mark; unstuffed for stuffed frames
    QByteArray answer;  // what went back; empty when nothing did
    int delayMs = 0;
    QString note;        // why nothing went back, or what was odd
    QJsonObject details; // decoded fields: item number and kind, upgrade offsets, checksum check

    // The log's line for it: hexadecimal bytes, the decoded fields.
    QJsonObject toJson() const;
};
