/*
 * Keeps a mutex-guarded list of device paths and the in-process signs at them; add, remove and
 * find all compare paths through sameDevice.
 */
#include "InProcessSigns.h"

#include <QMutexLocker>
#include <algorithm>

bool InProcessSigns::sameDevice(const QString& devicePath, const QString& signPath)
{
    // Only devicePath is trimmed, because add stores paths already trimmed. An empty stored path
    // matches nothing. Example: " /dev/SIGN " matches "/dev/sign".
    return !signPath.isEmpty() && devicePath.trimmed().compare(signPath, Qt::CaseInsensitive) == 0;
}

void InProcessSigns::add(const QString& devicePath, std::shared_ptr<InProcessSign> sign)
{
    const QMutexLocker lock(&m_mutex);
    for (auto& entry : m_signs) {
        if (sameDevice(devicePath, entry.first)) {
            entry.second = std::move(sign);
            return;
        }
    }
    m_signs.emplace_back(devicePath.trimmed(), std::move(sign));
}

void InProcessSigns::remove(const QString& devicePath, const std::shared_ptr<InProcessSign>& only)
{
    const QMutexLocker lock(&m_mutex);
    m_signs.erase(std::remove_if(m_signs.begin(), m_signs.end(),
                                 [&](const auto& entry) {
                                     // Without only, every entry at the path is removed.
                                     return sameDevice(devicePath, entry.first) && (!only || entry.second == only);
                                 }),
                  m_signs.end());
}

std::shared_ptr<InProcessSign> InProcessSigns::find(const QString& devicePath) const
{
    const QMutexLocker lock(&m_mutex);
    for (const auto& entry : m_signs) {
        if (sameDevice(devicePath, entry.first))
            return entry.second;
    }
    return nullptr;
}
