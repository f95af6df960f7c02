#include "steppedwork.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Blocks never shrink below this many items: taking a block costs an atomic
// operation shared between cores, about the time of a few small items.
constexpr int kSmallestBlock = 8;
// How long a thread with nothing left in a step lets the others finish the
// items they hold before it does them too: far longer than an item takes,
// far shorter than the system holds a thread back.
constexpr auto kHeldBackAfter = std::chrono::microseconds(10);
// How long it spins before it sleeps. A step usually follows within
// microseconds; sleeping and waking would cost more than a small step's work.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(40);

void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

class SteppedTeam {
public:
    SteppedTeam(int steps, int items, int threads, const StepWork &work, const AfterStep &afterStep)
        : m_steps(steps), m_items(items), m_threads(threads),
          m_smallestBlock(std::min(kSmallestBlock, (items + threads - 1) / threads)), m_work(work),
          m_afterStep(afterStep), m_awaited(size_t(items)), m_threadStates(size_t(threads))
    {
    }

    // What thread `thread` (0..threads - 1) runs until the steps end.
    void take(int thread)
    {
        uint64_t ticket = m_next.load(std::memory_order_acquire);
        for (;;) {
            const int step = stepOf(ticket);
            const int first = int(uint32_t(ticket));
            if (step >= m_steps)
                return;
            if (first >= m_items) {
                // The items still awaited are in other threads' blocks: do
                // them from the last one back, meeting their threads midway.
                // An item another thread is computing is left to it for now;
                // within its own block a thread checks nothing of the kind,
                // which would cost a cache line from another core per item.
                if (!doItems(thread, step, m_items - 1, -1, -1, Held::Skipped))
                    return;
                closeIfStored(step);
                ticket = waitPast(thread, step);
                continue;
            }
            const int size = std::min(m_items - first, blockSize(m_items - first));
            if (!m_next.compare_exchange_weak(ticket, ticket + uint64_t(size), std::memory_order_acq_rel,
                                              std::memory_order_acquire))
                continue;
            if (!doItems(thread, step, first, first + size, 1, Held::Done))
                return;
            closeIfStored(step);
            ticket = m_next.load(std::memory_order_acquire);
        }
    }

    int completed() const { return m_completed; }
    std::exception_ptr failure() const { return m_failure; }

private:
    static int stepOf(uint64_t ticket) { return int(ticket >> 32); }
    static uint64_t ticketOf(int step) { return uint64_t(uint32_t(step)) << 32; }

    // Guided blocks: half a thread's share of what is left, so the threads
    // finish a step together, yet few enough to take.
    int blockSize(int left) const
    {
        return std::max(m_smallestBlock, (left + 2 * m_threads - 1) / (2 * m_threads));
    }

    // Whether items that another thread is computing are done too.
    enum class Held { Skipped, Done };

    // Does the items from..to (exclusive, by `by`) that still await `step`;
    // false when the work failed.
    bool doItems(int thread, int step, int from, int to, int by, Held held)
    {
        ThreadState &self = m_threadStates[size_t(thread)];
        try {
            for (int i = from; i != to && !m_ended.load(std::memory_order_relaxed); i += by) {
                std::atomic<uint32_t> &awaited = m_awaited[size_t(i)];
                if (awaited.load(std::memory_order_acquire) != uint32_t(step)
                    || (held == Held::Skipped && heldByAnother(thread, computingCode(step, i))))
                    continue;
                self.computing.store(computingCode(step, i), std::memory_order_relaxed);
                ItemCommit commit(awaited, uint32_t(step));
                m_work(step, i, commit);
                if (commit.stored())
                    self.stored.store(self.stored.load(std::memory_order_relaxed) + 1, std::memory_order_release);
            }
        } catch (...) {
            fail();
            return false;
        }
        self.computing.store(-1, std::memory_order_relaxed);
        return true;
    }

    static int64_t computingCode(int step, int item) { return int64_t(step) << 32 | item; }

    bool heldByAnother(int thread, int64_t code) const
    {
        for (int t = 0; t < m_threads; ++t)
            if (t != thread && m_threadStates[size_t(t)].computing.load(std::memory_order_relaxed) == code)
                return true;
        return false;
    }

