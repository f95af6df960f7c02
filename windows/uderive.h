#pragma once

#include "driftpopulations.h"
#include "genotypedraw.h"
#include "simulationwindow.h"

#include <cstdint>
#include <functional>
#include <optional>

class RandomSource;
struct LaunchControl;
class IndividualsWindow;
class SummaryWindow;
struct LaunchTheory;

// The genetic-drift window: each generation draws the 2N genes of a
// population of N individuals from the previous generation.
class TFormDerive : public SimulationWindow {
    Q_OBJECT
public:
    // `random` is the program's one random source.
    TFormDerive(const WindowContext &context, RandomSource &random, QWidget *parent = nullptr);

    void affichecourbeClick() override;
    void FlashButFSCommand(const QString &command, const QString &args) override;
    // Switches to the selection window.
    void Slectionnaturelle1Click() { switchTo(1); }
    // "Bilan des populations…" (Ctrl+B, panel command "bilan"): the summary of
    // the last launch of several populations, in a window of its own.
    void Bilandespopulations1Click();
    QAction *Bilandespopulations1 = nullptr;
    // "Individus…" (Ctrl+I): who leaves descendants in a population of the
    // last launch, in a window of its own; a French warning when its genes
    // were not drawn one by one.
    void Individus1Click();
    QAction *Individus1 = nullptr;
    bool busy() const override { return control_ != nullptr; }
    void stop() override;

    int effectif = 0;
    int nbpop = 0;  // populations of the last launch read (1..1000 when accepted)
    Forces forces;  // selection and mutation read last (the defaults when the panel has none)
    // The seed read last from "graine": none when blank or missing (the clock
    // then reseeds each generation), 0 for a text that is not a whole number.
    std::optional<int64_t> graine;
    // The scenario read last, kept for its optional variables (migration,
    // psource, goulot … effectifs, consang, autof; the defaults when the panel
    // has none of them): scenario() lays the window's own fields over it.
    Scenario additions;
    // Whether the control panel carries the mating system's fields: then the
    // launch publishes the observed genotypes d, h and r.
    bool genotypesPublished = false;

protected:
    void closeEvent(QCloseEvent *event) override;
    QStringList resultsEmptiedByReset() const override;
    bool tickNumbersRightOfTicks() const override { return true; }
    RunModel runModel() const override { return RunModel::Drift; }
    Scenario scenario() const override;
    void keepScenario(const Scenario &read) override;
    // The infinite population's curve (fed by the mainland, its frequency
    // drawn across); without selection or mutation, in its envelope ± 2 sd(t)
    // under the run's sizes and migration (driftTheoryCurve).
    TheoryLayer theoryOf(const RunRecord &run) const override;
    // The genotype counts the engine records are not read yet: empty, so the
    // view shows Hardy–Weinberg's proportions alone.
    std::vector<Genotypes> genotypeHistory(const RunRecord &newest) const override;

private:
    // Computes the populations, then records and publishes them; false, with
    // nothing recorded, when the launch was cancelled.
    bool launch();
    // Writes a recorded launch's results into the results panel.
    void publishLaunch(const Scenario &launched, const DriftPlan &plan, const DriftLaunch &done,
                       const LaunchTheory &theory);

    RandomSource &random_;
    LaunchControl *control_ = nullptr;  // the launch computing, if any
    int launches_ = 0;                          // launches recorded since creation
};
