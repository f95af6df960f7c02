#include "driftpopulations.h"

#include "migration.h"
#include "seedclock.h"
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

DrawFrequencies drawFrequencies(const DriftPlan &plan, double p, std::optional<double> migrants)
{
    DrawFrequencies frequencies;
    frequencies.migrated = migrants ? afterMigration(p, plan.migration, *migrants) : p;
    frequencies.selected = afterSelection(plan.forces, frequencies.migrated);
    frequencies.drawn = afterMutation(plan.forces, frequencies.selected);
    return frequencies;
}

std::string tallySentence(const DriftTally &tally, const std::string &allele1)
{
    return populationsText(tally.populations) + " : " + tallyCounts(tally, allele1);
}

std::string tallySentence(const DriftTally &tally, const std::string &allele1, int generation)
{
    const std::string ordinal = std::to_string(generation) + (generation == 1 ? "re" : "e");
    return populationsText(tally.populations) + ", à la " + ordinal + " génération : " + tallyCounts(tally, allele1);
}

DriftTrajectories::DriftTrajectories(int populations, int generations, bool genotypes)
    : m_populations(populations), m_generations(generations),
      m_frequencies(size_t(populations) * size_t(generations + 1)), m_results(size_t(populations))
{
    if (genotypes)
        for (std::vector<int32_t> *field : {&m_homozygotes1, &m_heterozygotes, &m_homozygotes2})
            field->assign(m_frequencies.size(), 0);
}

GenerationRecord DriftTrajectories::record(int i, int generation) const
{
    GenerationRecord record{at(i, generation), {}};
    if (hasGenotypes()) {
        const size_t k = index(i, generation);
        record.genotypes = {m_homozygotes1[k], m_heterozygotes[k], m_homozygotes2[k]};
    }
    return record;
}

void DriftTrajectories::setRecord(int i, int generation, const GenerationRecord &record)
{
    const size_t k = index(i, generation);
    m_frequencies[k] = record.frequency;
    if (hasGenotypes()) {
        // At most 10^7 individuals.
        m_homozygotes1[k] = int32_t(record.genotypes.homozygotes1);
        m_heterozygotes[k] = int32_t(record.genotypes.heterozygotes);
        m_homozygotes2[k] = int32_t(record.genotypes.homozygotes2);
    }
}

Genotypes DriftTrajectories::genotypeFrequencies(int i, int generation) const
{
    if (generation == 0)
        return genotypesOf(at(i, 0));
    return record(i, generation).genotypes.frequencies();
}

std::vector<double> DriftTrajectories::frequenciesAt(int generation) const
{
    std::vector<double> frequencies(static_cast<size_t>(m_populations));
    for (int i = 0; i < m_populations; ++i)
        frequencies[size_t(i)] = at(i, generation);
    return frequencies;
}

DriftTally DriftTrajectories::tallyAt(int generation) const
{
    DriftTally tally;
    for (int i = 0; i < m_populations; ++i)
        tally.add(at(i, generation));
    return tally;
}

namespace {

// How many times the threads of a launch meet, at most.
constexpr int kStepsPerLaunch = 10;

} // namespace

int launchThreads(int populations)
{
    if (!kThreadsAvailable)
        return 1;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    return std::clamp(populations, 1, cores);
}

