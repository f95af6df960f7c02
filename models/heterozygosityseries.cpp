#include "heterozygosityseries.h"

#include "driftmoments.h"
#include "populationsummary.h"
#include "sizeschedule.h"

#include <algorithm>

double heterozygoteDeficit(double observed, double expected)
{
    return expected > 0 ? 1 - observed / expected : 0;
}

HeterozygositySeries measuredHeterozygosity(const DriftTrajectories &trajectories)
{
    HeterozygositySeries series;
    const int populations = trajectories.populations();
    if (!trajectories.hasGenotypes() || populations == 0)
        return series;
    for (int g = 0; g <= trajectories.generations(); ++g) {
        double observed = 0;
        for (int i = 0; i < populations; ++i)
            observed += trajectories.genotypeFrequencies(i, g).f12;
        observed /= populations;
        const double expected = meanHeterozygosityAt(trajectories, g);
        series.observed.push_back(observed);
        series.expected.push_back(expected);
        series.fixation.push_back(heterozygoteDeficit(observed, expected));
    }
    return series;
}

std::vector<double> fixationIndexTheory(const MatingSystem &mating, int generations)
{
    std::vector<double> f(size_t(generations) + 1, 0.0);
    for (int t = 1; t <= generations; ++t) {
        if (mating.consang > 0)
            f[size_t(t)] = mating.consang;
        else if (mating.autof > 0)
            f[size_t(t)] = mating.autof / 2 * (1 + f[size_t(t) - 1]);
    }
    return f;
}

double expectedMeasuredFixation(double inbreeding, int individuals)
{
    return 1 - (1 - inbreeding) / (1 - (1 + inbreeding) / (2.0 * individuals));
}

// An individual's count X (0, 1, 2) of allele 1, heterozygous with chance h
// at frequency p, has variance 2pq (1 + F) = 2 He - h (He = 2pq); the
// frequency p' of N such individuals has variance (2 He - h) / 4N, so
// E[2 p' q'] = He - 2 Var p' = He (1 - 1/N) + h / 2N (with constant F,
// pq (1 + F) / 2N: Hartl & Clark, Principles of Population Genetics, on
// inbreeding and drift).
HeterozygositySeries heterozygosityTheory(double f0, int effectif, const MatingSystem &mating, int generations)
{
    HeterozygositySeries series;
    double expected = 2 * f0 * (1 - f0), observed = expected;
    series.expected.push_back(expected);
    series.observed.push_back(observed);
    series.fixation.push_back(0);
    const double n = effectif;
    for (int t = 1; t <= generations; ++t) {
        const double offspring = mating.consang > 0 ? expected * (1 - mating.consang)
                                 : mating.autof > 0 ? mating.autof / 2 * observed + (1 - mating.autof) * expected
                                                    : expected;
        observed = offspring;
        expected = expected * (1 - 1 / n) + offspring / (2 * n);
        series.observed.push_back(observed);
        series.expected.push_back(expected);
        series.fixation.push_back(heterozygoteDeficit(observed, expected));
    }
    return series;
}

std::vector<double> expectedMeasuredFixationSeries(const Scenario &run, int generations)
{
    const MatingSystem mating{run.consang, run.autof};
    if (mating.autof > 0) {
        if (!run.forces.none() || exchangesOrChangesSize(run))
            return {};
        return heterozygosityTheory(run.f0, run.effectif, mating, generations).fixation;
    }
    const std::vector<int> sizes = hasSizeSchedule(run) ? sizeSchedule(run, generations)
                                                        : std::vector<int>(size_t(std::max(0, generations)), run.effectif);
    std::vector<double> fixation{0};
    for (int t = 1; t <= generations; ++t)
        fixation.push_back(expectedMeasuredFixation(mating.consang, sizes[size_t(t - 1)]));
    return fixation;
}
