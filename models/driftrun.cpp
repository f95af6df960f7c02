#include "driftrun.h"

#include "lcgcount.h"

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

DriftResult runDrift(int generations, int effectif, double f0, RandomSource &random,
                     CurveStore &store)
{
    if (generations < 1 || generations > CurveStore::kLastColumn
        || validateDrift(1, effectif, f0) != DriftCheck::Accepted)
        throw std::invalid_argument("runDrift: inputs out of range");

    const uint32_t genes = 2u * uint32_t(effectif);
    DriftResult result;
    result.initialP = f0;
    store.startCurve(f0);

    double p = f0;
    uint64_t count = 0;
    for (int i = 1; i <= generations; ++i) {
        random.reseed();
        const uint64_t threshold =
            lcg::drawThreshold(kDrawBound, uint32_t(allele1DrawValues(p)));
        const lcg::Count drawn = lcg::countBelow(random.state(), genes, threshold);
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
