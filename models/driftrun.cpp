#include "driftrun.h"

#include "binomialdraw.h"

#include <cmath>
#include <limits>
#include <stdexcept>

// p * 10000 and count / N / 2 rely on an extended (64-bit) significand.
static_assert(std::numeric_limits<long double>::digits >= 64,
              "the drift run needs an extended long double");

DriftCheck validateDrift(int nbgen, int effectif, double f0)
{
    if (!nbgenAccepted(nbgen))
        return DriftCheck::NbgenOutOfRange;
    if (effectif < 1 || effectif > kDriftMaxEffectif)
        return DriftCheck::EffectifOutOfRange;
    if (!(f0 >= 0.0 && f0 <= 1.0))
        return DriftCheck::F0OutOfRange;
    return DriftCheck::Accepted;
}

int allele1DrawValues(double p)
{
    // A double times 10000 needs at most 63 significant bits: exact here.
    const long double scaled = static_cast<long double>(p) * kDrawBound;
    if (!(scaled > 0))
        return 0;
    if (scaled >= kDrawBound)
        return kDrawBound;
    // The integers 0..ceil(scaled)-1 are the ones below scaled.
    return static_cast<int>(std::ceil(scaled));
}

// Why the rules meet at N = 10,000. The draw rule counts with chance
// ceil(10000 p) / 10000: it rounds p up to a ten-thousandth, by 1/20000 on
// average each generation and always toward allele 1. Up to N = 10,000 the
// population's own frequency step 1/2N is at least half a ten-thousandth, and
// over 100 generations the bias (0.005) stays well inside the drift's spread
// (0.02 to 0.035 for p from 0.1 to 0.5). Beyond, the bias outgrows the drift
// (1.5 times its spread at N = 10^6) and a large population would move
// steadily toward allele 1; so the whole state is compared instead: the same
// generator and stream, rounded by at most 2^-32.
uint64_t allele1Threshold(int effectif, double p)
{
    if (effectif <= kDrawRuleMaxEffectif)
        return lcg::drawThreshold(kDrawBound, uint32_t(allele1DrawValues(p)));
    // Scaling by a power of two is exact.
    const long double scaled = std::ldexp(static_cast<long double>(p), 32);
    if (!(scaled > 0))
        return 0;
    if (scaled >= lcg::kAllStates)
        return lcg::kAllStates;
    return static_cast<uint64_t>(std::ceil(scaled));
}

GenerationDraw drawGeneration(lcg::Kernel kernel, int effectif, double p, uint32_t seed)
{
    const int64_t genes = 2 * int64_t(effectif);
    if (effectif > kGeneByGeneMaxEffectif)
        return {binomialSample(genes, p, seed), seed};
    const lcg::Count drawn = lcg::countBelowWith(kernel, seed, uint64_t(genes), allele1Threshold(effectif, p));
    return {int64_t(drawn.below), drawn.state};
}

DriftResult driftTrajectory(lcg::Kernel kernel, int generations, int effectif, double f0, const uint32_t *seeds,
                            double *curve, uint32_t *lastState)
{
    const int64_t genes = 2 * int64_t(effectif);
    DriftResult result;
    result.initialP = f0;
    curve[0] = f0;
    double p = f0;
    GenerationDraw drawn;
    for (int i = 1; i <= generations; ++i) {
        drawn = drawGeneration(kernel, effectif, p, seeds[i - 1]);
        if (result.lossGeneration == 0 && (drawn.count == 0 || drawn.count == genes))
            result.lossGeneration = i;
        p = static_cast<double>(static_cast<long double>(drawn.count) / effectif / 2);
        curve[i] = p;
    }
    result.finalP = p;
    result.allele1Lost = drawn.count == 0;
    if (lastState)
        *lastState = drawn.state;
    return result;
}

void recordCurve(CurveStore &store, const double *curve, int generations)
{
    store.startCurve(curve[0]);
    for (int i = 1; i <= generations; ++i)
        store.recordGeneration(i, curve[i]);
    store.advance();
}

DriftResult runDrift(int generations, int effectif, double f0, RandomSource &random,
                     CurveStore &store)
{
    return runDriftWithKernel(lcg::bestKernel(), generations, effectif, f0, random, store);
}

DriftResult runDriftWithKernel(lcg::Kernel kernel, int generations, int effectif, double f0,
                               RandomSource &random, CurveStore &store)
{
    if (generations < 1 || generations > CurveStore::kLastColumn
        || validateDrift(1, effectif, f0) != DriftCheck::Accepted)
        throw std::invalid_argument("runDrift: inputs out of range");

    // One fresh clock reading per generation, in order, as if read just before its draws.
    uint32_t seeds[CurveStore::kLastColumn];
    for (int i = 0; i < generations; ++i) {
        random.reseed();
        seeds[i] = random.state();
    }
    double curve[CurveStore::kColumns];
    uint32_t state = 0;
    const DriftResult result = driftTrajectory(kernel, generations, effectif, f0, seeds, curve, &state);
    random.setState(state);
    recordCurve(store, curve, generations);
    return result;
}

std::string lossSentence(const std::string &allele, int generation)
{
    return "L'allèle '" + allele + "' a disparu à la " + std::to_string(generation) + "ème génération.";
}
