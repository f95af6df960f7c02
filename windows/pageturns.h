#pragma once

#include <QElapsedTimer>

// A page in a browser has a single thread: work that lasts gives the
// browser a turn now and then, so that the page repaints, reads input and
// its "Annuler" works. On the desktop, where long work runs on other
// threads, no turn is ever due.
class PageTurns {
public:
    PageTurns();
    // Whether the work has gone on long enough since the last turn that the
    // page would seem stuck.
    bool due() const;
    // Hands the browser its turn and returns once it has run its tasks
    // (input, timers, painting).
    void take();

private:
    QElapsedTimer sinceLast_;
};
