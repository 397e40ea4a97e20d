#pragma once

#include "SignRecord.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

class FaultPolicy;

// What the upgrade commands deliver to each sign: the firmware image and the
// animation files by number, each assembled at the offsets sent, with every
// block checked as a sign checks it.
class UpgradeAssembler
{
public:
    // A file a sign has received whole, to be kept for comparison.
    struct Received
    {
        QString serial;
        QString name; // "firmware.bin" or "animation-N.txtbin"
        QByteArray bytes;
    };

    // Takes the payload of an upgrade command (E1 to E7) to one sign: false,
    // with the reason in the record's note, for a block the sign refuses,
    // which faults may add to. The record's details get the block's fields.
    bool keep(const QString& serial, quint8 command, const QByteArray& payload, SignRecord* record,
              FaultPolicy& faults);

    QByteArray firmware(const QString& serial) const { return m_upgrades.value(serial).firmware; }
    bool firmwareComplete(const QString& serial) const { return m_upgrades.value(serial).firmwareComplete; }
    QMap<int, QByteArray> animations(const QString& serial) const { return m_upgrades.value(serial).animations; }
    // Bytes 4 to 7 of the last whole firmware; empty before one has arrived.
    QByteArray version(const QString& serial) const { return m_upgrades.value(serial).version; }
    QList<Received> takeReceived();

private:
    bool keepAnimationBlock(const QString& serial, const QByteArray& payload, SignRecord* record, FaultPolicy& faults);
    qsizetype keptBytes() const;

    struct Upgrade
    {
        QByteArray firmware;
        bool firmwareStarted = false;
        bool firmwareComplete = false;
        QByteArray version;
        QMap<int, QByteArray> animations;
        QMap<int, quint32> animationTotals;
    };
    QMap<QString, Upgrade> m_upgrades;
    QList<Received> m_received;
};
