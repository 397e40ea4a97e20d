/*
 * Keeps the normal and special programs consistent: each has an item table and a list model whose
 * committed rows match its slots one for one, while the date windows in m_dates are shared by
 * position. A new item goes into the slot after the committed ones as a pending row, and only
 * commitPending makes it count. Moves and removals go through swapSlots, which carries items and
 * date windows together, and then rewrite the captions. Each change of a committed item ends in
 * setModified, which emits modifiedChanged only when the flag flips.
 */
#include "ProgramStore.h"

#include "ItemCaption.h"
#include "TLedProgram.h"

ProgramStore::ProgramStore(QObject* parent)
    : QObject(parent)
    , m_normalList(new ProgramListModel(this))
    , m_specialList(new ProgramListModel(this))
{
    m_specialList->setAlwaysChecked(true);
    // A check box changes where the item plays: a change of the program.
    for (ProgramKind kind : {ProgramKind::Normal, ProgramKind::Special})
        connect(&list(kind), &ProgramListModel::checkClicked, this, [this, kind](int row) { itemEdited(kind, row); });
}

void ProgramStore::itemEdited(ProgramKind kind, int position)
{
    // Only committed rows count: a click on the pending row at committedCount, or on any
    // out-of-range row, leaves the flag alone.
    if (position >= 0 && position < itemCount(kind))
        setModified(kind);
}

void ProgramStore::dateWindowEdited(int position)
{
    for (ProgramKind kind : {ProgramKind::Normal, ProgramKind::Special})
        itemEdited(kind, position);
}

int ProgramStore::itemCount(ProgramKind kind) const
{
    return list(kind).committedCount();
}

std::unique_ptr<ProgramStore> ProgramStore::snapshot(ProgramKind kind) const
{
    // The copy has no parent, and only the chosen kind's table and list are filled; its other
    // program stays empty.
    auto copy = std::make_unique<ProgramStore>();
    copy->editing = kind;
    copy->currentItem = currentItem;
    copy->randomAnswer = randomAnswer;
    copy->bitmapCounter = bitmapCounter;
    copy->m_dates = m_dates;
    const int count = itemCount(kind);
    TheAnimationData& table = copy->table(kind);
    for (int i = 0; i < count; ++i)
        *table.slotForWrite(i) = this->table(kind).slot(i);
    table.total = count;
    ProgramListModel& entries = copy->list(kind);
    // Each entry goes in as pending and is committed at once, so the copy's committed count ends
    // equal to count.
    for (int i = 0; i < count; ++i) {
        entries.appendPending(list(kind).caption(i), list(kind).isChecked(i));
        entries.commitPending();
    }
    return copy;
}

bool ProgramStore::createPending(ProgramKind kind, const TheAnimationItem& item, const QString& label)
{
    discardPending(kind);
    const int position = itemCount(kind);
    // Full means 44 committed items for the normal program and 6 for the special one; no pending
    // row is then created.
    if (position >= limit(kind))
        return false;
    *table(kind).slotForWrite(position) = item;
    // Captions number from 1: the item at position 2 is shown as number 3, with an empty date
    // prefix.
    list(kind).appendPending(ItemCaption{{}, position + 1, label}.text(), true);
    return true;
}

bool ProgramStore::commitPending(ProgramKind kind)
{
    ProgramListModel& model = list(kind);
    if (!model.hasPending() || model.committedCount() >= limit(kind))
        return false;
    model.commitPending();
    table(kind).total = model.committedCount();
    setModified(kind);
    return true;
}

void ProgramStore::discardPending(ProgramKind kind)
{
    ProgramListModel& model = list(kind);
    if (!model.hasPending())
        return;
    *table(kind).slotForWrite(model.committedCount()) = TheAnimationItem();
    model.discardPending();
}

void ProgramStore::swapSlots(ProgramKind kind, int a, int b)
{
    TheAnimationItem* first = table(kind).slotForWrite(a);
    TheAnimationItem* second = table(kind).slotForWrite(b);
    if (!first || !second)
        return;
    // The sign class an item was made for stays with its position.
    std::swap(first->XBXCarray, second->XBXCarray);
    std::swap(*first, *second);
    // Date windows travel with the items.
    m_dates.swap(a, b);
}

