#include "launchprogress.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <exception>
#include <thread>

namespace {

// Launches shorter than this show no progress bar.
constexpr int kProgressDelayMs = 333;
// How often the bar follows the count of populations done.
constexpr int kProgressStepMs = 50;

} // namespace

std::optional<DriftTrajectories> computeWhilePainting(QWidget *parent, const DriftPlan &plan,
                                                      const std::vector<uint32_t> &seeds, LaunchControl &control)
{
    std::optional<DriftTrajectories> result;
    std::exception_ptr failure;
    QEventLoop loop;
    std::thread worker([&] {
        try {
            result = computeLaunch(plan, seeds, launchThreads(plan.populations), &control);
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued, not called: a queued call waits for the loop to run, so it
        // ends the loop even when the launch finishes before exec() begins
        // (a direct quit() then would be forgotten and the loop never end).
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    QProgressDialog progress(QStringLiteral("Calcul des populations…"), QStringLiteral("Annuler"), 0,
                             plan.populations, parent);
    progress.setWindowTitle(QStringLiteral("Bralune"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(kProgressDelayMs);
    progress.setValue(0);
    QObject::connect(&progress, &QProgressDialog::canceled, [&control] { control.cancel = true; });
    QTimer follow;
    QObject::connect(&follow, &QTimer::timeout, &progress,
                     [&] { progress.setValue(control.populationsDone.load()); });
    follow.start(kProgressStepMs);
    loop.exec();
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
    return result;
}
