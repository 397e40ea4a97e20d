#pragma once

#include "LinkResult.h"

#include <QString>

class SignLink;

// The step of an upgrade that gives a sign the options of the package's
// "Config.ini": written with A8 (no answer), then read back with A9.
// Waiting for the upgrade run, which will call it between the firmware and
// the animations.
namespace SystemOptionsStep {

enum class Outcome { Skipped, Succeeded, Failed };

struct Result
{
    Outcome outcome = Outcome::Skipped;
    LinkResult link;
};

// Skipped when the package has no "Config.ini".
Result run(SignLink& link, const QString& serial, const QString& configPath);

} // namespace SystemOptionsStep