void ProgramStore::removeItem(ProgramKind kind, int position)
{
    discardPending(kind);
    ProgramListModel& model = list(kind);
    const int count = model.committedCount();
    if (position < 0 || position >= count)
        return;
    // Bubbles the removed item to the end: with 4 items and position 1, it swaps (1,2) and then
    // (2,3), so the item and its date window end at position 3.
    for (int p = position; p < count - 1; ++p)
        swapSlots(kind, p, p + 1);
    const qint32 keptClass = table(kind).slot(count - 1).XBXCarray;
    *table(kind).slotForWrite(count - 1) = TheAnimationItem();
    table(kind).slotForWrite(count - 1)->XBXCarray = keptClass;
    m_dates.clear(count - 1);
    model.removeItem(position);
    // Only rows from position onward changed place, so only their numbers are rewritten.
    for (int p = position; p < model.committedCount(); ++p) {
        ItemCaption caption = ItemCaption::parse(model.caption(p));
        caption.number = p + 1;
        model.setCaption(p, caption.text());
    }
    table(kind).total = model.committedCount();
    setModified(kind);
}

bool ProgramStore::moveItem(ProgramKind kind, int position, bool up)
{
    ProgramListModel& model = list(kind);
    const int other = up ? position - 1 : position + 1;
    if (position < 0 || position >= model.committedCount() || other < 0 || other >= model.committedCount())
        return false;
    swapSlots(kind, position, other);
    ItemCaption a = ItemCaption::parse(model.caption(position));
    ItemCaption b = ItemCaption::parse(model.caption(other));
    // Slots and date windows were already swapped above; here the labels and check states follow
    // them.
    std::swap(a.label, b.label);
    const bool checkedA = model.isChecked(position);
    model.setChecked(position, model.isChecked(other));
    model.setChecked(other, checkedA);
    model.setCaption(position, a.text());
    model.setCaption(other, b.text());
    setModified(kind);
    return true;
}

void ProgramStore::clearProgram(ProgramKind kind)
{
    // Clearing an empty program does not mark it modified.
    if (itemCount(kind) > 0)
        setModified(kind);
    list(kind).clear();
    table(kind).clear();
    if (kind == ProgramKind::Normal)
        randomAnswer = 0;
    // The special program only ever uses the first positions.
    const int positions = kind == ProgramKind::Normal ? TheDateAndTime::kSlots : 7;
    for (int p = 0; p < positions; ++p)
        m_dates.setFlag(p, 0);
    Q_EMIT programCleared(kind);
}

void ProgramStore::copyDateWindow(ProgramKind kind, int from, int to)
{
    ProgramListModel& model = list(kind);
    if (from == to || from < 0 || to < 0 || from >= model.rowCount() || to >= model.rowCount())
        return;
    m_dates.copy(from, to);
    setModified(kind);
    // Also marks the other program modified when it has a committed item at to.
    dateWindowEdited(to);
    ItemCaption caption = ItemCaption::parse(model.caption(to));
    caption.prefix = ItemCaption::parse(model.caption(from)).prefix;
    model.setCaption(to, caption.text());
}

int ProgramStore::replaceAnimationItems(ProgramKind kind, const QList<QPair<TheAnimationItem, QString>>& items)
{
    discardPending(kind);
    // Walks backwards, so each removal shifts only positions already checked.
    for (int p = itemCount(kind) - 1; p >= 0; --p) {
        if (table(kind).slot(p).nameint <= KindCode::kLastAnimation)
            removeItem(kind, p);
    }
    int added = 0;
    for (const auto& [item, label] : items) {
        // Stops at the first item that finds the program full; that item is discarded and the rest
        // are not added.
        if (!createPending(kind, item, label) || !commitPending(kind)) {
            discardPending(kind);
            break;
        }
        ++added;
    }
    return added;
}
