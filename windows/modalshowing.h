#pragma once

#include <QEventLoop>

// A window shown modally the way the windows expect: shown, activated once
// visible, then a nested event loop that ends when the window is closed.
// A browser page has no nested loops: there run() returns at once, and the
// window's closing tells the launcher instead (modalShowingEnded).
class ModalShowing {
public:
    // Runs the nested loop until end() is called.
    void run()
    {
#ifndef Q_OS_WASM
        loop_.exec();
#endif
    }
    // Ends the nested loop, if one is running.
    void end()
    {
        if (loop_.isRunning())
            loop_.quit();
    }

private:
    QEventLoop loop_;
};
