/*
 * Implements equality for items and the fixed-size slot table that holds them. Reads and writes by
 * index are bounds-checked: a read outside the table gives a shared empty item, and a write gives
 * null.
 */
#include "TheAnimationData.h"

bool TheAnimationItem::operator==(const TheAnimationItem& o) const
{
    // Compares all eighteen fields, the two strings included.
    return inmodeint == o.inmodeint && outmodeint == o.outmodeint && inspeed == o.inspeed && stoptime == o.stoptime
           && english_arabe == o.english_arabe && outspeed == o.outspeed && nameint == o.nameint
           && showlab == o.showlab && showlab_1 == o.showlab_1 && Check_BB == o.Check_BB
           && datastring == o.datastring && dirstr == o.dirstr && fontItalic == o.fontItalic
           && fontbold == o.fontbold && fontunderline == o.fontunderline && fontsize == o.fontsize
           && Font5x7 == o.Font5x7 && XBXCarray == o.XBXCarray;
}

TheAnimationData::TheAnimationData(int slots)
    : m_slots(slots)
{
}

const TheAnimationItem& TheAnimationData::slot(int index) const
{
    // One static default item serves every out-of-range read, so the returned reference stays
    // valid.
    static const TheAnimationItem empty;
    return index >= 0 && index < m_slots.size() ? m_slots.at(index) : empty;
}

TheAnimationItem* TheAnimationData::slotForWrite(int index)
{
    return index >= 0 && index < m_slots.size() ? &m_slots[index] : nullptr;
}

void TheAnimationData::clear()
{
    total = 0;
    // Resets the slots in place; the slot count stays what the constructor gave.
    m_slots.fill(TheAnimationItem());
}
