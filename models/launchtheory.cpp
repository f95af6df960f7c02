#include "launchtheory.h"

#include "generations.h"

#include <algorithm>

std::optional<LaunchTheory> launchTheory(const LaunchHistory &launch, const std::function<bool()> &goOn)
{
    const auto stopped = [&goOn] { return goOn && !goOn(); };
    const RunRecord &run = launch.run;
    const DriftTrajectories &histories = launch.trajectories;
    LaunchTheory theory;
    if (stopped())
        return std::nullopt;
    theory.curve = driftTheoryCurve(run, generationsFor(run.nbgen));
    if (stopped())
        return std::nullopt;
    theory.chain = chainDistributions(run, histories.generations());
    if (stopped())
        return std::nullopt;
    theory.fixation = statedFixation(run);
    // The shares at the generation shown are the chain's just followed.
    if (theory.fixation)
        theory.forecast = driftForecast(*theory.fixation, theory.chain, run.nbgen);
    if (histories.populations() < 2)
        return theory;
    LaunchTheory::Summary &summary = theory.summary;
    summary.lastShown = std::clamp(run.nbgen, 0, histories.generations());
    const HeterozygositySeries observed = measuredHeterozygosity(histories);
    for (int g = 0; g <= summary.lastShown; ++g) {
        if (stopped())
            return std::nullopt;
        summary.tables.push_back(summaryTable({launch, g, &theory.chain, theory.fixation, &observed}));
    }
    if (stopped())
        return std::nullopt;
    summary.series = summarySeries(launch, theory.chain.empty() ? nullptr : &theory.chain, summary.lastShown);
    return theory;
}
