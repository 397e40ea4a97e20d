/*
 * Decides which of the two programs would lose work on close, and whether a close may go ahead
 * given the user's answer and how many of those programs were saved.
 */
#include "UnsavedPrograms.h"

QList<ProgramKind> UnsavedPrograms::of(const ProgramStore& store)
{
    QList<ProgramKind> unsaved;
    for (ProgramKind kind : {ProgramKind::Normal, ProgramKind::Special}) {
        if (store.isModified(kind) && store.itemCount(kind) > 0)
            unsaved.append(kind);
    }
    return unsaved;
}

bool UnsavedPrograms::mayClose(const QList<ProgramKind>& unsaved, Answer answer, int saved)
{
    // With nothing unsaved, the answer is ignored, even Cancel.
    if (unsaved.isEmpty())
        return true;
    switch (answer) {
    case Answer::Discard:
        return true;
    case Answer::Save:
        // A save refused or cancelled keeps the editor open with its work.
        return saved == unsaved.size();
    case Answer::Cancel:
        break;
    }
    return false;
}
