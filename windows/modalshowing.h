#pragma once

#include <QEventLoop>

// A window shown modally the way the windows expect: shown, activated once
// visible, then a nested event loop that ends when the window is closed.
class ModalShowing {
public:
    // Runs the nested loop until end() is called.
    void run() { loop_.exec(); }
    // Ends the nested loop, if one is running.
    void end()
    {
        if (loop_.isRunning())
            loop_.quit();
    }

private:
    QEventLoop loop_;
};
