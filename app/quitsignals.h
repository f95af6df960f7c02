#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGTERM, SIGINT and SIGHUP into a call of `onQuit` from the event
// loop that is running, nested ones included. A signal ignored when the
// program started (nohup) stays ignored. The signal handler itself
// only writes a byte to a socket pair that a QSocketNotifier watches. On
// Windows it does nothing: closing comes as window messages there.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    // Installs the handlers; there is one instance in a process.
    explicit QuitSignals(std::function<void()> onQuit, QObject *parent = nullptr);
    // Puts back what each signal did before.
    ~QuitSignals() override;

private:
    void onSignal();

    std::function<void()> onQuit_;
    QSocketNotifier *notifier_ = nullptr;
};
