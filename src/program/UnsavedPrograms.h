#pragma once

#include "ProgramStore.h"

#include <QList>

// Which programs hold work that a close would lose: changed since they were
// last saved or opened, and not empty (an emptied program loses nothing).
// The normal program comes first, as the question names them.
class UnsavedPrograms
{
public:
    // What the user answers when the editor closes over unsaved work.
    enum class Answer { Save, Discard, Cancel };

    static QList<ProgramKind> of(const ProgramStore& store);
    // Whether the editor may close: nothing unsaved, the work discarded, or
    // every unsaved program saved (`saved`: how many of them were).
    static bool mayClose(const QList<ProgramKind>& unsaved, Answer answer, int saved);
};
