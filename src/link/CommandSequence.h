#pragma once

#include "LinkResult.h"
#include "PortSettings.h"

#include <QList>
#include <functional>

class SignLink;

// The frames of one user command, each in a transaction of its own, one after
// the other. A sign that answers one frame wrong still gets the next: each
// frame sets a value of its own. A port that cannot be opened or a link busy
// with another exchange ends the run early: the user has been told once, and
// the frames after it would fail the same way. The port stays locked from the
// first frame to the last, so no other program's frames come between.
namespace CommandSequence {

// Told the outcome of every frame sent.
using Reporter = std::function<void(const PortSettings::Command& command, const LinkResult& result)>;

// The result of the last transaction run (or of taking the port).
LinkResult send(SignLink& link, const QList<PortSettings::Command>& commands, const Reporter& report = {});

// Whether every frame was sent and acknowledged.
bool sendAll(SignLink& link, const QList<PortSettings::Command>& commands, const Reporter& report = {});

// The radio service sequence of the contact window, written raw the
// prescribed number of times.
LinkResult writeRadioService(SignLink& link);

} // namespace CommandSequence
