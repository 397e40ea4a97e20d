#pragma once

#include "ProgramListModel.h"
#include "TheAnimationData.h"
#include "TheDateAndTime.h"

#include <QObject>
#include <memory>

enum class ProgramKind { Normal = 0, Special = 1 };

// The two programs the editor holds: their item tables, their lists, and
// the date windows they share by position. Every change of a program goes
// through here, so the tables and the lists never disagree.
class ProgramStore : public QObject
{
    Q_OBJECT
public:
    static constexpr int kNormalLimit = 44;
    static constexpr int kSpecialLimit = 6;

    explicit ProgramStore(QObject* parent = nullptr);

    static int limit(ProgramKind kind) { return kind == ProgramKind::Normal ? kNormalLimit : kSpecialLimit; }

    TheAnimationData& table(ProgramKind kind) { return kind == ProgramKind::Normal ? m_normal : m_special; }
    const TheAnimationData& table(ProgramKind kind) const { return kind == ProgramKind::Normal ? m_normal : m_special; }
    ProgramListModel& list(ProgramKind kind) { return kind == ProgramKind::Normal ? *m_normalList : *m_specialList; }
    const ProgramListModel& list(ProgramKind kind) const
    {
        return kind == ProgramKind::Normal ? *m_normalList : *m_specialList;
    }
    TheDateAndTime& dateWindows() { return m_dates; }
    const TheDateAndTime& dateWindows() const { return m_dates; }

    // The program being edited or sent, and the item the panel shows.
    ProgramKind editing = ProgramKind::Normal;
    int currentItem = 0;
    // Whether the signs may play their random animations: 0 not asked yet,
    // 1 yes, 2 no. Kept for the whole run; clearing the normal program forgets it.
    int randomAnswer = 0;
    // Makes the bitmap file names of new text items unique: incremented
    // before each one, never taken back by a delete, restored by opening a
    // program file (whose text items carry its low byte).
    int bitmapCounter = -1;

    int itemCount(ProgramKind kind) const;

    // A copy of one program as it stands (its committed items, their list
    // entries, the date windows and the counters), owned by nobody else: a
    // send reads it while the user goes on editing this store.
    std::unique_ptr<ProgramStore> snapshot(ProgramKind kind) const;

    // A new item at the next position, not yet committed; false when the
    // program is full. A pending item already there is discarded first.
    bool createPending(ProgramKind kind, const TheAnimationItem& item, const QString& label);
    // False when the program is full; the pending item then stays.
    bool commitPending(ProgramKind kind);
    void discardPending(ProgramKind kind);
    // Removes the item at position p; the items after it move up and are renumbered.
    void removeItem(ProgramKind kind, int position);
    // Exchanges the item at p with its neighbour; the numbers and date
    // prefixes of the captions stay with the positions.
    bool moveItem(ProgramKind kind, int position, bool up);
    // Empties the program and resets the date windows it uses.
    void clearProgram(ProgramKind kind);
    // Gives the item at `to` the date window of the item at `from`, and its
    // caption the date prefix of the other's (its own number and label stay).
    void copyDateWindow(ProgramKind kind, int from, int to);
    // Replaces the program's animation items (kind codes up to 200) by the
    // given items with their labels, appended after the other items while
    // the program has room; a pending item is dropped. Returns how many were added.
    int replaceAnimationItems(ProgramKind kind, const QList<QPair<TheAnimationItem, QString>>& items);

    // Whether a committed item of the program changed since the program was
    // last saved or opened: every operation above that changes one sets it,
    // a pending item does not until it is committed.
    bool isModified(ProgramKind kind) const { return m_modified[int(kind)]; }
    // The program is as a file holds it: just saved or opened.
    void setSaved(ProgramKind kind) { setModified(kind, false); }
    // An item changed in place (its properties in the panel); the pending item is no change.
    void itemEdited(ProgramKind kind, int position);
    // The date window of a position changed: both programs carry it there.
    void dateWindowEdited(int position);

Q_SIGNALS:
    // The program was emptied: what follows is another program, with no file yet.
    void programCleared(ProgramKind kind);
    // The program's unsaved state turned on or off.
    void modifiedChanged(ProgramKind kind);

private:
    void swapSlots(ProgramKind kind, int a, int b);
    void setModified(ProgramKind kind, bool modified = true)
    {
        if (m_modified[int(kind)] == modified)
            return;
        m_modified[int(kind)] = modified;
        Q_EMIT modifiedChanged(kind);
    }

    TheAnimationData m_normal{TheAnimationData::kProgramSlots};
    TheAnimationData m_special{TheAnimationData::kProgramSlots};
    TheDateAndTime m_dates;
    ProgramListModel* m_normalList;
    ProgramListModel* m_specialList;
    bool m_modified[2] = {false, false};
};
