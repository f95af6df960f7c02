#include "driftpopulations.h"

#include <algorithm>
#include <exception>
#include <mutex>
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
    DriftTrajectories trajectories(plan.populations, plan.generations);
    const lcg::Kernel kernel = lcg::bestKernel();
    // Threads take the next population not yet taken; each history depends
    // on its own seeds only, so the order in which they are taken is free.
    std::atomic<int> next{0};
    std::atomic<bool> stop{false};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&] {
        try {
            for (int i = next++; i < plan.populations && !stop; i = next++) {
                trajectories.result(i) = driftTrajectory(kernel, plan.generations, plan.effectif, plan.f0, plan.forces,
                                                         seeds.data() + size_t(i) * size_t(plan.generations),
                                                         trajectories.curve(i));
                if (control && control->cancel)
                    stop = true;
                else if (control)
                    ++control->populationsDone;
            }
        } catch (...) {
            // Handed to the calling thread, which rethrows it once all have stopped.
            const std::lock_guard lock(failureLock);
            if (!failure)
                failure = std::current_exception();
            stop = true;
        }
    };
    std::vector<std::thread> helpers;
    for (int t = 1; t < std::min(threads, plan.populations); ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread &helper : helpers)
        helper.join();
    if (failure)
        std::rethrow_exception(failure);
    if (control && control->cancel)
        return std::nullopt;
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
