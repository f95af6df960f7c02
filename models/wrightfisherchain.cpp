#include "wrightfisherchain.h"

#include "driftrun.h"
#include "lcgcount.h"

#include <cmath>
#include <stdexcept>

WrightFisherChain::WrightFisherChain(int effectif, double f0, const Forces &forces)
    : f0_(f0), forces_(forces)
{
    if (effectif < 1 || effectif > kMaxGenes / 2 || !(f0 >= 0 && f0 <= 1)
        || checkForces(forces) != ForcesCheck::Accepted)
        throw std::invalid_argument("WrightFisherChain: inputs out of range");
    genes_ = 2 * effectif;
    distribution_.assign(size_t(genes_) + 1, 0.0);
    distribution_[size_t(std::lround(f0 * genes_))] = 1;
}

std::vector<double> WrightFisherChain::binomialRow(double p) const
{
    const int n = genes_;
    std::vector<double> row(size_t(n) + 1, 0.0);
    const uint64_t threshold = allele1Threshold(afterForces(forces_, p));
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
    const double logFactorialN = std::lgamma(n + 1.0);
    double sum = 0;
    for (int k = 0; k <= n; ++k) {
        const double logTerm = logFactorialN - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0)
                               + k * logChance + (n - k) * logOther;
        row[size_t(k)] = std::exp(logTerm);
        sum += row[size_t(k)];
    }
    for (double &v : row)
        v /= sum;
    return row;
}

void WrightFisherChain::step()
{
    const size_t width = size_t(genes_) + 1;
    if (generation_ == 0) {
        distribution_ = binomialRow(f0_);
        ++generation_;
        return;
    }
    if (transition_.empty()) {
        transition_.reserve(width * width);
        for (int i = 0; i <= genes_; ++i) {
            const std::vector<double> row = binomialRow(double(i) / genes_);
            transition_.insert(transition_.end(), row.begin(), row.end());
        }
    }
    std::vector<double> next(width, 0.0);
    for (size_t i = 0; i < width; ++i) {
        const double from = distribution_[i];
        if (from == 0)
            continue;
        const double *row = transition_.data() + i * width;
        for (size_t j = 0; j < width; ++j)
            next[j] += from * row[j];
    }
    distribution_ = std::move(next);
    ++generation_;
}
