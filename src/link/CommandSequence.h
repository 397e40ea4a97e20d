#pragma once

#include "LinkResult.h"
#include "PortSettings.h"

#include <QList>

class SignLink;

// The frames of one user command, each in a transaction of its own, one after
// the other. A port that cannot be opened or a link busy with another exchange
// ends the run early: the user has been told once, and the frames after it
// would fail the same way. The port stays locked from the first frame to the
// last, so no other program's frames come between.
namespace CommandSequence {

// The result of the last transaction run.
LinkResult send(SignLink& link, const QList<PortSettings::Command>& commands);

// The radio service sequence of the contact window, written raw the
// prescribed number of times.
LinkResult writeRadioService(SignLink& link);

} // namespace CommandSequence
