#include "launchprogress.h"

#include "launchtheory.h"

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

std::optional<LaunchHistory> computeWhilePainting(QWidget *parent, const DriftPlan &plan,
                                                  const std::vector<uint32_t> &seeds, const RunRecord &run,
                                                  LaunchControl &control)
{
    QProgressDialog progress(QStringLiteral("Calcul des populations…"), QStringLiteral("Annuler"), 0,
                             plan.populations, parent);
    std::optional<LaunchHistory> result;
    std::exception_ptr failure;
    QEventLoop loop;
    std::thread worker([&] {
        try {
            std::optional<DriftTrajectories> histories =
                computeLaunch(plan, seeds, launchThreads(plan.populations), &control);
            if (histories) {
                // The bar stays full while the theory is computed.
                QMetaObject::invokeMethod(
                    &progress, [&progress] { progress.setLabelText(QStringLiteral("Calcul de la théorie…")); },
                    Qt::QueuedConnection);
                LaunchHistory launch{run, std::move(*histories)};
                if (std::optional<LaunchTheory> theory = launchTheory(launch, [&control] { return !control.cancel; })) {
                    launch.theory = std::make_shared<const LaunchTheory>(std::move(*theory));
                    result = std::move(launch);
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued, not called: a queued call waits for the loop to run, so it
        // ends the loop even when the launch finishes before exec() begins
        // (a direct quit() then would be forgotten and the loop never end).
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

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
    // A cancel that came as the theory ended still records nothing.
    if (control.cancel)
        return std::nullopt;
    return result;
}
