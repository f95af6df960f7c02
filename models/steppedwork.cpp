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
// How long a thread with nothing left in a step spins before it sleeps. A
// step usually follows within microseconds; sleeping and waking would cost
// more than a small step's work.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(20);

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
          m_afterStep(afterStep), m_awaited(size_t(items)), m_stored(size_t(threads))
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
                if (!doItems(thread, step, m_items - 1, -1, -1))
                    return;
                closeIfStored(step);
                ticket = waitPast(step);
                continue;
            }
            const int size = std::min(m_items - first, blockSize(m_items - first));
            if (!m_next.compare_exchange_weak(ticket, ticket + uint64_t(size), std::memory_order_acq_rel,
                                              std::memory_order_acquire))
                continue;
            if (!doItems(thread, step, first, first + size, 1))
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

    // Does the items from..to (exclusive, by `by`) that still await `step`;
    // false when the work failed.
    bool doItems(int thread, int step, int from, int to, int by)
    {
        std::atomic<int64_t> &stored = m_stored[size_t(thread)].count;
        try {
            for (int i = from; i != to && !m_ended.load(std::memory_order_relaxed); i += by) {
                std::atomic<uint32_t> &awaited = m_awaited[size_t(i)];
                if (awaited.load(std::memory_order_acquire) != uint32_t(step))
                    continue;
                ItemCommit commit(awaited, uint32_t(step));
                m_work(step, i, commit);
                if (commit.stored())
                    stored.store(stored.load(std::memory_order_relaxed) + 1, std::memory_order_release);
            }
        } catch (...) {
            fail();
            return false;
        }
        return true;
    }

    // Closes `step` once its every item is stored, on one thread only.
    void closeIfStored(int step)
    {
        int64_t stored = 0;
        for (const StoredCount &c : m_stored)
            stored += c.count.load(std::memory_order_acquire);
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

    // Waits until a step after `step` is open or the steps ended, closing
    // `step` if the thread that stored its last item was held back before
    // it could; returns the ticket to take from.
    uint64_t waitPast(int step)
    {
        const auto open = [this] { return stepOf(m_next.load(std::memory_order_acquire)); };
        const auto spinUntil = std::chrono::steady_clock::now() + kSpinBeforeSleep;
        for (int spins = 1; open() == step; ++spins) {
            relax();
            if (spins % 64 != 0)
                continue;
            closeIfStored(step);
            if (std::chrono::steady_clock::now() > spinUntil) {
                // m_published changes after m_next, so the wait cannot miss it.
                const uint32_t seen = m_published.load(std::memory_order_acquire);
                if (open() == step)
                    m_published.wait(seen, std::memory_order_acquire);
            }
        }
        return m_next.load(std::memory_order_acquire);
    }

    // A thread's count of items stored, alone on its cache line.
    struct alignas(64) StoredCount {
        std::atomic<int64_t> count{0};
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
    std::vector<StoredCount> m_stored;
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
