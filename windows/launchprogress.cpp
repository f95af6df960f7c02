#include "launchprogress.h"

#include "launchtheory.h"
#include "pageturns.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <exception>
#include <thread>

namespace {

// Launches shorter than this show no progress bar.
constexpr int kProgressDelayMs = 333;

// The bar, titled, modal over its window, shown once the launch has lasted
// kProgressDelayMs; "Annuler" sets control.cancel.
void setUpProgress(QProgressDialog &progress, LaunchControl &control)
{
    progress.setWindowTitle(QStringLiteral("Bralune"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    progress.setMinimumDuration(kProgressDelayMs);
    progress.setValue(0);
    QObject::connect(&progress, &QProgressDialog::canceled, [&control] { control.cancel = true; });
}

const QString kTheoryLabel = QStringLiteral("Calcul de la théorie…");

#ifdef Q_OS_WASM

// How often the bar moves in a browser page, where each move repaints the page.
constexpr int kBarStepMs = 250;

// Keeps input from every widget but the progress box while a launch runs on
// the page's only thread: a click or a shortcut read during one of its turns
// would act in the middle of the launch, before the box is shown.
class InputHold : public QObject {
public:
    explicit InputHold(QWidget *allowed)
        : allowed_(allowed)
    {
        qApp->installEventFilter(this);
    }
    ~InputHold() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Shortcut:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::Drop: {
            auto *widget = qobject_cast<QWidget *>(watched);
            return widget && widget != allowed_ && !allowed_->isAncestorOf(widget);
        }
        default:
            return false;
        }
    }

private:
    QWidget *allowed_;
};

// A browser page has no threads: the launch runs here, one generation a step,
// and gives the page a turn between steps (and while its theory is
// computed). The histories are the desktop's: they never depend on threads
// or on the steps.
std::optional<LaunchHistory> computeBetweenTurns(QProgressDialog &progress, const DriftPlan &plan,
                                                 const std::vector<uint32_t> &seeds, const RunRecord &run,
                                                 LaunchControl &control)
{
    setUpProgress(progress, control);
    const InputHold hold(&progress);
    PageTurns turns;
    // A turn that repaints costs a frame of the whole page: the bar moves at
    // most every kBarStepMs, the other turns only read input.
    QElapsedTimer sinceBar;
    sinceBar.start();
    const auto turn = [&] {
        if (!turns.due())
            return;
        if (sinceBar.elapsed() >= kBarStepMs) {
            progress.setValue(control.populationsDone.load());  // shows the bar once it is due
            sinceBar.restart();
        }
        turns.take();
    };
    control.betweenSteps = turn;
    DriftPlan stepwise = plan;
    stepwise.generationsPerStep = 1;
    std::optional<DriftTrajectories> histories = computeLaunch(stepwise, seeds, 1, &control);
    control.betweenSteps = nullptr;
    if (!histories || control.cancel)
        return std::nullopt;
    progress.setLabelText(kTheoryLabel);
    LaunchHistory launch{run, std::move(*histories)};
    std::optional<LaunchTheory> theory = launchTheory(launch, [&] {
        turn();
        return !control.cancel;
    });
    if (!theory || control.cancel)
        return std::nullopt;
    launch.theory = std::make_shared<const LaunchTheory>(std::move(*theory));
    return launch;
}

#else

// How often the bar follows the count of populations done.
constexpr int kProgressStepMs = 50;

// The launch on a worker thread, while this one runs a loop that paints.
std::optional<LaunchHistory> computeOnWorker(QProgressDialog &progress, const DriftPlan &plan,
                                             const std::vector<uint32_t> &seeds, const RunRecord &run,
                                             LaunchControl &control)
{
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
                    &progress, [&progress] { progress.setLabelText(kTheoryLabel); }, Qt::QueuedConnection);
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

    setUpProgress(progress, control);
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

#endif

} // namespace

std::optional<LaunchHistory> computeWhilePainting(QWidget *parent, const DriftPlan &plan,
                                                  const std::vector<uint32_t> &seeds, const RunRecord &run,
                                                  LaunchControl &control)
{
    QProgressDialog progress(QStringLiteral("Calcul des populations…"), QStringLiteral("Annuler"), 0,
                             plan.populations, parent);
#ifdef Q_OS_WASM
    return computeBetweenTurns(progress, plan, seeds, run, control);
#else
    return computeOnWorker(progress, plan, seeds, run, control);
#endif
}
