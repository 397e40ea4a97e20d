#pragma once

#include <atomic>

// While it lives, SIGINT and SIGTERM (Ctrl+C, a service stop) set a cancel
// flag instead of ending the program, so that a send or an upgrade stops
// within a second and records how far it got. The exit status then says
// which signal it was, as a shell expects: 130 or 143.
class CancelSignals
{
public:
    explicit CancelSignals(std::atomic_bool& cancel);
    ~CancelSignals();
    CancelSignals(const CancelSignals&) = delete;
    CancelSignals& operator=(const CancelSignals&) = delete;

    // The signal that cancelled, 0 for none.
    int received() const;
    // 128 plus the signal, or `otherwise` when none came.
    int exitStatus(int otherwise) const;
};
