#include "driftrun.h"

#include <cmath>
#include <limits>
#include <stdexcept>

// count / N / 2 relies on an extended (64-bit) significand.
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

// Every population compares the generator's whole 32-bit state. Populations
// up to 10,000 once compared a draw below 10000 with p * 10000 instead, which
// rounds p up to a ten-thousandth: 0.1 counted the draws 0 to 1000, 1001 of
// the 10000. That no longer holds. The rounding favoured every rare allele:
// one copy in 2000 genes was drawn at 6/10000 instead of 5/10000, and a new
// mutation survived 100 generations in 6 % of populations at N = 1000 and in
// 76 % at N = 10,000, where 1.9 % is expected. The generator, its stream and
// its reseeding are unchanged; only the comparison is finer.
uint64_t allele1Threshold(double p)
{
    // Scaling by a power of two is exact.
    const long double scaled = std::ldexp(static_cast<long double>(p), 32);
    if (!(scaled > 0))
        return 0;
    if (scaled >= lcg::kAllStates)
        return lcg::kAllStates;
    return static_cast<uint64_t>(std::ceil(scaled));
}

DriftResult runDrift(int generations, int effectif, double f0, RandomSource &random,
                     CurveStore &store, const Forces &forces)
{
    return runDriftWithKernel(lcg::bestKernel(), generations, effectif, f0, random, store, forces);
}

DriftResult runDriftWithKernel(lcg::Kernel kernel, int generations, int effectif, double f0,
                               RandomSource &random, CurveStore &store, const Forces &forces)
{
    if (generations < 1 || generations > CurveStore::kLastColumn
        || validateDrift(1, effectif, f0) != DriftCheck::Accepted
        || checkForces(forces) != ForcesCheck::Accepted)
        throw std::invalid_argument("runDrift: inputs out of range");

    const uint32_t genes = 2u * uint32_t(effectif);
    DriftResult result;
    result.initialP = f0;
    store.startCurve(f0);

    double p = f0;
    uint64_t count = 0;
    for (int i = 1; i <= generations; ++i) {
        random.reseed();
        // Selection and mutation move p; drift then draws the 2N genes from it.
        const double drawnAt = afterForces(forces, p);
        const lcg::Count drawn = lcg::countBelowWith(kernel, random.state(), genes,
                                                     allele1Threshold(drawnAt));
        random.setState(drawn.state);
        count = drawn.below;

        if (result.lossGeneration == 0 && (count == 0 || count == genes))
            result.lossGeneration = i;
        p = static_cast<double>(static_cast<long double>(count) / effectif / 2);
        store.recordGeneration(i, p);
    }
    store.advance();

    result.finalP = p;
    result.allele1Lost = count == 0;
    return result;
}

std::string lossSentence(const std::string &allele, int generation)
{
    return "L'allèle '" + allele + "' a disparu à la " + std::to_string(generation) + "ème génération.";
}
