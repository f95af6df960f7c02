#include "chaindistributions.h"

#include "wrightfisherchain.h"

ChainDistributions chainDistributions(const RunRecord &run, int generations)
{
    ChainDistributions distributions;
    if (2 * run.effectif > WrightFisherChain::kMaxGenes)
        return distributions;
    WrightFisherChain chain(run.effectif, run.f0, run.forces);
    distributions.reserve(size_t(generations) + 1);
    distributions.push_back(chain.distribution());
    for (int g = 1; g <= generations; ++g) {
        chain.step();
        distributions.push_back(chain.distribution());
    }
    return distributions;
}

std::optional<double> chainMeanAbsorptionGeneration(const ChainDistributions &chain, int generation, Absorption end)
{
    if (generation < 0 || size_t(generation) >= chain.size())
        return std::nullopt;
    const auto absorbed = [&](int t) {
        const std::vector<double> &d = chain[size_t(t)];
        return end == Absorption::Fixation ? d.back() : d.front();
    };
    double weighted = 0, before = 0;
    for (int t = 0; t <= generation; ++t) {
        const double now = absorbed(t);
        weighted += t * (now - before);
        before = now;
    }
    if (!(before > 0))
        return std::nullopt;
    return weighted / before;
}

double chainMeanHeterozygosity(const std::vector<double> &distribution)
{
    if (distribution.size() < 2)
        return 0;
    const double genes = double(distribution.size() - 1);
    double sum = 0;
    for (size_t k = 0; k < distribution.size(); ++k) {
        const double p = double(k) / genes;
        sum += distribution[k] * 2 * p * (1 - p);
    }
    return sum;
}
