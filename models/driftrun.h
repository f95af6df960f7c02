#pragma once

#include "curvestore.h"
#include "forces.h"
#include "generations.h"
#include "lcgcount.h"
#include "randomsource.h"

#include <cstdint>
#include <string>

// Genetic drift at one locus with two alleles (Wright-Fisher): each generation
// draws the 2N genes of a population of N from the previous frequency.

constexpr int kDriftMaxEffectif = 10'000'000;

// Outcome of validateDrift; the window turns refusals into warnings.
enum class DriftCheck {
    Accepted,
    NbgenOutOfRange,     // nbgen outside 1..200
    EffectifOutOfRange,  // effectif outside 1..10 000 000
    F0OutOfRange,        // f0 outside [0, 1] (or NaN)
};

// Checks the inputs in the order nbgen, effectif, f0; the first fault wins.
DriftCheck validateDrift(int nbgen, int effectif, double f0);

// The state threshold of a generation drawn at frequency p, whatever N: a
// gene is of allele 1 when the generator's new state is below ceil(p * 2^32),
// so with chance p to within 2^-32. Returns 0..2^32.
uint64_t allele1Threshold(double p);

struct DriftResult {
    double initialP = 0;     // f0
    double finalP = 0;       // frequency of allele 1 after the last generation
    int lossGeneration = 0;  // first generation whose count was 0 or 2N; 0 if none
    bool allele1Lost = false;  // the last generation drew no gene of allele 1
};

// Computes `generations` generations (1..200, normally generationsFor(nbgen))
// from f0 with N = effectif, reseeding `random` before each generation, and
// records the curve in `store` (start, one column per generation, advance).
// Each generation draws its 2N genes at the frequency the forces leave
// (afterForces); the default forces draw at p itself. Inputs must pass
// validateDrift and checkForces; otherwise throws std::invalid_argument and
// touches nothing.
DriftResult runDrift(int generations, int effectif, double f0, RandomSource &random,
                     CurveStore &store, const Forces &forces = {});
// runDrift counting with a chosen kernel, for benchmarks; the same result.
DriftResult runDriftWithKernel(lcg::Kernel kernel, int generations, int effectif, double f0,
                               RandomSource &random, CurveStore &store, const Forces &forces = {});

// The sentence telling that an allele disappeared, e.g. "L'allèle 'A' a
// disparu à la 69ème génération." (UTF-8).
std::string lossSentence(const std::string &allele, int generation);
