/*
 * The destructor unlocks, and isHeld tries a probe lock whose destructor drops it again on return.
 */
#include "HeldFileLock.h"

HeldFileLock::HeldFileLock(const QString& path)
    : m_path(path)
{
}

HeldFileLock::~HeldFileLock()
{
    unlock();
}

bool HeldFileLock::isHeld(const QString& path)
{
    HeldFileLock probe(path);
    return probe.tryLock() == Result::HeldElsewhere;
}
