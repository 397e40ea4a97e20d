/*
 * Stores one date window per position in a fixed table of 45 slots. Reads of an out-of-range slot
 * give zeroed defaults, and writes to one are ignored. Each window keeps its flag and 14 coded
 * bytes next to answer, the 15-byte form that is sent. setFlag and setDateTime rebuild answer so
 * that it always equals the flag followed by the coded bytes.
 */
#include "TheDateAndTime.h"

TheDateAndTime::TheDateAndTime()
    : m_windows(kSlots)
{
}

quint8 TheDateAndTime::flag(int slot) const
{
    return valid(slot) ? m_windows.at(slot).flag : 0;
}

QByteArray TheDateAndTime::date_time(int slot) const
{
    return valid(slot) ? m_windows.at(slot).dateTime : QByteArray(kCodedSize, '\0');
}

QString TheDateAndTime::dates(int slot) const
{
    return valid(slot) ? m_windows.at(slot).dates : QString();
}

QString TheDateAndTime::datee(int slot) const
{
    return valid(slot) ? m_windows.at(slot).datee : QString();
}

QByteArray TheDateAndTime::Tanswer(int slot) const
{
    return valid(slot) ? m_windows.at(slot).answer : QByteArray(kAnswerSize, '\0');
}

void TheDateAndTime::rebuild(Window& window)
{
    // The flag byte put in front of the 14 coded bytes makes the 15 bytes of kAnswerSize.
    window.answer = char(window.flag) + window.dateTime;
}

void TheDateAndTime::setFlag(int slot, quint8 flag)
{
    if (!valid(slot))
        return;
    m_windows[slot].flag = flag;
    rebuild(m_windows[slot]);
}

void TheDateAndTime::setDateTime(int slot, const QByteArray& coded)
{
    if (!valid(slot))
        return;
    // Always exactly 14 bytes on the wire, whatever a caller hands in.
    QByteArray bytes = coded.left(kCodedSize);
    // Pads short input with zeros: 10 bytes in get 4 zero bytes appended, and 20 bytes in are cut
    // to 14.
    bytes.append(QByteArray(kCodedSize - bytes.size(), '\0'));
    m_windows[slot].dateTime = bytes;
    rebuild(m_windows[slot]);
}

void TheDateAndTime::setShownDates(int slot, const QString& start, const QString& end)
{
    if (!valid(slot))
        return;
    // The shown dates are not part of answer, so they need no rebuild.
    m_windows[slot].dates = start;
    m_windows[slot].datee = end;
}

void TheDateAndTime::copy(int from, int to)
{
    // Copies answer along with the rest, so the target stays consistent without a rebuild.
    if (valid(from) && valid(to))
        m_windows[to] = m_windows.at(from);
}

void TheDateAndTime::swap(int a, int b)
{
    if (valid(a) && valid(b))
        std::swap(m_windows[a], m_windows[b]);
}

void TheDateAndTime::clear(int slot)
{
    if (valid(slot))
        m_windows[slot] = Window();
}