std::optional<DriftTrajectories> computeLaunch(const DriftPlan &plan, const std::vector<uint32_t> &seeds,
                                               int threads, LaunchControl *control)
{
    if (control && control->cancel)
        return std::nullopt;
    const bool randomUnion = plan.mating.randomUnion();
    DriftTrajectories trajectories(plan.populations, plan.generations, plan.countGenotypes || !randomUnion);
    const bool genotypes = trajectories.hasGenotypes();
    for (int i = 0; i < plan.populations; ++i)
        trajectories.setRecord(i, 0, {plan.f0, {}});
    const lcg::Kernel kernel = lcg::bestKernel();
    // Generations a step draws. Nothing acts between two generations yet, so
    // by default a step draws a tenth of the history: the threads meet ten
    // times, not at every generation, which costs more than a generation of
    // binomial draws, and a launch still shows its progress and stops when
    // asked. The island model needs every population's generation before the
    // next, so it asks for 1; a mainland and a size schedule act on each
    // population alone, inside its step. A lone population is its own pool:
    // nothing to exchange.
    const bool island = plan.islandModel();
    const int perStep = island ? 1
                        : plan.generationsPerStep > 0
                            ? plan.generationsPerStep
                            : std::max(1, (plan.generations + kStepsPerLaunch - 1) / kStepsPerLaunch);
    const int steps = (plan.generations + perStep - 1) / perStep;
    // The island model's migrant pool at each generation, each written once
    // before the step that reads it (a thread held back on an earlier step
    // reads an earlier one).
    std::vector<double> pool;
    if (island) {
        pool.resize(size_t(plan.generations) + 1);
        pool[0] = meanFrequency(trajectories.frequenciesAt(0));
    }
    // Step k draws generations k·perStep + 1 onwards of population i from its
    // record of generation k·perStep and its own seeds: whichever thread draws
    // them, and however often, the same frequencies. The record stays the
    // drawn frequency; migration moves the frequency the next draw starts from.
    const StepWork advance = [&](int step, int i, ItemCommit &commit) {
        const int first = step * perStep;
        const int count = std::min(perStep, plan.generations - first);
        GenerationRecord drawn[CurveStore::kColumns];
        double p = trajectories.at(i, first);
        // The parents of the next generation, for a mating system.
        Genotypes parents = randomUnion ? Genotypes{} : trajectories.genotypeFrequencies(i, first);
        for (int g = 0; g < count; ++g) {
            const int t = first + g + 1;
            const uint32_t seed = seeds[size_t(i) * size_t(plan.generations) + size_t(t - 1)];
            const int size = plan.sizeAt(t);
            // Migrants come as individuals of Hardy-Weinberg proportions at
            // the pool's or the mainland's frequency.
            const std::optional<double> migrants = island        ? std::optional(pool[size_t(t - 1)])
                                                   : plan.psource ? plan.psource
                                                                  : std::nullopt;
            GenerationDraw draw;
            if (randomUnion) {
                draw = drawGeneration(kernel, size, drawFrequencies(plan, p, migrants).drawn, seed, genotypes);
            } else {
                if (migrants)
                    parents = mixedGenotypes(parents, genotypesOf(*migrants), plan.migration);
                const GenotypeCounts born =
                    drawGenotypes(size, offspringGenotypes(plan.forces, plan.mating, parents), seed);
                draw = {born.alleles1(), seed, born};
                parents = born.frequencies();
            }
            p = drawnFrequency(draw, size);
            drawn[g] = {p, draw.genotypes};
        }
        commit([&] {
            for (int g = 0; g < count; ++g)
                trajectories.setRecord(i, first + g + 1, drawn[g]);
        });
    };
    // Runs alone between two steps: every population has drawn the step's
    // generations and none has begun the next. What acts between populations
    // belongs here, with one generation a step.
    const AfterStep betweenGenerations = [&](int step) {
        const int done = std::min(plan.generations, (step + 1) * perStep);
        if (island)
            pool[size_t(done)] = meanFrequency(trajectories.frequenciesAt(done));
        if (!control)
            return true;
        control->populationsDone = int(int64_t(done) * plan.populations / plan.generations);
        if (control->betweenSteps)
            control->betweenSteps();
        return !control->cancel;
    };
    runInSteps(steps, plan.populations, threads, advance, betweenGenerations);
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
        || checkForces(plan.forces) != ForcesCheck::Accepted || !(plan.migration >= 0 && plan.migration <= 1)
        || (plan.psource && !(*plan.psource >= 0 && *plan.psource <= 1))
        || (!plan.sizes.empty()
            && (plan.sizes.size() < size_t(plan.generations)
                || std::any_of(plan.sizes.begin(), plan.sizes.end(),
                               [](int n) { return n < 1 || n > kDriftMaxEffectif; })))
        || !(plan.mating.consang >= 0) || !(plan.mating.consang <= 1) || !(plan.mating.autof >= 0)
        || !(plan.mating.autof <= 1) || (plan.mating.consang > 0 && plan.mating.autof > 0))
        throw std::invalid_argument("launch: inputs out of range");
}

std::vector<uint32_t> launchReadings(const DriftPlan &plan, RandomSource &random, std::optional<int64_t> seed)
{
    return seed ? seededLaunchSeeds(uint32_t(*seed), plan.populations, plan.generations)
                : launchSeeds(random, plan.populations, plan.generations);
}

DriftLaunch runPopulations(int populations, int generations, int effectif, double f0, RandomSource &random,
                           CurveStore &store, const PopulationRecorded &onPopulation, const Forces &forces,
                           int threads)
{
    const DriftPlan plan{populations, generations, effectif, f0, forces};
    checkPlan(plan);
    const std::vector<uint32_t> seeds = launchReadings(plan, random);
    std::optional<DriftTrajectories> trajectories =
        computeLaunch(plan, seeds, threads > 0 ? threads : launchThreads(populations));
    return recordLaunch(std::move(*trajectories), store, onPopulation);
}
