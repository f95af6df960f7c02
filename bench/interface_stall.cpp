// The longest the interface thread stays away from its event loop: the real
// program on the panels of anims/, the drift window launching 1000
// populations at each size asked, the theory layer shown and hidden, then
// the summary opened, its generation moved and its details shown, then (up to
// N = 10,000) the individuals' window opened, stepped and its lines shown,
// with the time from the menu item to the window built. A 1 ms timer beats while all this runs; the
// longest gap between two beats is the longest stall a pupil would feel.
// Run it from the repository root, in a real window (DISPLAY) or with
// QT_QPA_PLATFORM=offscreen: build/bench/bralune-interface-stall [N ...]
#include "realprogram.h"
#include "individualswindow.h"
#include "summarywindow.h"
#include "uderive.h"
#include "ulanceur.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The longest gap between two beats since the last reset, in milliseconds.
class Heartbeat {
public:
    Heartbeat()
    {
        beat_.setInterval(1);
        QObject::connect(&beat_, &QTimer::timeout, [this] { note(); });
        beat_.start();
        clock_.start();
    }
    void reset()
    {
        note();
        longest_ = 0;
    }
    double longest()
    {
        note();
        return longest_;
    }

private:
    void note()
    {
        const double now = clock_.nsecsElapsed() / 1e6;
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    QTimer beat_;
    QElapsedTimer clock_;
    double last_ = 0, longest_ = 0;
};

void report(const char *stage, int effectif, double ms)
{
    // QString::number: the process locale may want a decimal comma.
    std::printf("N = %-9d %-38s %8s ms\n", effectif, stage, qPrintable(QString::number(ms, 'f', 1)));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    RealProgram real(argc, argv);
    Program &program = real.program;
    TFormLanceur &launcher = *program.FormLanceur;
    TFormDerive &drift = *program.FormDerive;
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(atoi(argv[i]));
    if (sizes.empty())
        sizes = {500, 10'000'000};
    Heartbeat heartbeat;

    int effectif = 0;
    const std::function<void(SummaryWindow &)> summaryOpened = [&](SummaryWindow &summary) {
        // Opened, then five generations of the slider, then the details,
        // each given time to paint.
        auto *slider = summary.findChild<QSlider *>();
        auto *stepper = new QTimer(&summary);
        stepper->setInterval(300);
        QObject::connect(stepper, &QTimer::timeout, &summary, [&, slider, stepper, step = 0]() mutable {
            // Each stage's stall is read at the next one's start.
            const char *done = step == 0 ? "summary opened and painted"
                               : step == 6 ? "summary: generation moved (5 times)"
                               : step == 7 ? "summary: details shown"
                                           : nullptr;
            if (done) {
                report(done, effectif, heartbeat.longest());
                heartbeat.reset();
            }
            if (step < 5)
                slider->setValue(slider->maximum() * step / 5);
            else if (step == 6)
                summary.setDetails(true);
            else if (step == 7) {
                stepper->stop();
                summary.accept();
            }
            ++step;
        });
        stepper->start();
    };

    QElapsedTimer opening;
    const std::function<void(IndividualsWindow &)> individualsOpened = [&](IndividualsWindow &individuals) {
        report("individuals: menu item to window built", effectif, opening.nsecsElapsed() / 1e6);
        if (!individuals.genealogy())
            QObject::connect(&individuals, &IndividualsWindow::genealogyReady, &individuals, [&] {
                report("individuals: menu item to genealogy", effectif, opening.nsecsElapsed() / 1e6);
            });
        auto *stepper = new QTimer(&individuals);
        stepper->setInterval(300);
        QObject::connect(stepper, &QTimer::timeout, &individuals, [&, stepper, step = 0]() mutable {
            const char *done = step == 0 ? "individuals opened and painted"
                               : step == 6 ? "individuals: generation moved (5 times)"
                               : step == 7 ? "individuals: lines shown at the last"
                                           : nullptr;
            if (done) {
                report(done, effectif, heartbeat.longest());
                heartbeat.reset();
            }
            if (step < 5)
                individuals.setGeneration(199 * step / 5);
            else if (step == 6) {
                individuals.setGeneration(199);
                individuals.setLineages(true);
            } else if (step == 7) {
                stepper->stop();
                individuals.accept();
            }
            ++step;
        });
        stepper->start();
    };
    real.dialogs.opening = [&](QDialog &window) {
        if (auto *summary = qobject_cast<SummaryWindow *>(&window))
            summaryOpened(*summary);
        else if (auto *individuals = qobject_cast<IndividualsWindow *>(&window))
            individualsOpened(*individuals);
    };

    // Each stage runs from the event loop, and its stall is read half a
    // second later, once the paints it asked for are done.
    size_t next = 0;
    int stageEffectif = 0;
    const char *stage = nullptr;
    std::function<void()> proceed;
    const auto after = [&](const char *name, std::function<void()> work) {
        QTimer::singleShot(500, [&, name, work] {
            if (stage)
                report(stage, stageEffectif, heartbeat.longest());
            stage = name;
            stageEffectif = effectif;
            heartbeat.reset();
            work();
        });
    };
    proceed = [&] {
        if (next == sizes.size()) {
            after(nullptr, [&] { drift.Quitter1Click(); });
            return;
        }
        effectif = sizes[next++];
        Panel &controls = drift.controlPanel();
        controls.SetVariable(QStringLiteral("effectif"), QString::number(effectif));
        controls.SetVariable(QStringLiteral("nbpop"), QStringLiteral("1000"));
        controls.SetVariable(QStringLiteral("nbgen"), QStringLiteral("200"));
        controls.SetVariable(QStringLiteral("f0"), QStringLiteral("0.3"));
        after("launch, results and graph", [&] {
            QElapsedTimer whole;
            whole.start();
            drift.affichecourbeClick();
            report("(the whole launch, for scale)", effectif, whole.nsecsElapsed() / 1e6);
            after("theory layer shown and hidden", [&] {
                drift.Courbethorique1->trigger();
                drift.Courbethorique1->trigger();
                after(nullptr, [&] {
                    drift.Bilandespopulations1->trigger();
                    if (effectif <= 10'000) {
                        heartbeat.reset();
                        opening.start();
                        drift.Individus1->trigger();
                    }
                    proceed();
                });
            });
        });
    };
    QTimer waiting;
    waiting.setInterval(200);
    QObject::connect(&waiting, &QTimer::timeout, [&] {
        if (!drift.isVisible() || drift.store.raz)
            return;
        waiting.stop();
        proceed();
    });
    // Once the panels have played their start.
    QTimer::singleShot(3000, &waiting, [&waiting] { waiting.start(); });
    launcher.Tag = 2;
    launcher.show();
    return real.application.exec();
}
