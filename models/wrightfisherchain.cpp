#include "wrightfisherchain.h"

#include "driftrun.h"
#include "lcgcount.h"
#include "migration.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#if defined(__SSE2__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace {

// Treats subnormal numbers as zero for as long as it lives, on this thread.
// The far tails of the binomial rows and their products fall below 10^-308,
// where each operation costs the processor a hundred times more; as
// probabilities they count for nothing beside the chain's others.
class FlushSubnormals {
public:
#if defined(__SSE2__) || defined(_M_X64)
    FlushSubnormals() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | 0x8040); }  // FTZ | DAZ
    ~FlushSubnormals() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
#endif
};

} // namespace

WrightFisherChain::WrightFisherChain(int effectif, double f0, const Forces &forces)
    : f0_(f0), forces_(forces)
{
    if (effectif < 1 || effectif > kMaxGenes / 2 || !(f0 >= 0 && f0 <= 1)
        || checkForces(forces) != ForcesCheck::Accepted)
        throw std::invalid_argument("WrightFisherChain: inputs out of range");
    genes_ = 2 * effectif;
    distribution_.assign(size_t(genes_) + 1, 0.0);
    distribution_[size_t(std::lround(f0 * genes_))] = 1;
    for (int k = 0; k <= kMaxGenes; ++k)
        logFactorial_.push_back(std::lgamma(k + 1.0));
}

WrightFisherChain::WrightFisherChain(int effectif, double f0, const Forces &forces, double migration, double psource)
    : WrightFisherChain(effectif, f0, forces)
{
    if (!(migration >= 0 && migration <= 1 && psource >= 0 && psource <= 1))
        throw std::invalid_argument("WrightFisherChain: migration out of range");
    migration_ = migration;
    psource_ = psource;
}

std::vector<double> WrightFisherChain::binomialRow(double p, int n) const
{
    std::vector<double> row(size_t(n) + 1, 0.0);
    const uint64_t threshold = allele1Threshold(afterForces(forces_, afterMigration(p, migration_, psource_)));
    if (threshold == 0) {
        row.front() = 1;
        return row;
    }
    if (threshold >= lcg::kAllStates) {
        row.back() = 1;
        return row;
    }
    const double chance = std::ldexp(double(threshold), -32);
    // log C(n, k) + k log π + (n - k) log(1 - π), each term exponentiated.
    const double logChance = std::log(chance), logOther = std::log1p(-chance);
    const double *logFactorial = logFactorial_.data();
    double sum = 0;
    for (int k = 0; k <= n; ++k) {
        const double logTerm = logFactorial[n] - logFactorial[k] - logFactorial[n - k]
                               + k * logChance + (n - k) * logOther;
        row[size_t(k)] = std::exp(logTerm);
        sum += row[size_t(k)];
    }
    for (double &v : row)
        v /= sum;
    return row;
}

const std::vector<double> &WrightFisherChain::transition()
{
    std::vector<double> &matrix = transitions_[genes_];
    if (!matrix.empty())
        return matrix;
    matrix.reserve(size_t(genes_ + 1) * size_t(genes_ + 1));
    for (int i = 0; i <= genes_; ++i) {
        const std::vector<double> row = binomialRow(double(i) / genes_);
        matrix.insert(matrix.end(), row.begin(), row.end());
    }
    return matrix;
}

void WrightFisherChain::step()
{
    step(genes_ / 2);
}

void WrightFisherChain::step(int effectif)
{
    if (effectif < 1 || effectif > kMaxGenes / 2)
        throw std::invalid_argument("WrightFisherChain: size out of range");
    [[maybe_unused]] const FlushSubnormals flush;
    const int to = 2 * effectif;
    if (generation_ == 0) {
        distribution_ = binomialRow(f0_, to);
        genes_ = to;
        ++generation_;
        return;
    }
    const size_t width = size_t(to) + 1;
    std::vector<double> next(width, 0.0);
    const std::vector<double> *matrix = to == genes_ ? &transition() : nullptr;
    std::vector<double> drawn;
    for (size_t i = 0; i < distribution_.size(); ++i) {
        const double from = distribution_[i];
        if (from == 0)
            continue;
        if (!matrix)
            drawn = binomialRow(double(i) / genes_, to);
        const double *row = matrix ? matrix->data() + i * width : drawn.data();
        for (size_t j = 0; j < width; ++j)
            next[j] += from * row[j];
    }
    distribution_ = std::move(next);
    genes_ = to;
    ++generation_;
}

