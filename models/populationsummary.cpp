#include "populationsummary.h"

#include "driftrun.h"

#include <cmath>

double kimuraOhtaFixationTime(int effectif, double p)
{
    const double fourN = 4.0 * effectif;
    if (!(p > 0.0))
        return fourN;
    if (p >= 1.0)
        return 0.0;
    // log1p keeps ln(1 - p) exact for small p.
    return -fourN * (1 - p) * std::log1p(-p) / p;
}

double kimuraOhtaLossTime(int effectif, double p)
{
    // Loss of an allele at p is fixation of the other, at 1 - p.
    if (!(p < 1.0))
        return 4.0 * effectif;
    if (!(p > 0.0))
        return 0.0;
    return -4.0 * effectif * p * std::log(p) / (1 - p);
}

double expectedHeterozygosity(double h0, int effectif, int t)
{
    return h0 * std::pow(1 - 1.0 / (2.0 * effectif), t);
}

PopulationSummary summarizePopulations(const DriftTrajectories &trajectories, int generation)
{
    PopulationSummary summary;
    summary.generation = generation;
    summary.tally = trajectories.tallyAt(generation);
    double fixationSum = 0, lossSum = 0;
    for (int i = 0; i < trajectories.populations(); ++i) {
        // Only the populations fixed or lost at g, since the generation their
        // allele's absence began: migration or mutation may have ended an
        // earlier one, which the tally no longer counts either.
        const std::optional<HistoryLoss> loss = historyLoss(trajectories.curve(i), 0, generation);
        if (!loss || loss->undone)
            continue;
        if (loss->allele1) {
            ++summary.losses;
            lossSum += loss->generation;
        } else {
            ++summary.fixations;
            fixationSum += loss->generation;
        }
    }
    if (summary.fixations > 0)
        summary.meanFixationGeneration = fixationSum / summary.fixations;
    if (summary.losses > 0)
        summary.meanLossGeneration = lossSum / summary.losses;
    summary.meanHeterozygosity = meanHeterozygosityAt(trajectories, generation);
    return summary;
}

double meanHeterozygosityAt(const DriftTrajectories &trajectories, int generation)
{
    if (trajectories.populations() == 0)
        return 0;
    double sum = 0;
    for (int i = 0; i < trajectories.populations(); ++i) {
        const double p = trajectories.at(i, generation);
        sum += 2 * p * (1 - p);
    }
    return sum / trajectories.populations();
}
