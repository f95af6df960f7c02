#include "quitsignals.h"

#ifdef Q_OS_WIN

// A windowed Windows program gets no such signals: taskkill and the end of the
// session send WM_CLOSE and WM_ENDSESSION, which reach the windows as close
// events, as a close from the desktop does.
QuitSignals::QuitSignals(std::function<void()> onQuit, QObject *parent)
    : QObject(parent), onQuit_(std::move(onQuit))
{
}

QuitSignals::~QuitSignals() = default;

void QuitSignals::onSignal()
{
}

#else

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] is read by the event loop, [1] is written by the handler.
int quitSocket[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Async-signal-safe: write() alone, errno kept. The socket does not block, so
// a burst of signals that fills it loses bytes, never the program.
void onQuitSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(quitSocket[1], &byte, 1);
    errno = saved;
}

// What each signal did before we took it over, to be put back afterwards.
struct sigaction previous[std::size(kSignals)];
bool installed[std::size(kSignals)] = {};

// Takes over the signals that are not ignored. One ignored at start stays
// ignored: "nohup bralune &" must outlive its terminal.
void installHandlers()
{
    struct sigaction action = {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a signal never makes another system call fail
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        installed[i] = ::sigaction(kSignals[i], nullptr, &previous[i]) == 0 && previous[i].sa_handler != SIG_IGN
                       && ::sigaction(kSignals[i], &action, nullptr) == 0;
    }
}

void restoreHandlers()
{
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (installed[i])
            ::sigaction(kSignals[i], &previous[i], nullptr);
        installed[i] = false;
    }
}

} // namespace

QuitSignals::QuitSignals(std::function<void()> onQuit, QObject *parent)
    : QObject(parent), onQuit_(std::move(onQuit))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, quitSocket) != 0)
        return;  // the signals keep their default effect: the process ends at once
    notifier_ = new QSocketNotifier(quitSocket[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::onSignal);
    installHandlers();
}

QuitSignals::~QuitSignals()
{
    if (!notifier_)
        return;
    restoreHandlers();
    delete notifier_;
    for (int &fd : quitSocket) {
        ::close(fd);
        fd = -1;
    }
}

void QuitSignals::onSignal()
{
    char bytes[16];
    while (::read(quitSocket[0], bytes, sizeof bytes) > 0) {
    }
    if (onQuit_)
        onQuit_();
}

#endif
