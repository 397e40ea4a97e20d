#pragma once

#include "InProcessSigns.h"
#include "SignPortFactory.h"

#include <memory>

// The virtual signs this test program runs inside itself, by device path:
// the editor's windows and the discovery of the tests reach them through
// it. Empty where the signs run on pseudo-terminals.
inline std::shared_ptr<InProcessSigns> testSigns()
{
    static const auto signs = std::make_shared<InProcessSigns>();
    return signs;
}

// A port that reaches the test's virtual signs wherever they run, and any
// other device as a serial port.
inline std::unique_ptr<SignPort> testPort()
{
    return SignPortFactory(testSigns()).make();
}
