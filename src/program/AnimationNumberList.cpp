/*
 * Builds and queries the animation numbers of the chosen signs with their random list and start-up
 * flag: parse turns configuration text into numbers, and numberAt checks every index, so a kind
 * code past the end gives nothing.
 */
#include "AnimationNumberList.h"

AnimationNumberList::AnimationNumberList(QVector<quint8> numbers, QVector<quint8> randomList, bool startup)
    : m_numbers(std::move(numbers))
    , m_random(std::move(randomList))
    , m_startup(startup)
{
}

QVector<quint8> AnimationNumberList::parse(const QString& text)
{
    QVector<quint8> numbers;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString& part : parts) {
        bool ok = false;
        const int value = part.trimmed().toInt(&ok, 10);
        // An entry that toInt rejects or that falls outside 1..255 is dropped, e.g. "7, x,,300"
        // gives only 7.
        if (ok && value >= 1 && value <= 255)
            numbers.append(quint8(value));
    }
    return numbers;
}

std::optional<quint8> AnimationNumberList::numberAt(int index) const
{
    if (index < 0 || index >= m_numbers.size())
        return std::nullopt;
    return m_numbers.at(index);
}

bool AnimationNumberList::operator==(const AnimationNumberList& other) const
{
    return m_numbers == other.m_numbers && m_random == other.m_random && m_startup == other.m_startup;
}
