/*
 * Decides when the sign choice window is shown. With one known sign it is taken directly; with
 * several the window asks, and chosenOnceMark records that a choice was made so that later sends
 * reuse it. After each confirmed choice the animation library is rebuilt for the chosen class and
 * target.
 */
#include "SignChooser.h"

#include "AnimationLibrary.h"
#include "DeviceList.h"
#include "SignChoice.h"
#include "TFRegeditShow.h"

SignChooser::SignChooser(DeviceList& devices, SignChoice& choice, TFRegeditShow& window, AnimationLibrary& animations,
                         Discover discover)
    : m_devices(devices)
    , m_choice(choice)
    , m_window(window)
    , m_animations(animations)
    , m_discover(std::move(discover))
{
}

void SignChooser::rebuildAnimations()
{
    m_animations.rebuild(m_choice.currentClass, m_choice.xdTarget);
}

bool SignChooser::hasSigns() const
{
    return !m_devices.serials().isEmpty();
}

bool SignChooser::chooseAtCreation()
{
    const QStringList serials = m_devices.serials();
    if (serials.isEmpty())
        return false;
    if (serials.size() == 1) {
        m_choice.takeSingle(serials.first());
        rebuildAnimations();
        return true;
    }
    // targetList is emptied before the window opens; true is returned even if the user cancels,
    // since signs are known.
    m_choice.targetList.clear();
    if (m_window.choose(m_devices))
        rebuildAnimations();
    m_choice.chosenOnceMark = true;
    return true;
}

bool SignChooser::chooseAtSending(ProgramKind program, const QStringList& fromHistory)
{
    m_choice.cancelMark = false;
    const QStringList serials = m_devices.serials();
    if (serials.isEmpty() && fromHistory.isEmpty())
        return false;
    // One sign and no history: it is used without asking, the discover callback runs for it, and
    // for a serial starting with "XD" a normal program's class is reset to 0.
    if (serials.size() == 1 && fromHistory.isEmpty()) {
        const QString serial = serials.first();
        m_choice.targetList = {serial};
        if (m_discover)
            m_discover(serial);
        if (serial.startsWith(QLatin1String("XD")) && program == ProgramKind::Normal)
            m_choice.currentClass = 0;
        return true;
    }
    // The window asks again for a send from the history or when no choice was made yet; otherwise
    // the earlier targetList is reused. cancelMark was cleared above, and only the window's reject
    // sets it.
    if (!fromHistory.isEmpty() || !m_choice.chosenOnceMark) {
        if (!m_window.choose(m_devices, fromHistory))
            return false;
        rebuildAnimations();
        m_choice.chosenOnceMark = true;
    }
    return !m_choice.cancelMark && !m_choice.targetList.isEmpty();
}
