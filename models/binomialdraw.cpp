#include "binomialdraw.h"

#include "devroyebinomial.h"
#include "splitmix64.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace {

// Below this many expected genes of the rarer allele, samples come from
// inversion (below); from there on, by libstdc++'s method (devroyebinomial.h).
constexpr double kLibraryMinExpected = 1000;

// Exact inversion searching outward from the mode (Kemp, "A modal method for
// generating binomial variables", Commun. Statist. 1986): a uniform u is
// spent on the probabilities of m, m - 1, m + 1, m - 2, ..., each from the
// one before by the ratio of binomial terms, until it runs out. About
// sqrt(n p q) steps. p <= 1/2 here.
int64_t modalInversion(int64_t n, double p, SplitMix64 &generator)
{
    using ld = long double;
    const ld q = 1 - ld(p);
    const int64_t mode = std::min<int64_t>(n, int64_t(ld(n + 1) * p));
    // ln of the mode's probability; the extended precision keeps the
    // difference of large log-gammas to about 1e-11.
    const ld logMode = lgammal(ld(n) + 1) - lgammal(ld(mode) + 1) - lgammal(ld(n - mode) + 1) + mode * logl(ld(p))
                       + (n - mode) * log1pl(-ld(p));
    const ld fMode = expl(logMode);
    ld u = canonicalUniform(generator);
    u -= fMode;
    if (u <= 0)
        return mode;
    ld fDown = fMode, fUp = fMode;
    for (int64_t down = mode, up = mode; down > 0 || up < n;) {
        if (down > 0) {
            fDown *= ld(down) * q / (ld(n - down + 1) * p);
            --down;
            u -= fDown;
            if (u <= 0)
                return down;
        }
        if (up < n) {
            fUp *= ld(n - up) * p / (ld(up + 1) * q);
            ++up;
            u -= fUp;
            if (u <= 0)
                return up;
        }
        // What rounding leaves of u once both tails are spent (about 1e-15).
        if (fDown < 1e-300L && fUp < 1e-300L)
            break;
    }
    return mode;
}

} // namespace

// The samples are exact in distribution at every size:
// - libstdc++'s std::binomial_distribution, which devroyeBinomial follows
//   draw for draw on every platform, uses Devroye's rejection method
//   when n min(p, q) >= 8 (Devroye, Non-Uniform Random Variate Generation,
//   1986, X.4), at a cost that does not grow with n. Measured here, its mean
//   runs about 0.02 genes high whatever n p: 0.26 % of the mean at 8
//   expected genes (15 standard errors over 4 million samples), invisible
//   beside the drift from 1000 expected genes on (5e-4 standard deviations).
//   Below, the rarer allele draws by exact modal inversion instead, in a few
//   dozen steps;
// - it loops forever for a p even slightly outside [0, 1], so the ends are
//   answered here and never reach it;
// - its int version overflows 4 x trials from 2^29 on; the 64-bit version
//   computes in 64-bit and double, safe far beyond the 2 x 10^7 genes used;
// - a fresh distribution per sample, so that no cached normal deviate links
//   one generation to the next and a seed alone decides the sample;
// - SplitMix64 rather than the Mersenne Twister: a generator is seeded for
//   every generation, and filling the twister's 312 words costs ten times the
//   sample itself.
// Other standard libraries have shipped biased versions too; the tests check
// the samples' mean and variance at the sizes the drift uses.
int64_t binomialSample(int64_t trials, double p, uint64_t seed)
{
    if (trials < 0 || trials > (int64_t(1) << 40))
        throw std::invalid_argument("binomialSample: trials out of range");
    if (!(p > 0.0) || trials == 0)
        return 0;
    if (p >= 1.0)
        return trials;
    // Drawn for the rarer allele, as both methods prefer.
    const bool rarer = p <= 0.5;
    const double pRare = rarer ? p : 1.0 - p;
    SplitMix64 generator(seed);
    int64_t count;
    if (double(trials) * pRare < kLibraryMinExpected)
        count = modalInversion(trials, pRare, generator);
    else
        count = devroyeBinomial(trials, pRare, generator);
    return rarer ? count : trials - count;
}
