#pragma once

#include "forces.h"

#include <cstdint>
#include <optional>
#include <string>

// The model a run belongs to: the window it is made in.
enum class RunModel { Selection, Drift };

// Everything a run is made of, whichever way it comes in (a window's panel, a
// file, the command line). Texts are UTF-8. Additions (a seed, a schedule of
// sizes, migration, a mating system) come as members whose default leaves a
// run exactly as it is without them.
struct Scenario {
    RunModel model = RunModel::Selection;
    std::string nomall1, nomall2;
    int nbgen = 100;       // generations shown
    double f0 = 0.5;       // initial frequency of allele 1
    Forces forces;         // fitnesses and mutation rates
    int effectif = 0;      // drift: N
    int populations = 1;   // drift: populations in one launch
    // drift: the seed ("graine") that stands in for the clock (seedclock.h);
    // none: the clock, as always. 0 stands for a text that is not a whole number.
    std::optional<int64_t> seed;
};

// Why a scenario is refused.
enum class ScenarioRefusal {
    None,
    ZeroFitnessSum,     // selection: w11 + w12 + w22 is exactly 0
    SingleAllele,       // selection: f0 is exactly 0 or 1
    Generations,        // nbgen outside 1..200
    Effectif,           // drift: N outside 1..10,000,000
    Frequency,          // drift: f0 outside [0, 1]
    Populations,        // drift: outside 1..1000
    NegativeFitness,    // drift: a fitness below 0
    AllFitnessesZero,   // drift: w11 = w12 = w22 = 0
    MutationRate,       // a rate outside 0..1
    Seed,               // drift: a seed outside 1..999 999 999
    Overflow,           // selection: the recurrence would leave the doubles (found while computing)
};

// The first fault of a scenario, in the order each window has always checked
// them: selection: fitness sum, single allele, nbgen, mutation; drift: nbgen,
// N, f0, populations, fitnesses, mutation, seed. Overflow is found by the run itself.
ScenarioRefusal validate(const Scenario &scenario);

// The French warning a refusal shows (UTF-8; lines separated by a single CR);
// empty for None.
std::string refusalMessage(ScenarioRefusal refusal);

// A whole number as French texts write it: digits grouped by three with a
// space from 10,000 on ("1000", "10 000 000").
std::string frenchWholeNumber(long long value);
