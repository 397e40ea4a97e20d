#pragma once

#include <QString>
#include <QVector>
#include <optional>

// The animation numbers the chosen signs can play, in the order the chooser
// and the library window offer them. An animation item's kind code is its
// 1-based position here, so every lookup is checked against the length: a
// program made for a longer list never reads outside this one.
class AnimationNumberList
{
public:
    AnimationNumberList() = default;
    AnimationNumberList(QVector<quint8> numbers, QVector<quint8> randomList, bool startup);

    // Comma-separated numbers. An entry that is empty, not a decimal number
    // or outside 1..255 is skipped; the entries around it are kept.
    static QVector<quint8> parse(const QString& text);

    const QVector<quint8>& numbers() const { return m_numbers; }
    int size() const { return int(m_numbers.size()); }
    bool isEmpty() const { return m_numbers.isEmpty(); }
    // The number at a 0-based index; nothing outside the list.
    std::optional<quint8> numberAt(int index) const;
    // The number an animation item's kind code denotes; nothing for a code outside the list.
    std::optional<quint8> numberOfKindCode(int kindCode) const { return numberAt(kindCode - 1); }

    // The random list read with the numbers: the animations the sign may play at random.
    const QVector<quint8>& randomList() const { return m_random; }
    // Built from section "Animination" before any sign was chosen.
    bool isStartupList() const { return m_startup; }

    bool operator==(const AnimationNumberList& other) const;

private:
    QVector<quint8> m_numbers;
    QVector<quint8> m_random;
    bool m_startup = false;
};