    // Closes `step` once its every item is stored, on one thread only.
    void closeIfStored(int step)
    {
        int64_t stored = 0;
        for (const ThreadState &t : m_threadStates)
            stored += t.stored.load(std::memory_order_acquire);
        int closing = step;
        if (!m_ended.load(std::memory_order_relaxed) && stored == int64_t(step + 1) * m_items
            && m_closed.compare_exchange_strong(closing, step + 1, std::memory_order_acq_rel))
            finishStep(step);
    }

    void finishStep(int step)
    {
        bool goOn = false;
        try {
            goOn = m_afterStep(step);
        } catch (...) {
            fail();
            return;
        }
        m_completed = step + 1;
        publish(goOn ? step + 1 : m_steps);
    }

    // Opens `step` (m_steps: the end), unless the steps already ended.
    void publish(int step)
    {
        uint64_t current = m_next.load(std::memory_order_relaxed);
        do {
            if (stepOf(current) >= m_steps)
                return;
        } while (!m_next.compare_exchange_weak(current, ticketOf(step), std::memory_order_acq_rel,
                                               std::memory_order_relaxed));
        if (step >= m_steps)
            m_ended.store(true, std::memory_order_relaxed);
        m_published.store(uint32_t(step), std::memory_order_release);
        m_published.notify_all();
    }

    void fail()
    {
        {
            const std::lock_guard lock(m_failureLock);
            if (!m_failure)
                m_failure = std::current_exception();
        }
        publish(m_steps);
    }

    // Waits until a step after `step` is open or the steps ended; meanwhile
    // does the items that held-back threads hold, and closes `step` if the
    // thread that stored its last item was held back before it could.
    // Returns the ticket to take from.
    uint64_t waitPast(int thread, int step)
    {
        const auto open = [this] { return stepOf(m_next.load(std::memory_order_acquire)); };
        const auto start = std::chrono::steady_clock::now();
        bool heldDone = false;
        for (int spins = 1; open() == step; ++spins) {
            relax();
            if (spins % 64 != 0)
                continue;
            closeIfStored(step);
            const auto waited = std::chrono::steady_clock::now() - start;
            if (!heldDone && waited > kHeldBackAfter) {
                heldDone = true;
                if (doItems(thread, step, m_items - 1, -1, -1, Held::Done))
                    closeIfStored(step);
            } else if (waited > kSpinBeforeSleep) {
                // m_published changes after m_next, so the wait cannot miss it.
                const uint32_t seen = m_published.load(std::memory_order_acquire);
                if (open() == step)
                    m_published.wait(seen, std::memory_order_acquire);
            }
        }
        return m_next.load(std::memory_order_acquire);
    }

    // What a thread shows the others, alone on its cache line.
    struct alignas(64) ThreadState {
        std::atomic<int64_t> stored{0};   // items stored, all steps together
        std::atomic<int64_t> computing{-1};  // the step and item being computed, if any (computingCode)
    };

    const int m_steps, m_items, m_threads, m_smallestBlock;
    const StepWork &m_work;
    const AfterStep &m_afterStep;
    // The open step in the high 32 bits, its next item not taken in the low ones.
    std::atomic<uint64_t> m_next{0};
    // The open step again, for sleeping threads to wait on.
    std::atomic<uint32_t> m_published{0};
    // Steps closed.
    std::atomic<int> m_closed{0};
    // Set with the end, so that a thread stops in the middle of its items.
    std::atomic<bool> m_ended{false};
    // The step each item awaits.
    std::vector<std::atomic<uint32_t>> m_awaited;
    std::vector<ThreadState> m_threadStates;
    int m_completed = 0;
    std::exception_ptr m_failure;
    std::mutex m_failureLock;
};

} // namespace

int runInSteps(int steps, int items, int threads, const StepWork &work, const AfterStep &afterStep)
{
    if (steps <= 0 || items <= 0)
        return 0;
    threads = std::clamp(threads, 1, items);
    SteppedTeam team(steps, items, threads, work, afterStep);
    std::vector<std::thread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back([&team, t] { team.take(t); });
    team.take(0);
    for (std::thread &helper : helpers)
        helper.join();
    if (team.failure())
        std::rethrow_exception(team.failure());
    return team.completed();
}
