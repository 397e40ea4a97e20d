#pragma once

#include "LinkResult.h"

#include <QString>

class SignLink;

// Brings a sign's summer-time option to the wanted state: reads the options
// (A9), and only when they differ reads the counter (A2) and writes the
// options back (A8). One port opening for the whole sequence, three
// attempts per step; the status window is told the outcome.
namespace SummerTimeStep {

constexpr int kAttempts = 3;
constexpr int kStepWait = 500;

LinkResult run(SignLink& link, const QString& serial, bool wanted);

} // namespace SummerTimeStep