double WrightFisherChain::eventualFixation()
{
    // State reduction (Grassmann, Taksar and Heyman 1985, "Regenerative
    // analysis and steady state distributions for Markov chains"): the
    // transient counts 1..2N-1 are removed one by one, each one's moves handed
    // on to the counts that led to it, so every row stays a probability
    // distribution. Its leaving chance 1 - P(k, k) is the sum of its other
    // entries, never a difference: nothing cancels, even when a population
    // stays mixed for astronomically long (strong heterozygote advantage),
    // where Gaussian elimination of (I - Q) u = r loses every digit.
    [[maybe_unused]] const FlushSubnormals flush;
    const std::vector<double> first = binomialRow(f0_);
    const size_t transient = size_t(genes_) - 1;
    if (transient == 0)
        return first.back();
    const std::vector<double> &transition = this->transition();
    // Row r is count r + 1; columns 0..transient-1 the transient counts, then
    // loss, then fixation, so that the columns still in play are contiguous.
    const size_t width = transient + 2;
    const size_t loss = transient, fixation = loss + 1;
    std::vector<double> reduced(transient * width);
    const size_t genesWidth = size_t(genes_) + 1;
    for (size_t r = 0; r < transient; ++r) {
        const double *from = transition.data() + (r + 1) * genesWidth;
        double *to = reduced.data() + r * width;
        std::copy(from + 1, from + genes_, to);
        to[loss] = from[0];
        to[fixation] = from[genes_];
    }
    // Removing count k from row r: its chance of moving to k is handed on in
    // proportion to where k leads.
    std::vector<double> leaving(transient);
    const auto removeFrom = [&](size_t r, size_t k) {
        double *row = reduced.data() + r * width;
        const double share = row[k] / leaving[k];
        if (share == 0)
            return;
        row[k] = 0;
        const double *pivot = reduced.data() + k * width;
        for (size_t j = k + 1; j < width; ++j)
            row[j] += share * pivot[j];
    };
    // Counts are removed a block at a time, each later row taking the whole
    // block while it is in cache: the same operations in the same order as one
    // at a time, several times faster, as the matrix outgrows the caches.
    constexpr size_t kBlock = 32;
    for (size_t first = 0; first < transient; first += kBlock) {
        const size_t end = std::min(transient, first + kBlock);
        for (size_t k = first; k < end; ++k) {
            const double *pivot = reduced.data() + k * width;
            double out = 0;
            for (size_t j = k + 1; j < width; ++j)
                out += pivot[j];
            if (!(out > 0))
                return NAN;
            leaving[k] = out;
            for (size_t r = k + 1; r < end; ++r)
                removeFrom(r, k);
        }
        for (size_t r = end; r < transient; ++r)
            for (size_t k = first; k < end; ++k)
                removeFrom(r, k);
    }
    // Back from the last count removed: u(k) = sum of P(k, j) u(j) over the
    // counts removed after it and the two ends, divided by its leaving chance.
    std::vector<double> fixed(transient);
    for (size_t k = transient; k-- > 0;) {
        const double *row = reduced.data() + k * width;
        double sum = row[fixation];
        for (size_t j = k + 1; j < transient; ++j)
            sum += row[j] * fixed[j];
        fixed[k] = std::min(1.0, sum / leaving[k]);
    }
    double u = first.back();
    for (size_t k = 0; k < transient; ++k)
        u += first[k + 1] * fixed[k];
    return std::min(1.0, u);
}
