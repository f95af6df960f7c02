#include "driftrun.h"

#include "arrival.h"
#include "binomialdraw.h"
#include "genotypedraw.h"

#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>

// The threshold scales p exactly in a long double of 53 bits or more.
static_assert(std::numeric_limits<long double>::digits >= 53, "the drift run needs a long double of double's precision");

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

std::vector<uint32_t> launchSeeds(RandomSource &random, int populations, int generations)
{
    std::vector<uint32_t> seeds(size_t(populations) * size_t(generations));
    for (uint32_t &seed : seeds) {
        random.reseed();
        seed = random.state();
    }
    return seeds;
}

GenerationDraw drawGeneration(lcg::Kernel kernel, int effectif, double p, uint32_t seed, bool genotypes)
{
    const int64_t genes = 2 * int64_t(effectif);
    GenerationDraw drawn;
    int64_t homozygotes1 = 0;
    if (effectif > kGeneByGeneMaxEffectif) {
        drawn = {binomialSample(genes, p, seed), seed};
        if (genotypes)
            homozygotes1 = homozygotesSample(effectif, drawn.count, derivedSeed(seed, 1));
    } else {
        const lcg::Count count = lcg::countBelowWith(kernel, seed, uint64_t(genes), allele1Threshold(p),
                                                     genotypes ? lcg::Pairs::Counted : lcg::Pairs::Ignored);
        drawn = {int64_t(count.below), count.state};
        homozygotes1 = int64_t(count.pairsBelow);
    }
    if (genotypes) {
        const int64_t heterozygotes = drawn.count - 2 * homozygotes1;
        drawn.genotypes = {homozygotes1, heterozygotes, effectif - homozygotes1 - heterozygotes};
    }
    return drawn;
}

GenerationDraw drawNextGeneration(lcg::Kernel kernel, int effectif, const Forces &forces, double p, uint32_t seed,
                                  bool genotypes)
{
    return drawGeneration(kernel, effectif, afterForces(forces, p), seed, genotypes);
}

// count / N / 2 as an x87 long double gives it, which the histories have
// always been: the quotient rounded to 64 significant bits, then to 53 (both
// to nearest, ties to even). Computed in integers, so that a processor whose
// long double is another (WebAssembly's 128-bit one) stores the same double.
// Below 2N the quotient is at most 1 - 1/2N, which rounds below 1.
double drawnFrequency(const GenerationDraw &drawn, int effectif)
{
    using u128 = unsigned __int128;
    const uint64_t count = uint64_t(drawn.count);
    if (count == 0 || effectif <= 0)
        return static_cast<double>(static_cast<long double>(drawn.count) / effectif / 2);
    const uint64_t divisor = uint64_t(effectif);
    // The shift that gives the quotient 64 significant bits: from the
    // operands' widths, 63 or 64 of them, then one more when 63.
    int shift = 63 - (int(std::bit_width(count)) - int(std::bit_width(divisor)));
    if ((u128(count) << shift) / divisor < (u128(1) << 63))
        ++shift;
    const u128 scaled = u128(count) << shift;
    uint64_t quotient = uint64_t(scaled / divisor);
    const uint64_t twiceRest = uint64_t(scaled % divisor) * 2;
    if (twiceRest > divisor || (twiceRest == divisor && (quotient & 1))) {
        if (++quotient == 0) {  // carried out of 64 bits
            quotient = uint64_t(1) << 63;
            --shift;
        }
    }
    // Then to 53 bits: the 11 lowest go.
    const uint64_t dropped = quotient & 0x7ff;
    uint64_t kept = quotient >> 11;
    if (dropped > 0x400 || (dropped == 0x400 && (kept & 1)))
        ++kept;
    return std::ldexp(double(kept), 11 - shift - 1);
}

std::optional<HistoryLoss> historyLoss(const double *curve, int from, int last)
{
    const auto absent = [&](int g) { return curve[g] == 0.0 || curve[g] == 1.0; };
    if (last < from)
        return std::nullopt;
    if (absent(last)) {
        // Drift alone keeps an allele lost; migration or mutation may have
        // brought it back before: the absence that lasts began here.
        int g = last;
        while (g > from && curve[g - 1] == curve[last])
            --g;
        return HistoryLoss{g, curve[last] == 0.0, false};
    }
    for (int g = from; g < last; ++g)
        if (absent(g))
            return HistoryLoss{g, curve[g] == 0.0, true};
    return std::nullopt;
}

DriftResult historyResult(const double *curve, int generations)
{
    DriftResult result;
    result.initialP = curve[0];
    result.finalP = curve[generations];
    if (const std::optional<HistoryLoss> loss = historyLoss(curve, 1, generations)) {
        result.lossGeneration = loss->generation;
        result.allele1Lost = loss->allele1;
        result.lossUndone = loss->undone;
    }
    if (const std::optional<Arrival> arrival = historyArrival(curve, generations))
        result.arrivalGeneration = arrival->generation;
    return result;
}

DriftResult driftTrajectory(lcg::Kernel kernel, int generations, int effectif, double f0, const Forces &forces,
                            const uint32_t *seeds, double *curve, uint32_t *lastState)
{
    curve[0] = f0;
    GenerationDraw drawn;
    for (int i = 1; i <= generations; ++i) {
        drawn = drawNextGeneration(kernel, effectif, forces, curve[i - 1], seeds[i - 1]);
        curve[i] = drawnFrequency(drawn, effectif);
    }
    if (lastState)
        *lastState = drawn.state;
    return historyResult(curve, generations);
}

void recordCurve(CurveStore &store, const double *curve, int generations)
{
    store.startCurve(curve[0]);
    for (int i = 1; i <= generations; ++i)
        store.recordGeneration(i, curve[i]);
    store.advance();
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

    const std::vector<uint32_t> seeds = launchSeeds(random, 1, generations);
    double curve[CurveStore::kColumns];
    uint32_t state = 0;
    const DriftResult result = driftTrajectory(kernel, generations, effectif, f0, forces, seeds.data(), curve, &state);
    random.setState(state);
    recordCurve(store, curve, generations);
    return result;
}

std::string lossSentence(const std::string &allele, int generation, bool undone)
{
    return "L'allèle '" + allele + "' a disparu à la " + std::to_string(generation) + "ème génération"
           + (undone ? ", puis est revenu." : ".");
}
