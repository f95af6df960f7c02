#include "driftpopulations.h"

#include "steppedwork.h"

#include <algorithm>
#include <stdexcept>
#include <thread>

void DriftTally::add(double p)
{
    ++populations;
    if (p == 1.0)
        ++fixed;
    else if (p == 0.0)
        ++lost;
    else
        ++bothPresent;
}

namespace {

std::string tallyCounts(const DriftTally &tally, const std::string &allele1)
{
    return "l'allèle '" + allele1 + "' est fixé dans " + std::to_string(tally.fixed) + ", perdu dans "
           + std::to_string(tally.lost) + " ; les deux allèles restent présents dans "
           + std::to_string(tally.bothPresent) + ".";
}

std::string populationsText(int populations)
{
    // French takes the singular for 0 and 1.
    return "Sur " + std::to_string(populations) + (populations > 1 ? " populations" : " population");
}

} // namespace

std::string tallySentence(const DriftTally &tally, const std::string &allele1)
{
    return populationsText(tally.populations) + " : " + tallyCounts(tally, allele1);
}

std::string tallySentence(const DriftTally &tally, const std::string &allele1, int generation)
{
    const std::string ordinal = std::to_string(generation) + (generation == 1 ? "re" : "e");
    return populationsText(tally.populations) + ", à la " + ordinal + " génération : " + tallyCounts(tally, allele1);
}

DriftTrajectories::DriftTrajectories(int populations, int generations)
    : m_populations(populations), m_generations(generations),
      m_frequencies(size_t(populations) * size_t(generations + 1)), m_results(size_t(populations))
{
}

DriftTally DriftTrajectories::tallyAt(int generation) const
{
    DriftTally tally;
    for (int i = 0; i < m_populations; ++i)
        tally.add(at(i, generation));
    return tally;
}

int launchThreads(int populations)
{
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(populations, 1, cores);
}

std::optional<DriftTrajectories> computeLaunch(const DriftPlan &plan, const std::vector<uint32_t> &seeds,
                                               int threads, LaunchControl *control)
{
    if (control && control->cancel)
        return std::nullopt;
    DriftTrajectories trajectories(plan.populations, plan.generations);
    for (int i = 0; i < plan.populations; ++i)
        trajectories.setRecord(i, 0, {plan.f0});
    const lcg::Kernel kernel = lcg::bestKernel();
    // Step g draws generation g + 1 of population i from its record of
    // generation g and its own seed: whichever thread draws it, and however
    // often, the same frequency.
    const StepWork advance = [&](int step, int i, ItemCommit &commit) {
        const GenerationDraw drawn =
            drawNextGeneration(kernel, plan.effectif, plan.forces, trajectories.at(i, step),
                               seeds[size_t(i) * size_t(plan.generations) + size_t(step)]);
        commit([&] { trajectories.setRecord(i, step + 1, {drawnFrequency(drawn, plan.effectif)}); });
    };
    // Runs alone between two generations: every population has drawn
    // generation step + 1 and none has begun the next. What acts between
    // populations (migration) or on all of them at once (a size changing with
    // the generation) belongs here, rewriting the records of generation
    // step + 1 that the next draws start from.
    const AfterStep betweenGenerations = [&](int step) {
        if (!control)
            return true;
        control->populationsDone = int(int64_t(step + 1) * plan.populations / plan.generations);
        return !control->cancel;
    };
    runInSteps(plan.generations, plan.populations, threads, advance, betweenGenerations);
    if (control && control->cancel)
        return std::nullopt;
    for (int i = 0; i < plan.populations; ++i)
        trajectories.result(i) = historyResult(trajectories.curve(i), plan.generations);
    return trajectories;
}

DriftLaunch recordLaunch(DriftTrajectories trajectories, CurveStore &store, const PopulationRecorded &onPopulation)
{
    DriftLaunch launch;
    const int populations = trajectories.populations();
    for (int i = std::max(0, populations - CurveStore::kMemoryRows); i < populations; ++i) {
        const int row = store.numcourbe;
        recordCurve(store, trajectories.curve(i), trajectories.generations());
        if (onPopulation)
            onPopulation(row, trajectories.result(i), i);
    }
    for (int i = 0; i < populations; ++i)
        launch.tally.add(trajectories.result(i).finalP);
    if (populations > 0)
        launch.last = trajectories.result(populations - 1);
    launch.trajectories = std::move(trajectories);
    return launch;
}

void checkPlan(const DriftPlan &plan)
{
    if (!populationsAccepted(plan.populations) || plan.generations < 1 || plan.generations > CurveStore::kLastColumn
        || validateDrift(1, plan.effectif, plan.f0) != DriftCheck::Accepted
        || checkForces(plan.forces) != ForcesCheck::Accepted)
        throw std::invalid_argument("launch: inputs out of range");
}

DriftLaunch runPopulations(int populations, int generations, int effectif, double f0, RandomSource &random,
                           CurveStore &store, const PopulationRecorded &onPopulation, const Forces &forces,
                           int threads)
{
    const DriftPlan plan{populations, generations, effectif, f0, forces};
    checkPlan(plan);
    const std::vector<uint32_t> seeds = launchSeeds(random, populations, generations);
    std::optional<DriftTrajectories> trajectories =
        computeLaunch(plan, seeds, threads > 0 ? threads : launchThreads(populations));
    return recordLaunch(std::move(*trajectories), store, onPopulation);
}
