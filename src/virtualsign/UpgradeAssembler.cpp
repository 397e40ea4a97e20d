#include "UpgradeAssembler.h"

#include "WireBytes.h"

#include "FaultPolicy.h"
#include "StuffedFrame.h"

#include <algorithm>
#include <utility>

using WireBytes::bigEndian;

namespace {

// Names one block for FailBlock: the sign, the command, the file and the offset.
QByteArray blockKey(const QString& serial, quint8 command, quint32 number, quint32 offset)
{
    QByteArray key = serial.toLatin1();
    key.append(char(command)).append(QByteArray::number(number)).append(':').append(QByteArray::number(offset));
    return key;
}

// Far more than a sign's firmware and animations together: a block that
// would take more is not kept, so that a few frames with far offsets cannot
// make the simulator take gigabytes.
constexpr qsizetype kMostKeptBytes = 64 * 1024 * 1024;
constexpr int kFirmwareBlock = 1020;
constexpr int kAnimationBlock = 980;

// False, keeping nothing, when the images would grow beyond kMostKeptBytes (kept: all they hold now).
bool writeAt(QByteArray* image, quint32 offset, const QByteArray& block, qsizetype kept)
{
    const qsizetype end = qsizetype(offset) + block.size();
    if (kept + qMax<qsizetype>(0, end - image->size()) > kMostKeptBytes)
        return false;
    if (image->size() < end)
        image->resize(end, '\0');
    std::copy(block.cbegin(), block.cend(), image->begin() + offset);
    return true;
}

} // namespace

QList<UpgradeAssembler::Received> UpgradeAssembler::takeReceived()
{
    return std::exchange(m_received, {});
}

// Firmware: E1 starts it, E2 blocks of at most 1020 bytes follow at their
// offsets in order (a block may come again), E3 ends it.
bool UpgradeAssembler::keep(const QString& serial, quint8 command, const QByteArray& payload, SignRecord* record,
                            FaultPolicy& faults)
{
    QJsonObject& details = record->details;
    Upgrade& upgrade = m_upgrades[serial];
    const auto refuse = [record](const char* why) {
        record->note = QLatin1String(why);
        return false;
    };
    switch (command) {
    case StuffedFrame::kUpgradeStart:
        upgrade.firmware.clear();
        upgrade.firmwareStarted = true;
        upgrade.firmwareComplete = false;
        return true;
    case StuffedFrame::kUpgradeData: {
        if (payload.size() < 4)
            return refuse("size");
        const quint32 offset = bigEndian(payload, 0, 4);
        const QByteArray block = payload.mid(4);
        details.insert(QStringLiteral("offset"), qint64(offset));
        details.insert(QStringLiteral("size"), block.size());
        if (!upgrade.firmwareStarted)
            return refuse("no start");
        if (block.isEmpty() || block.size() > kFirmwareBlock)
            return refuse("size");
        if (offset % kFirmwareBlock != 0 || offset > quint32(upgrade.firmware.size()))
            return refuse("offset");
        if (faults.refusesBlock(blockKey(serial, command, 0, offset)))
            return refuse("fault fail-block");
        upgrade.firmware.truncate(offset);
        if (!writeAt(&upgrade.firmware, offset, block, keptBytes()))
            return refuse("offset");
        return true;
    }
    case StuffedFrame::kUpgradeEnd:
        details.insert(QStringLiteral("firmware_size"), upgrade.firmware.size());
        if (upgrade.firmwareStarted && upgrade.firmware.size() >= 8) {
            upgrade.firmwareComplete = true;
            upgrade.version = upgrade.firmware.mid(4, 4);
            m_received.append({serial, QStringLiteral("firmware.bin"), upgrade.firmware});
        }
        upgrade.firmwareStarted = false;
        return true;
    case StuffedFrame::kUpgradeE7:
        return keepAnimationBlock(serial, payload, record, faults);
    default:
        return true;
    }
}

// Animation blocks: the number, the mark 13 12 06 8D, the still frame, the
// mirror id, the file's total and the block's offset, then at most 980
// bytes. Blocks come in order from offset 0 (a block may come again); only
// the last may be short.
bool UpgradeAssembler::keepAnimationBlock(const QString& serial, const QByteArray& payload, SignRecord* record,
                                          FaultPolicy& faults)
{
    constexpr int kHeader = 18;
    QJsonObject& details = record->details;
    const auto refuse = [record](const char* why) {
        record->note = QLatin1String(why);
        return false;
    };
    if (payload.size() < kHeader)
        return refuse("size");
    const int number = int(bigEndian(payload, 0, 2));
    const quint32 total = bigEndian(payload, 10, 4);
    const quint32 offset = bigEndian(payload, 14, 4);
    const QByteArray block = payload.mid(kHeader);
    details.insert(QStringLiteral("animation"), number);
    details.insert(QStringLiteral("static_frame"), int(bigEndian(payload, 6, 2)));
    details.insert(QStringLiteral("mirror_id"), int(bigEndian(payload, 8, 2)));
    details.insert(QStringLiteral("total"), qint64(total));
    details.insert(QStringLiteral("offset"), qint64(offset));
    details.insert(QStringLiteral("size"), block.size());
    if (payload.mid(2, 4) != QByteArray::fromHex("1312068D"))
        return refuse("mark");
    Upgrade& upgrade = m_upgrades[serial];
    if (block.isEmpty() || block.size() > kAnimationBlock)
        return refuse("size");
    if (total == 0 || offset + quint64(block.size()) > total)
        return refuse("total");
    if (block.size() < kAnimationBlock && offset + quint32(block.size()) != total)
        return refuse("size");
    if (offset % kAnimationBlock != 0)
        return refuse("offset");
    const QByteArray animation = upgrade.animations.value(number);
    if (offset > 0 && upgrade.animationTotals.value(number) != total)
        return refuse("total");
    if (offset > quint32(animation.size()))
        return refuse("offset");
    if (faults.refusesBlock(blockKey(serial, StuffedFrame::kUpgradeE7, quint32(number), offset)))
        return refuse("fault fail-block");
    QByteArray image = animation.left(offset);
    if (!writeAt(&image, offset, block, keptBytes() - animation.size()))
        return refuse("offset");
    upgrade.animations.insert(number, image);
    upgrade.animationTotals.insert(number, total);
    if (quint32(image.size()) == total)
        m_received.append({serial, QStringLiteral("animation-%1.txtbin").arg(number), image});
    return true;
}

qsizetype UpgradeAssembler::keptBytes() const
{
    qsizetype kept = 0;
    for (const Upgrade& upgrade : m_upgrades) {
        kept += upgrade.firmware.size();
        for (const QByteArray& animation : upgrade.animations)
            kept += animation.size();
    }
    return kept;
}
