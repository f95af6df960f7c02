#pragma once

#include "driftrun.h"

#include <functional>
#include <string>

// Several drift populations in one launch: the single run repeated, each
// population in the next memory row, and a tally of how they ended.

constexpr int kMinPopulations = 1;
constexpr int kMaxPopulations = CurveStore::kMemoryRows;

// Whether a launch accepts this many populations (1..10, one per memory row).
inline bool populationsAccepted(int populations)
{
    return populations >= kMinPopulations && populations <= kMaxPopulations;
}

// How many populations ended with allele 1 fixed, lost, or beside allele 2.
struct DriftTally {
    int populations = 0;
    int fixed = 0;        // allele 1 alone at the last generation
    int lost = 0;         // allele 2 alone
    int bothPresent = 0;  // neither allele lost

    // Counts one population by its frequency of allele 1 at the last generation.
    void add(double finalP);
};

// The tally as a French sentence naming allele 1 (UTF-8), e.g. "Sur 10
// populations : l'allèle 'A' est fixé dans 3, perdu dans 5 ; les deux
// allèles restent présents dans 2."
std::string tallySentence(const DriftTally &tally, const std::string &allele1);

// The outcome of a launch: the last population's run and the tally of all.
struct DriftLaunch {
    DriftResult last;
    DriftTally tally;
};

// Runs `populations` independent populations one after the other, each
// exactly runDrift(generations, effectif, f0, random, store, forces), so each
// reseeds for itself and records into the next memory row. Inputs must be
// accepted (validateDrift, checkForces, populationsAccepted); otherwise throws
// std::invalid_argument before any population is run. onPopulation, when
// given, hears of each population with the memory row it was recorded in.
using PopulationRecorded = std::function<void(int memoryRow, const DriftResult &run)>;
DriftLaunch runPopulations(int populations, int generations, int effectif, double f0,
                           RandomSource &random, CurveStore &store, const PopulationRecorded &onPopulation = {},
                           const Forces &forces = {});
