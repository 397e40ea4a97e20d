/*
 * Turns SIGINT and SIGTERM into a store to a shared cancel flag while an instance lives, then puts
 * the earlier handlers back. State sits at file scope, where the handler can reach it.
 */
#include "CancelSignals.h"

#include <csignal>

namespace {

std::atomic_bool* g_cancel = nullptr;
volatile std::sig_atomic_t g_received = 0;

extern "C" void onCancelSignal(int signal)
{
    // Only what is safe in a handler: two stores.
    g_received = signal;
    if (g_cancel)
        g_cancel->store(true);
}

using Handler = void (*)(int);
Handler g_previousInt = SIG_DFL;
Handler g_previousTerm = SIG_DFL;

} // namespace

CancelSignals::CancelSignals(std::atomic_bool& cancel)
{
    static_assert(std::atomic_bool::is_always_lock_free, "set from a signal handler");
    g_cancel = &cancel;
    g_received = 0;
    g_previousInt = std::signal(SIGINT, onCancelSignal);
    g_previousTerm = std::signal(SIGTERM, onCancelSignal);
}

CancelSignals::~CancelSignals()
{
    // SIG_ERR means installing failed, so the default handler goes back instead.
    std::signal(SIGINT, g_previousInt == SIG_ERR ? SIG_DFL : g_previousInt);
    std::signal(SIGTERM, g_previousTerm == SIG_ERR ? SIG_DFL : g_previousTerm);
    g_cancel = nullptr;
}

int CancelSignals::received() const
{
    return int(g_received);
}

int CancelSignals::exitStatus(int otherwise) const
{
    // SIGINT, 2, gives 130; SIGTERM, 15, gives 143.
    return g_received ? 128 + int(g_received) : otherwise;
}
