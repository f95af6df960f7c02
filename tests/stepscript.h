#pragma once

#include <QObject>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <vector>

// Runs the steps one after the other from timers, while the launcher's loop
// holds the nested modal showings. With an `abort`, a failed step ends the
// program through it instead of going on.
class StepScript : public QObject {
public:
    explicit StepScript(std::initializer_list<std::function<void()>> steps, std::function<void()> abort = {})
        : steps_(steps), abort_(std::move(abort))
    {
    }
    void start() { QTimer::singleShot(400, this, [this] { next(); }); }
    bool finished() const { return index_ == steps_.size(); }

private:
    void next()
    {
        if (abort_ && QTest::currentTestFailed()) {
            abort_();
            return;
        }
        if (index_ >= steps_.size())
            return;
        auto step = steps_[index_++];
        QTimer::singleShot(400, this, [this] { next(); });  // queued before a step that may block
        step();
    }
    std::vector<std::function<void()>> steps_;
    std::function<void()> abort_;
    size_t index_ = 0;
};
