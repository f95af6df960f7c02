#include "chaindistributions.h"

#include "driftmoments.h"
#include "sizeschedule.h"
#include "wrightfisherchain.h"

#include <algorithm>

ChainDistributions chainDistributions(const RunRecord &run, int generations)
{
    ChainDistributions distributions;
    const bool mainland = mainlandActs(run);
    // Islands are no separate chains; inbred individuals make a count that is
    // no binomial draw.
    if ((migrationActs(run) && !mainland) || run.consang > 0 || run.autof > 0)
        return distributions;
    const std::vector<int> sizes = hasSizeSchedule(run) ? sizeSchedule(run, generations)
                                                        : std::vector<int>(size_t(std::max(0, generations)), run.effectif);
    const int first = sizes.empty() ? run.effectif : sizes.front();
    if (2 * first > WrightFisherChain::kMaxGenes
        || std::any_of(sizes.begin(), sizes.end(), [](int n) { return 2 * n > WrightFisherChain::kMaxGenes; }))
        return distributions;
    WrightFisherChain chain = mainland ? WrightFisherChain(first, run.f0, run.forces, run.migration, *run.psource)
                                       : WrightFisherChain(first, run.f0, run.forces);
    distributions.reserve(size_t(generations) + 1);
    distributions.push_back(chain.distribution());
    for (int g = 1; g <= generations; ++g) {
        chain.step(sizes[size_t(g - 1)]);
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
