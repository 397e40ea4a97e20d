/*
 * Assembles one program item's record byte by byte from Fields and the sign's serial, and derives
 * the speed and effect bytes a record carries. build appends the checksum from sum, which covers
 * only the data bytes, so data must be filled in before building.
 */
#include "ItemRecord.h"

#include "CommandFrame.h"

namespace ItemRecord {

quint8 sum(const Fields& fields)
{
    return CommandFrame::checksum(fields.data);
}

QByteArray build(const QString& serial, const Fields& f)
{
    QByteArray record = CommandFrame::kRecordStart + CommandFrame::address(serial);
    record.append(char(f.itemNumber));
    // The date window is cut or zero-padded to exactly 15 bytes, so every later field keeps its
    // offset; for example, a 10-byte window gains 5 zeros.
    QByteArray window = f.dateWindow.left(15);
    window.append(QByteArray(15 - window.size(), '\0'));
    record.append(window);
    record.append(char(f.ctimeflag));
    record.append(QByteArray(4, '\0'));
    record.append(char(f.standby ? 1 : 0));
    record.append(char(f.entryEffect)).append(char(f.exitEffect));
    record.append(char(f.speed)).append(char(f.pause)).append(char(f.showlab));
    record.append(char(f.wireKind)).append(char(f.pageByte));
    record.append(f.data);
    record.append(char(sum(f)));
    record.append(CommandFrame::kRecordEnd);
    return record;
}

quint8 speedByte(const TheAnimationItem& item)
{
    const quint8 staticBit = item.Check_BB ? 0x80 : 0x00;
    // With inversion the whole inspeed is kept; without it only its low four bits are kept, so
    // inspeed 0x13 gives 0x03, or 0x83 when static.
    if (item.inverted())
        return quint8(item.inspeed | 0x40 | staticBit);
    return quint8((item.inspeed & 0x0F) | staticBit);
}

quint8 textEffect(quint8 effect)
{
    if (effect == 3)
        return 0xFF;
    if (effect == 4)
        return 0xFE;
    return effect;
}

} // namespace ItemRecord
