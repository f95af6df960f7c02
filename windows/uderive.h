#pragma once

#include "simulationwindow.h"

class RandomSource;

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

    int effectif = 0;
    int nbpop = 0;  // populations of the last launch read (1..10 when accepted)
    Forces forces;  // selection and mutation read last (the defaults when the panel has none)

protected:
    QStringList resultsEmptiedByReset() const override;
    bool tickNumbersRightOfTicks() const override { return true; }
    RunModel runModel() const override { return RunModel::Drift; }

private:
    // The number of populations a launch runs, from the control panel's "nbpop".
    int readPopulations() const;

    RandomSource &random_;
};
