#include "pageturns.h"

#ifdef BRALUNE_ASYNCIFY
#include <emscripten.h>
#endif

namespace {

// Under a tenth of a second, a page does not feel stuck; a turn costs a few
// milliseconds, so not much more often.
constexpr qint64 kTurnEveryMs = 40;

} // namespace

PageTurns::PageTurns()
{
    sinceLast_.start();
}

bool PageTurns::due() const
{
#ifdef Q_OS_WASM
    return sinceLast_.elapsed() >= kTurnEveryMs;
#else
    return false;
#endif
}

void PageTurns::take()
{
#ifdef BRALUNE_ASYNCIFY
    // Unwinds to the browser's event loop and back (the program is linked
    // with Asyncify); what the browser runs meanwhile calls into Qt.
    emscripten_sleep(0);
#endif
    sinceLast_.restart();
}
