#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

// Work done in steps over the same items on several threads started once:
// every item of a step is stored before any item of the next is begun, and
// something may act on all items in between.

// Whether this build can start threads: WebAssembly without its threads
// extension cannot, and there every step runs on the calling thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

// Stores an item's outcome for one step once, whichever thread computed it.
class ItemCommit {
public:
    ItemCommit(std::atomic<uint32_t> &awaited, uint32_t step) : m_awaited(awaited), m_step(step) {}

    // Runs write() unless another thread has stored this item's step;
    // returns whether it ran.
    template <typename Write>
    bool operator()(Write &&write)
    {
        uint32_t expected = m_step;
        if (!m_awaited.compare_exchange_strong(expected, m_step | kStoring, std::memory_order_acquire,
                                               std::memory_order_relaxed))
            return false;
        write();
        m_awaited.store(m_step + 1, std::memory_order_release);
        m_stored = true;
        return true;
    }
    bool stored() const { return m_stored; }

    static constexpr uint32_t kStoring = 1u << 31;

private:
    std::atomic<uint32_t> &m_awaited;  // the step the item awaits, kStoring added while it is stored
    const uint32_t m_step;
    bool m_stored = false;
};

// Does item `item` of step `step` (0, 1, ...): reads what earlier steps
// stored, computes, and writes only through `commit`, never over what a step
// reads (a history keeps each step's outcome apart). A thread the system
// holds back may find its item done again meanwhile by a free one; only the
// first store counts, so the work must give the same outcome on any thread.
using StepWork = std::function<void(int step, int item, ItemCommit &commit)>;
// Runs once every item of `step` is stored, before any item of the next is
// begun, and while no other runs; returns false to stop there. A thread held
// back may still be computing an item of `step`, reading only what earlier
// steps stored, and will store nothing.
using AfterStep = std::function<bool(int step)>;

// Runs `steps` steps over `items` items on `threads` threads, the calling one
// included; the others start once for the whole call. Each thread does its
// share of a step's items, then the others' still awaited, so that the
// threads finish a step together and one the system holds back delays
// nobody. Returns the steps completed: all of them unless afterStep
// stopped earlier. An exception from work or afterStep ends the steps and is
// rethrown here once every thread has stopped.
int runInSteps(int steps, int items, int threads, const StepWork &work, const AfterStep &afterStep);
