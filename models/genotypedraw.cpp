#include "genotypedraw.h"

#include "binomialdraw.h"
#include "splitmix64.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace {

using ld = long double;

// The pairing distribution of homozygotesSample for N individuals and k genes
// of allele 1: ln P(x) up to a constant, and the ratio P(x + 1) / P(x).
struct Pairing {
    int64_t n, k;

    ld logWeight(int64_t x) const
    {
        static const ld ln2 = logl(2.0L);
        return -lgammal(ld(x) + 1) - lgammal(ld(k - 2 * x) + 1) - lgammal(ld(n - k + x) + 1) + ld(k - 2 * x) * ln2;
    }
    ld ratioUp(int64_t x) const
    {
        return ld(k - 2 * x) * ld(k - 2 * x - 1) / (4 * ld(x + 1) * ld(n - k + x + 1));
    }
};

double uniform(SplitMix64 &generator)
{
    return std::generate_canonical<double, 53>(generator);
}

} // namespace

// Rejection (von Neumann) under an envelope that the log-concavity of P
// gives (its ratio P(x + 1) / P(x) falls with x): P(mode) over the mode ± one
// standard deviation, geometric tails beyond with the ratio at the edges
// (Devroye, Non-Uniform Random Variate Generation, 1986, on log-concave
// distributions). About 1.3 tries a sample at any size; the weights come from
// extended log-gammas, to about 1e-11 at N = 10^7, like the binomial sample.
int64_t homozygotesSample(int64_t individuals, int64_t alleles1, uint64_t seed)
{
    if (individuals < 0 || individuals > (int64_t(1) << 40) || alleles1 < 0 || alleles1 > 2 * individuals)
        throw std::invalid_argument("homozygotesSample: counts out of range");
    const Pairing pairing{individuals, alleles1};
    const int64_t lo = std::max<int64_t>(0, alleles1 - individuals), hi = alleles1 / 2;
    if (lo == hi)
        return lo;
    // The mode: near the mean k(k - 1) / (2(2N - 1)), then where the ratio crosses 1.
    const ld mean = ld(alleles1) * ld(alleles1 - 1) / (2 * ld(2 * individuals - 1));
    int64_t mode = std::clamp<int64_t>(int64_t(mean), lo, hi);
    while (mode < hi && pairing.ratioUp(mode) > 1)
        ++mode;
    while (mode > lo && pairing.ratioUp(mode - 1) < 1)
        --mode;
    const ld logMode = pairing.logWeight(mode);
    const auto relative = [&](int64_t x) { return double(expl(pairing.logWeight(x) - logMode)); };

    // Standard deviation about sqrt(N) p q.
    const double p = double(alleles1) / double(2 * individuals);
    const int64_t reach = std::max<int64_t>(1, int64_t(std::sqrt(double(individuals)) * p * (1 - p)));
    const int64_t a = std::max(lo, mode - reach), b = std::min(hi, mode + reach);
    const double middle = double(b - a + 1);
    const double fb = relative(b), fa = relative(a);
    // Below 1: b > mode, a < mode, where the ratio has crossed 1.
    const double rhoUp = b < hi ? double(pairing.ratioUp(b)) : 0;
    const double rhoDown = a > lo ? double(1 / pairing.ratioUp(a - 1)) : 0;
    const double upper = b < hi ? fb * rhoUp / (1 - rhoUp) : 0;
    const double lower = a > lo ? fa * rhoDown / (1 - rhoDown) : 0;
    const double total = middle + upper + lower;

    SplitMix64 generator(seed);
    // A geometric step j >= 1 with P(j) proportional to rho^j.
    const auto geometric = [&](double rho) {
        const double u = 1 - uniform(generator);  // in (0, 1]
        return 1 + int64_t(std::floor(std::log(u) / std::log(rho)));
    };
    for (;;) {
        const double u = uniform(generator) * total;
        int64_t x;
        double envelope;
        if (u < middle) {
            x = a + std::min(int64_t(u), b - a);
            envelope = 1;
        } else if (u < middle + upper) {
            const int64_t j = geometric(rhoUp);
            x = b + j;
            envelope = fb * std::pow(rhoUp, double(j));
        } else {
            const int64_t j = geometric(rhoDown);
            x = a - j;
            envelope = fa * std::pow(rhoDown, double(j));
        }
        if (x < lo || x > hi)
            continue;
        if (uniform(generator) * envelope <= relative(x))
            return x;
    }
}

Genotypes inbredGenotypes(double p, double inbreeding)
{
    const ld q = 1 - ld(p), pq = ld(p) * q, f = inbreeding;
    return {double(ld(p) * p + f * pq), double(2 * pq * (1 - f)), double(q * q + f * pq)};
}

namespace {

// Parents weighed by their fitness; kept as they are when the weights sum to 0.
Genotypes selectedParents(const Forces &forces, const Genotypes &parents)
{
    const ld d = ld(forces.w11) * parents.f11, h = ld(forces.w12) * parents.f12, r = ld(forces.w22) * parents.f22;
    const ld mean = d + h + r;
    if (!(mean > 0))
        return parents;
    return {double(d / mean), double(h / mean), double(r / mean)};
}

} // namespace

Genotypes offspringGenotypes(const Forces &forces, const MatingSystem &mating, const Genotypes &parents)
{
    const Genotypes start = mating.consang > 0 ? inbredGenotypes(parents.f11 + parents.f12 / 2, mating.consang) : parents;
    const Genotypes selected = selectedParents(forces, start);
    // The chance that a gamete of each parent genotype carries allele 1, after mutation.
    const ld mu12 = forces.mu12, mu21 = forces.mu21;
    const ld g11 = 1 - mu12, g22 = mu21, g12 = (g11 + g22) / 2;
    const ld pool = selected.f11 * g11 + selected.f12 * g12 + selected.f22 * g22;
    if (mating.consang > 0 || !(mating.autof > 0))
        return inbredGenotypes(double(pool), mating.consang);
    const ld s = mating.autof;
    // A selfed offspring's genotype: two gametes of one parent, each of allele 1 with g.
    const auto selfed = [&](auto share) {
        return selected.f11 * share(g11) + selected.f12 * share(g12) + selected.f22 * share(g22);
    };
    const ld d = selfed([](ld g) { return g * g; });
    const ld h = selfed([](ld g) { return 2 * g * (1 - g); });
    const ld r = selfed([](ld g) { return (1 - g) * (1 - g); });
    const ld q = 1 - pool;
    return {double(s * d + (1 - s) * pool * pool), double(s * h + (1 - s) * 2 * pool * q),
            double(s * r + (1 - s) * q * q)};
}

GenotypeCounts drawGenotypes(int64_t individuals, const Genotypes &probabilities, uint32_t reading)
{
    GenotypeCounts counts;
    counts.homozygotes1 = binomialSample(individuals, probabilities.f11, derivedSeed(reading, 1));
    const int64_t rest = individuals - counts.homozygotes1;
    const double others = probabilities.f12 + probabilities.f22;
    counts.heterozygotes = others > 0 ? binomialSample(rest, probabilities.f12 / others, derivedSeed(reading, 2)) : 0;
    counts.homozygotes2 = rest - counts.heterozygotes;
    return counts;
}
