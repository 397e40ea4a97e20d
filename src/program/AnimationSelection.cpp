/*
 * Holds the state of the animation library window from its opening until OK. load gives each list
 * position a table slot with the chooser's defaults, then copies the program's animation items
 * over those slots and ticks their rows. setTicked keeps the tick limit and, for the normal
 * program only, decides when the random question is due and clears the answer. The slider and
 * static setters write through writable, which marks the selection changed, and chosenItems
 * returns the ticked slots with their names in row order.
 */
#include "AnimationSelection.h"

#include "AnimationLibrary.h"
#include "ItemCodes.h"
#include "TLedProgram.h"

void AnimationSelection::load(const AnimationLibrary& library, ProgramKind kind, const TheAnimationData& program,
                              int itemCount, int limit, int randomAnswer)
{
    m_kind = kind;
    m_limit = limit;
    m_randomAnswer = randomAnswer;
    m_changed = false;
    m_table.clear();
    // The row count is capped by the table's slots, so a longer list shows only its first
    // positions.
    const int rows = qMin(library.list().size(), m_table.slotCount());
    m_ticked = QVector<bool>(rows, false);
    m_random.resize(rows);
    m_names.clear();
    for (int row = 0; row < rows; ++row) {
        m_random[row] = library.isRandomAt(row);
        m_names << library.nameAt(row);
        // An animation as the item chooser makes one, so that an item added
        // from here looks like one added from the panel.
        TheAnimationItem& item = *m_table.slotForWrite(row);
        item.nameint = quint8(row + 1);
        item.inspeed = 3;
        item.stoptime = 5;
        item.outspeed = 5;
        item.Check_BB = 0;
        item.showlab = item.nameint >= 137 ? 1 : 0;
        item.datastring = m_names.last();
        item.XBXCarray = library.signClass();
    }
    for (int p = 0; p < itemCount; ++p) {
        const TheAnimationItem& item = program.slot(p);
        // Only animation items whose kind code is a row's position are taken, e.g. with 20 rows a
        // code of 25 is skipped; the program's item replaces the default slot, settings and all.
        if (KindCode::kindOf(item.nameint) != TLedProgram::mbAnimination || item.nameint > rows)
            continue;
        m_ticked[item.nameint - 1] = true;
        *m_table.slotForWrite(item.nameint - 1) = item;
        ++m_table.total;
    }
    // The answer belongs to the normal program; the special one leaves it alone.
    if (kind == ProgramKind::Normal && GetCheckedCount() == 0)
        m_randomAnswer = 0;
}

AnimationSelection::TickOutcome AnimationSelection::setTicked(int row, bool ticked)
{
    TickOutcome outcome;
    // A row out of range, or a tick that changes nothing, returns the default outcome: accepted,
    // no question.
    if (row < 0 || row >= rowCount() || m_ticked.at(row) == ticked)
        return outcome;
    // The limit counts the ticks already made: with a limit of 15 and 15 ticked, a 16th is refused
    // and the row keeps its state.
    if (ticked && GetCheckedCount() + 1 > m_limit) {
        outcome.accepted = false;
        return outcome;
    }
    m_ticked[row] = ticked;
    m_changed = true;
    if (m_kind != ProgramKind::Normal)
        return outcome;
    // Answer 0 means not yet asked; answerRandom records 1 or 2, so after an answer the question
    // is not asked again.
    if (ticked && m_randomAnswer == 0 && m_random.at(row))
        outcome.askRandom = true;
    // Unticking the last random-capable row resets the answer to 0, so ticking one later asks
    // again.
    bool anyRandom = false;
    for (int r = 0; r < rowCount(); ++r)
        anyRandom = anyRandom || (m_ticked.at(r) && m_random.at(r));
    if (!anyRandom)
        m_randomAnswer = 0;
    return outcome;
}

int AnimationSelection::GetCheckedCount() const
{
    return int(m_ticked.count(true));
}

AnimationSelection::RowLook AnimationSelection::look(int row) const
{
    if (isTicked(row))
        return RowLook::Ticked;
    return IsLockList() ? RowLook::Locked : RowLook::Plain;
}

TheAnimationItem* AnimationSelection::writable(int row)
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    // Any access for writing counts as a change, even if the caller then writes the same value.
    m_changed = true;
    return m_table.slotForWrite(row);
}

void AnimationSelection::setSpeedSlider(int row, int position)
{
    if (TheAnimationItem* item = writable(row))
        item->inspeed = ItemCodes::speedCodeOfSlider(position);
}

void AnimationSelection::setStopSlider(int row, int position)
{
    if (TheAnimationItem* item = writable(row))
        item->stoptime = ItemCodes::pauseCodeOfSlider(position);
}

void AnimationSelection::setStatic(int row, bool still)
{
    if (TheAnimationItem* item = writable(row))
        item->Check_BB = still ? 1 : 0;
}

QList<QPair<TheAnimationItem, QString>> AnimationSelection::chosenItems() const
{
    QList<QPair<TheAnimationItem, QString>> items;
    for (int row = 0; row < rowCount(); ++row) {
        if (m_ticked.at(row))
            items.append({m_table.slot(row), m_names.value(row)});
    }
    return items;
}

QString AnimationSelection::limitText(const QString& text, int limit)
{
    QString result = text;
    // Every "15" in the text is replaced, e.g. "at most 15" with a limit of 2 becomes "at most 2".
    return result.replace(QStringLiteral("15"), QString::number(limit));
}
