#pragma once

#include "ProgramStore.h"

#include <QStringList>
#include <functional>

class AnimationLibrary;
class DeviceList;
class SignChoice;
class TFRegeditShow;

// When and how the signs of a program are chosen: once when a program is
// created or opened, and again at sending when that is needed.
class SignChooser
{
public:
    using Discover = std::function<void(const QString& serial)>;

    SignChooser(DeviceList& devices, SignChoice& choice, TFRegeditShow& window, AnimationLibrary& animations,
                Discover discover);

    // Whether any sign is known: without one nothing can be created or opened.
    bool hasSigns() const;
    // A single known sign is taken; with several the choice window asks.
    // False when no sign is known: nothing can be created or opened then.
    bool chooseAtCreation();
    // False when the send must not go on (no sign, or the choice was cancelled).
    bool chooseAtSending(ProgramKind program, const QStringList& fromHistory = {});

private:
    void rebuildAnimations();

    DeviceList& m_devices;
    SignChoice& m_choice;
    TFRegeditShow& m_window;
    AnimationLibrary& m_animations;
    Discover m_discover;
};
