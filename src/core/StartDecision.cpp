#include "StartDecision.h"

StartDecision StartDecision::decide(Block block, SingleInstance::Claim homeClaim, bool hasParameters)
{
    StartDecision decision;
    if (block == Block::NamesEditor)
        decision.restoreByWindow = true;
    else if (homeClaim == SingleInstance::Claim::AnotherRuns)
        decision.restoreBySocket = true;
    else
        decision.storeOwnWindow = block == Block::Empty;
    const bool second = decision.restoreByWindow || decision.restoreBySocket;
    // With a parameter a second start runs a life of its own beside the first.
    decision.end = second && !hasParameters;
    return decision;
}
