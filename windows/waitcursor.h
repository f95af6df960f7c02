#pragma once

#include <QGuiApplication>

// Shows the wait cursor for as long as it lives (a long computation), and
// restores the cursor even when the computation ends on an error.
class WaitCursor {
public:
    explicit WaitCursor(bool show = true) : shown_(show)
    {
        if (shown_)
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (shown_)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool shown_;
};
