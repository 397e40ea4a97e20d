#pragma once

#include "SingleInstance.h"

// What a start of the editor does about an editor that already runs. Two
// things tell of one: the shared window block (on Windows), which names the
// first editor of the session, and the home's lock, which also covers the
// moments before that editor has stored its window.
struct StartDecision
{
    enum class Block {
        Unavailable, // no block: not Windows, or it could not be made
        Empty,       // holds 0, or a window that is gone
        NamesEditor, // holds the window of a running editor
    };

    bool storeOwnWindow = false;  // this start is the first: its window goes into the block
    bool restoreByWindow = false; // restore the editor the block names
    bool restoreBySocket = false; // ask the home's editor over its socket
    bool end = false;             // a second start without parameters ends here, with no window

    static StartDecision decide(Block block, SingleInstance::Claim homeClaim, bool hasParameters);
};
