#pragma once

#include "ProgramStore.h"
#include "TheAnimationData.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVector>

class AnimationLibrary;

// The rules of the animation library window: one row per animation of the
// list with its settings in the library table, the ticks and their limit,
// when the random question is due, and the items that replace the
// program's animations on OK.
class AnimationSelection
{
public:
    // How a row is drawn: ticked rows blue; while the limit is reached, the
    // rows that can no longer be ticked grey.
    enum class RowLook { Plain, Ticked, Locked };

    struct TickOutcome
    {
        bool accepted = true;   // false: over the limit, the tick is undone
        bool askRandom = false; // ask the random question now
    };

    // The window's opening: a row per position of the library's list (at
    // most the library table's slots), every slot at its defaults, then the
    // program's animations ticked with their settings copied in. Items whose
    // kind code lies outside the list are left alone. The random answer is
    // the normal program's: only its selection asks or resets it.
    void load(const AnimationLibrary& library, ProgramKind kind, const TheAnimationData& program, int itemCount,
              int limit, int randomAnswer);

    int rowCount() const { return int(m_ticked.size()); }
    ProgramKind kind() const { return m_kind; }
    int limit() const { return m_limit; }
    const TheAnimationData& table() const { return m_table; }
    const TheAnimationItem& slot(int row) const { return m_table.slot(row); }
    QString name(int row) const { return m_names.value(row); }
    bool isRandom(int row) const { return m_random.value(row); }
    bool isTicked(int row) const { return m_ticked.value(row); }

    TickOutcome setTicked(int row, bool ticked);
    void answerRandom(bool enabled) { m_randomAnswer = enabled ? 1 : 2; }
    int randomAnswer() const { return m_randomAnswer; }

    int GetCheckedCount() const;
    bool IsCanAppend() const { return GetCheckedCount() < m_limit; }
    bool IsLockList() const { return GetCheckedCount() >= m_limit; }
    RowLook look(int row) const;

    // The settings of a row, from the window's controls.
    void setSpeedSlider(int row, int position);
    void setStopSlider(int row, int position);
    void setStatic(int row, bool still);

    // Whether anything was ticked, unticked or set since the opening.
    bool IsNeedUpdate() const { return m_changed; }
    // The ticked rows in list order, as program items with their labels.
    QList<QPair<TheAnimationItem, QString>> chosenItems() const;

    // A limit text as translated (written for 15) for the actual limit.
    static QString limitText(const QString& text, int limit);

private:
    TheAnimationItem* writable(int row);

    ProgramKind m_kind = ProgramKind::Normal;
    int m_limit = 0;
    int m_randomAnswer = 0;
    bool m_changed = false;
    TheAnimationData m_table{TheAnimationData::kLibrarySlots};
    QVector<bool> m_ticked;
    QVector<bool> m_random;
    QStringList m_names;
};
