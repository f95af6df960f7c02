#include "steppedwork.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// How long a thread done with its share of a step lets the others finish
// theirs before it helps: about a few items' time, far shorter than the
// system holds a thread back. Helping at once would take from the others the
// cache lines they are storing to.
constexpr auto kHelpAfter = std::chrono::microseconds(2);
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
        : m_steps(steps), m_items(items), m_threads(threads), m_work(work), m_afterStep(afterStep),
          m_awaited(size_t(items)), m_threadStates(size_t(threads))
    {
    }

    // What thread `thread` (0..threads - 1) runs until the steps end: its
    // share of each step's items, then the others' still awaited.
    void take(int thread)
    {
        const int from = thread * m_items / m_threads, to = (thread + 1) * m_items / m_threads;
        // Whether the others were late at the last step: while the system
        // holds one of them back, help at once.
        bool othersLate = false;
        for (int step = m_open.load(std::memory_order_acquire); step < m_steps;
             step = waitPast(thread, step, othersLate)) {
            for (int i = from; i < to; ++i)
                if (!doItem(thread, step, i))
                    return;
            closeIfStored(step);
        }
    }

    int completed() const { return m_completed; }
    std::exception_ptr failure() const { return m_failure; }

private:
    // Does item i if it still awaits `step` (and the steps go on); false when
    // the work failed.
    bool doItem(int thread, int step, int i)
    {
        std::atomic<uint32_t> &awaited = m_awaited[size_t(i)].step;
        if (awaited.load(std::memory_order_acquire) != uint32_t(step)
            || m_open.load(std::memory_order_relaxed) >= m_steps)
            return true;
        ItemCommit commit(awaited, uint32_t(step));
        try {
            m_work(step, i, commit);
        } catch (...) {
            fail();
            return false;
        }
        if (commit.stored()) {
            std::atomic<int64_t> &stored = m_threadStates[size_t(thread)].stored;
            stored.store(stored.load(std::memory_order_relaxed) + 1, std::memory_order_release);
        }
        return true;
    }

    // Closes `step` once its every item is stored, on one thread only.
    void closeIfStored(int step)
    {
        int64_t stored = 0;
        for (const ThreadState &t : m_threadStates)
            stored += t.stored.load(std::memory_order_acquire);
        int closing = step;
        if (stored == int64_t(step + 1) * m_items && m_open.load(std::memory_order_relaxed) == step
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
        open(goOn ? step + 1 : m_steps);
    }

    // Opens `step` (m_steps: the end), unless the steps already ended.
    void open(int step)
    {
        int current = m_open.load(std::memory_order_relaxed);
        do {
            if (current >= m_steps)
                return;
        } while (!m_open.compare_exchange_weak(current, step, std::memory_order_acq_rel, std::memory_order_relaxed));
        m_open.notify_all();
    }

    void fail()
    {
        {
            const std::lock_guard lock(m_failureLock);
            if (!m_failure)
                m_failure = std::current_exception();
        }
        open(m_steps);
    }

    // Does the items of `step` still awaited, from the end of the share
    // before this thread's back: that share's thread does it forward, and
    // they meet midway, where both may compute an item. An item that a
    // held-back thread was computing is thus done too. False when the work
    // failed.
    bool help(int thread, int step)
    {
        const int from = thread * m_items / m_threads, to = (thread + 1) * m_items / m_threads;
        for (int k = 1; k <= m_items - (to - from); ++k)
            if (!doItem(thread, step, (from - k + m_items) % m_items))
                return false;
        closeIfStored(step);
        return true;
    }

    // Waits until a step after `step` is open or the steps ended, and
    // returns it. Meanwhile helps with the items still awaited, at once when
    // the others were late at the last step, and tells whether they were
    // late at this one; closes `step` if the thread that stored its last
    // item was held back before it could.
    int waitPast(int thread, int step, bool &othersLate)
    {
        const auto start = std::chrono::steady_clock::now();
        bool helped = othersLate;
        if (helped && !help(thread, step))
            return m_steps;
        othersLate = false;
        for (int spins = 1; m_open.load(std::memory_order_acquire) == step; ++spins) {
            relax();
            if (spins % 16 != 0)
                continue;
            const auto waited = std::chrono::steady_clock::now() - start;
            if (waited > kHelpAfter)
                othersLate = true;
            if (!helped && waited > kHelpAfter) {
                helped = true;
                if (!help(thread, step))
                    return m_steps;
            } else if (waited > kSpinBeforeSleep) {
                closeIfStored(step);
                m_open.wait(step, std::memory_order_acquire);
            } else if (spins % 256 == 0) {
                closeIfStored(step);
            }
        }
        return m_open.load(std::memory_order_acquire);
    }

    // The step an item awaits, alone on its cache line: threads store
    // neighbouring items.
    struct alignas(64) Awaited {
        std::atomic<uint32_t> step{0};
    };
    // A thread's count of items stored, all steps together, alone on its
    // cache line.
    struct alignas(64) ThreadState {
        std::atomic<int64_t> stored{0};
    };

    const int m_steps, m_items, m_threads;
    const StepWork &m_work;
    const AfterStep &m_afterStep;
    // The open step; m_steps once the steps ended.
    std::atomic<int> m_open{0};
    // Steps closed.
    std::atomic<int> m_closed{0};
    std::vector<Awaited> m_awaited;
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
    threads = kThreadsAvailable ? std::clamp(threads, 1, items) : 1;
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
