/*
 * Draws a binomial count in two stages from the caller's generator. A rejection loop samples the
 * count for a slightly lowered probability pa, chosen so that trials times pa is the whole number
 * np; x is the offset from np. A waiting-time step then gives the trials that failed a second
 * chance, which makes up the difference between pa and p. The order and number of draws are part
 * of the result: moving one changes the samples a seed gives.
 */
#include "devroyebinomial.h"

#include <algorithm>
#include <cmath>
#include <limits>

double canonicalUniform(SplitMix64 &generator)
{
    const double sum = double(generator());
    const double ret = sum / 18446744073709551616.0;  // 2^64
    // The largest draws round up to 2^64 as doubles, so the quotient can be exactly 1, and log(1 -
    // u) in the callers would be infinite.
    return ret >= 1.0 ? std::nextafter(1.0, 0.0) : ret;
}

namespace {

// std::normal_distribution<double>(0, 1) of libstdc++: Marsaglia's polar
// method, keeping the second deviate for the next call.
class PolarNormal {
public:
    double operator()(SplitMix64 &generator)
    {
        if (savedAvailable_) {
            savedAvailable_ = false;
            return saved_ * 1.0 + 0.0;
        }
        double x, y, r2;
        do {
            x = 2.0 * canonicalUniform(generator) - 1.0;
            y = 2.0 * canonicalUniform(generator) - 1.0;
            // The origin is drawn again too, because log(r2) / r2 has no finite value there.
            r2 = x * x + y * y;
        } while (r2 > 1.0 || r2 == 0.0);
        const double mult = std::sqrt(-2 * std::log(r2) / r2);
        saved_ = x * mult;
        savedAvailable_ = true;
        return y * mult * 1.0 + 0.0;
    }

private:
    double saved_ = 0;
    bool savedAvailable_ = false;
};

// The waiting-time method for what the rejection leaves (Devroye X.4, the
// second method).
int64_t waiting(SplitMix64 &generator, int64_t t, double q)
{
    int64_t x = 0;
    double sum = 0.0;
    do {
        // Stops before t - x becomes a zero divisor; t = 0 returns 0 without a draw.
        if (t == x)
            return x;
        const double e = -std::log(1.0 - canonicalUniform(generator));
        sum += e / double(t - x);
        x += 1;
    } while (sum <= q);
    // The last step overshot q and is not counted. With t = 50 and q = 0.1, e = 3 gives 0.06, then
    // e = 2.45 adds 2.45 / 49 = 0.05: x is 2, the result 1.
    return x - 1;
}

} // namespace

int64_t devroyeBinomial(int64_t trials, double p, SplitMix64 &generator)
{
    const double t = double(trials);
    // The distribution's parameters, as its constructor computes them.
    const double np = std::floor(t * p);
    const double pa = np / t;
    const double onep = 1 - pa;
    const double pi_4 = 0.7853981633974483096156608458198757L;
    const double d1x = std::sqrt(np * onep * std::log(32 * np / (81 * pi_4 * onep)));
    const double d1 = std::round(std::max<double>(1.0, d1x));
    const double d2x = std::sqrt(np * onep * std::log(32 * t * onep / (pi_4 * pa)));
    const double d2 = std::round(std::max<double>(1.0, d2x));
    const double spi_2 = 1.2533141373155002512078826424055226L;  // sqrt(pi / 2)
    const double s1 = std::sqrt(np * onep) * (1 + d1 / (4 * np));
    const double s2 = std::sqrt(np * onep) * (1 + d2 / (4 * t * onep));
    const double c = 2 * d1 / np;
    const double a1 = std::exp(c) * s1 * spi_2;
    const double a12 = a1 + s2 * spi_2;
    const double s1s = s1 * s1;
    const double a123 = a12 + (std::exp(d1 / (t * onep)) * 2 * s1s / d1 * std::exp(-d1 * d1 / (2 * s1s)));
    const double s2s = s2 * s2;
    const double s = (a123 + 2 * s2s / d2 * std::exp(-d2 * d2 / (2 * s2s)));
    const double lf = (std::lgamma(np + 1) + std::lgamma(t - np + 1));
    const double lp1p = std::log(pa / onep);
    // For 100 trials at p = 0.255, np = 25 and pa = 0.25; a failed trial then succeeds with chance
    // 0.005 / 0.75, so 75 failures add 0.5 on average, which restores the mean of 25.5.
    const double q = -std::log(1 - (p - pa) / onep);

    // The sample.
    const double naf = (1 - std::numeric_limits<double>::epsilon()) / 2;
    const double thr = double(std::numeric_limits<int64_t>::max()) + naf;
    PolarNormal normal;
    double x = 0;
    bool reject;
    do {
        // u picks a piece of the hat by its area: half-normals right and left of np, then the
        // exponential tails beyond d1 and d2.
        const double u = s * canonicalUniform(generator);
        double v = 0;
        if (u <= a1) {
            const double n = normal(generator);
            const double y = s1 * std::abs(n);
            reject = y >= d1;
            if (!reject) {
                const double e = -std::log(1.0 - canonicalUniform(generator));
                x = std::floor(y);
                v = -e - n * n / 2 + c;
            }
        } else if (u <= a12) {
            const double n = normal(generator);
            const double y = s2 * std::abs(n);
            reject = y >= d2;
            if (!reject) {
                const double e = -std::log(1.0 - canonicalUniform(generator));
                x = std::floor(-y);
                v = -e - n * n / 2;
            }
        } else if (u <= a123) {
            const double e1 = -std::log(1.0 - canonicalUniform(generator));
            const double e2 = -std::log(1.0 - canonicalUniform(generator));
            const double y = d1 + 2 * s1s * e1 / d1;
            x = std::floor(y);
            v = (-e2 + d1 * (1 / (t - np) - y / (2 * s1s)));
            reject = false;
        } else {
            const double e1 = -std::log(1.0 - canonicalUniform(generator));
            const double e2 = -std::log(1.0 - canonicalUniform(generator));
            const double y = d2 + 2 * s2s * e1 / d2;
            x = std::floor(-y);
            v = -e2 - d2 * y / (2 * s2s);
            reject = false;
        }
        // Keeps np + x within 0..t before lgamma sees it.
        reject = reject || x < -np || x > t - np;
        if (!reject) {
            const double lfx = std::lgamma(np + x + 1) + std::lgamma(t - (np + x) + 1);
            // The right side is the log of the probability at np + x over that at np.
            reject = v > lf - lfx + x * lp1p;
        }
        reject |= x + np >= thr;
    } while (reject);
    // naf is just under one half, so the casts below truncate to the nearest whole number.
    x += np + naf;
    const int64_t z = waiting(generator, trials - int64_t(x), q);
    return int64_t(x) + z;
}
