#include "steppedwork.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// How long a thread with nothing left in a step lets the others finish the
// items they compute before it does them too: far longer than an item takes,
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
        : m_steps(steps), m_items(items), m_threads(threads), m_work(work), m_afterStep(afterStep),
          m_awaited(size_t(items)), m_threadStates(size_t(threads))
    {
    }

    // What thread `thread` (0..threads - 1) runs until the steps end: its
    // share of each step's items, then the others' still awaited.
    void take(int thread)
    {
        const int from = thread * m_items / m_threads, to = (thread + 1) * m_items / m_threads;
        for (int step = m_open.load(std::memory_order_acquire); step < m_steps; step = waitPast(thread, step)) {
            bool done = true;
            for (int i = from; i < to && done; ++i)
                done = doItem(thread, step, i, Held::Done);
            closeIfStored(step);
            // From the end of the share before, back: its thread does it
            // forward, and they meet midway. An item another thread is
            // computing is left to it for now.
            for (int k = 1; k <= m_items - (to - from) && done; ++k)
                done = doItem(thread, step, (from - k + m_items) % m_items, Held::Skipped);
            if (!done)
                return;
            closeIfStored(step);
        }
    }

    int completed() const { return m_completed; }
    std::exception_ptr failure() const { return m_failure; }

private:
    // Whether an item that another thread is computing is done too.
    enum class Held { Skipped, Done };

    // Does item i if it still awaits `step` (and the steps go on); false when
    // the work failed.
    bool doItem(int thread, int step, int i, Held held)
    {
        std::atomic<uint32_t> &awaited = m_awaited[size_t(i)].step;
        if (awaited.load(std::memory_order_acquire) != uint32_t(step)
            || m_open.load(std::memory_order_relaxed) >= m_steps
            || (held == Held::Skipped && heldByAnother(thread, computingCode(step, i))))
            return true;
        ThreadState &self = m_threadStates[size_t(thread)];
        self.computing.store(computingCode(step, i), std::memory_order_relaxed);
        ItemCommit commit(awaited, uint32_t(step));
        try {
            m_work(step, i, commit);
        } catch (...) {
            fail();
            return false;
        }
        if (commit.stored())
            self.stored.store(self.stored.load(std::memory_order_relaxed) + 1, std::memory_order_release);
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

    // Waits until a step after `step` is open or the steps ended, and
    // returns it; meanwhile does the items that held-back threads compute,
    // and closes `step` if the thread that stored its last item was held
    // back before it could.
    int waitPast(int thread, int step)
    {
        const auto start = std::chrono::steady_clock::now();
        bool heldDone = false;
        for (int spins = 1; m_open.load(std::memory_order_acquire) == step; ++spins) {
            relax();
            if (spins % 64 != 0)
                continue;
            closeIfStored(step);
            const auto waited = std::chrono::steady_clock::now() - start;
            if (!heldDone && waited > kHeldBackAfter) {
                heldDone = true;
                for (int i = m_items - 1; i >= 0; --i)
                    if (!doItem(thread, step, i, Held::Done))
                        return m_steps;
                closeIfStored(step);
            } else if (waited > kSpinBeforeSleep) {
                m_open.wait(step, std::memory_order_acquire);
            }
        }
        return m_open.load(std::memory_order_acquire);
    }

    // The step an item awaits, alone on its cache line: threads store
    // neighbouring items.
    struct alignas(64) Awaited {
        std::atomic<uint32_t> step{0};
    };
    // What a thread shows the others, alone on its cache line.
    struct alignas(64) ThreadState {
        std::atomic<int64_t> stored{0};      // items stored, all steps together
        std::atomic<int64_t> computing{-1};  // the step and item being computed, if any (computingCode)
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
