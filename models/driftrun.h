#pragma once

#include "curvestore.h"
#include "forces.h"
#include "generations.h"
#include "genotypes.h"
#include "lcgcount.h"
#include "randomsource.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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

// Populations up to this size draw their 2N genes one by one from the
// generator; larger ones draw each generation's count as one binomial sample.
//
// Why the two meet here: up to N = 10,000 a generation's 20,000 draws take
// about a microsecond with the vector kernels, and the populations of a
// class keep the generator's own stream and its worked examples. Beyond,
// drawing gene by gene costs in proportion to N (0.6 ms a generation at
// N = 10^7, 2 minutes for 1000 populations of 200 generations) while one
// binomial sample costs a fraction of a microsecond at any N. Both counts are
// distributed as Binomial(2N, p), the gene by gene one with p rounded up to a
// multiple of 2^-32, so a population of 10,000 and one of 10,001 drift alike.
constexpr int kGeneByGeneMaxEffectif = 10'000;

// One generation's draw: the genes of allele 1 among the 2N, and the
// generator's state afterwards (the seed itself after a binomial sample).
struct GenerationDraw {
    int64_t count = 0;
    uint32_t state = 0;
    GenotypeCounts genotypes;  // when counted; all 0 otherwise
};

// Draws one generation of N = effectif (1..kDriftMaxEffectif) at frequency p
// from the generator reseeded to `seed`: gene by gene, counted with `kernel`,
// up to kGeneByGeneMaxEffectif; else one binomial sample seeded with it.
// With `genotypes`, its individuals too, without changing the count: gene
// by gene, individual i carries genes 2i + 1 and 2i + 2 of the stream;
// above, the count's genes are paired at random (homozygotesSample, seeded
// from the reading's stream 1).
GenerationDraw drawGeneration(lcg::Kernel kernel, int effectif, double p, uint32_t seed, bool genotypes = false);

struct DriftResult {
    double initialP = 0;     // f0
    double finalP = 0;       // frequency of allele 1 after the last generation
    // The generation an allele disappeared (historyLoss from generation 1);
    // 0 if none. Without migration or mutation, the first whose count was 0 or 2N.
    int lossGeneration = 0;
    bool allele1Lost = false;  // allele 1 is the one that disappeared then
    bool lossUndone = false;   // it came back (migration, mutation) by the last generation
    int arrivalGeneration = 0; // historyArrival's: an allele absent at generation 0 first present; 0 if none
};

// A loss as a history curve[0..last] shows it, looked for from generation
// `from` on. When an allele is absent at `last`, the generation its absence
// began (from `from` on), a loss that still holds; otherwise the first
// generation an allele was absent, and it came back (undone). None when no
// allele was absent from `from` to `last`.
struct HistoryLoss {
    int generation = 0;
    bool allele1 = false;  // allele 1 is the one absent (frequency 0)
    bool undone = false;
};
std::optional<HistoryLoss> historyLoss(const double *curve, int from, int last);

// One generation from frequency p: selection and mutation move p, then drift
// draws the 2N genes from the generator reseeded to `seed`.
GenerationDraw drawNextGeneration(lcg::Kernel kernel, int effectif, const Forces &forces, double p, uint32_t seed,
                                  bool genotypes = false);
// The frequency of allele 1 that a draw of N = effectif leaves: exactly 0
// or 1 when an allele is lost, never otherwise.
double drawnFrequency(const GenerationDraw &drawn, int effectif);
// What a history curve[0..generations] shows: its start and end, the first
// generation at 0 or 1 (an allele lost), whether allele 1 is lost, and when
// an allele absent at the start arrived.
DriftResult historyResult(const double *curve, int generations);

// The clock readings a launch's generations are reseeded from: for each
// population in launch order, one fresh reading per generation, all read on
// the calling thread. A launch is thus the single run repeated on the same
// clock, however many threads compute it.
std::vector<uint32_t> launchSeeds(RandomSource &random, int populations, int generations);

// One population's history from f0 under the forces, generation i drawn from
// the generator reseeded to seeds[i - 1]: writes curve[0] = f0 and curve[i], the frequency
// of allele 1 after generation i, for i = 1..generations. When lastState is
// given, it receives the generator's state after the last generation. Inputs
// are not checked (see runDrift). Safe to call from several threads at once.
DriftResult driftTrajectory(lcg::Kernel kernel, int generations, int effectif, double f0, const Forces &forces,
                            const uint32_t *seeds, double *curve, uint32_t *lastState = nullptr);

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

// Writes a history (curve[0..generations]) into the store as a run does:
// start, one column per generation, advance.
void recordCurve(CurveStore &store, const double *curve, int generations);

// The sentence telling that an allele disappeared, e.g. "L'allèle 'A' a
// disparu à la 69ème génération." (UTF-8); when it came back,
// "L'allèle 'a' a disparu à la 175ème génération, puis est revenu.".
std::string lossSentence(const std::string &allele, int generation, bool undone = false);
