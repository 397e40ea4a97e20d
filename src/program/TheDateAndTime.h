#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

// The date windows, one per position, shared by the two programs: the
// normal and the special item at position i carry the same window.
class TheDateAndTime
{
public:
    static constexpr int kSlots = 45;
    static constexpr int kCodedSize = 14;
    static constexpr int kAnswerSize = 15;

    TheDateAndTime();

    quint8 flag(int slot) const;
    QByteArray date_time(int slot) const;
    QString dates(int slot) const;
    QString datee(int slot) const;
    // The window as sent: flag, then the 14 coded bytes.
    QByteArray Tanswer(int slot) const;

    // Every change of flag or date_time rebuilds the slot's Tanswer.
    void setFlag(int slot, quint8 flag);
    void setDateTime(int slot, const QByteArray& coded);
    void setShownDates(int slot, const QString& start, const QString& end);
    // Copies the whole window of one slot onto another.
    void copy(int from, int to);
    void swap(int a, int b);
    void clear(int slot);

    quint8 Ctimeflag = 1;

private:
    struct Window
    {
        quint8 flag = 0;
        QByteArray dateTime = QByteArray(kCodedSize, '\0');
        QString dates;
        QString datee;
        QByteArray answer = QByteArray(kAnswerSize, '\0');
    };
    static void rebuild(Window& window);
    bool valid(int slot) const { return slot >= 0 && slot < kSlots; }

    QVector<Window> m_windows;
};
