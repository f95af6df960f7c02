#pragma once

#include "driftrun.h"
#include "genotypedraw.h"

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Several drift populations in one launch: the single run repeated, computed
// on every core, the last ten kept in the memory rows and every history kept
// for the summary and the export.

constexpr int kMinPopulations = 1;
constexpr int kMaxPopulations = 1000;

// Whether a launch accepts this many populations (1..1000).
inline bool populationsAccepted(int populations)
{
    return populations >= kMinPopulations && populations <= kMaxPopulations;
}

// How many populations ended with allele 1 fixed, lost, or beside allele 2.
struct DriftTally {
    int populations = 0;
    int fixed = 0;        // allele 1 alone at the generation tallied
    int lost = 0;         // allele 2 alone
    int bothPresent = 0;  // neither allele lost

    // Counts one population by its frequency of allele 1 at that generation.
    void add(double p);
};

// The tally as a French sentence naming allele 1 (UTF-8), e.g. "Sur 10
// populations : l'allèle 'A' est fixé dans 3, perdu dans 5 ; les deux
// allèles restent présents dans 2."
std::string tallySentence(const DriftTally &tally, const std::string &allele1);
// The same sentence naming the generation tallied: "Sur 107 populations, à la
// 19e génération : l'allèle 'A' est fixé dans …" ("1re" for the first).
std::string tallySentence(const DriftTally &tally, const std::string &allele1, int generation);

// What a launch computes: `populations` histories of `generations`
// generations from f0 with N = effectif.
struct DriftPlan {
    int populations = 1;
    int generations = 100;
    int effectif = 1;
    double f0 = 0.5;
    Forces forces;  // selection and mutation before each generation's draw
    // Generations the populations draw between two meetings of the threads:
    // 1 once something acts between generations; 0 lets the launch choose.
    int generationsPerStep = 0;
    // Migration before each generation's forces: a share `migration` of each
    // population's genes comes from the mean of the launch's populations at
    // the previous generation (island model) or, with a source, from a
    // mainland at that frequency. 0 leaves every history as it was.
    double migration = 0;
    std::optional<double> psource;
    // N_t of generation t = 1..generations as sizes[t - 1]; empty: effectif
    // at every generation.
    std::vector<int> sizes;

    // The number of individuals generation t (1..generations) is drawn with.
    int sizeAt(int t) const { return sizes.empty() ? effectif : sizes[size_t(t - 1)]; }
    // Whether migrants come from the launch's populations (the island model),
    // and whether any come at all.
    bool islandModel() const { return migration > 0 && !psource && populations > 1; }
    bool migrationActs() const { return migration > 0 && (psource || populations > 1); }
    // Whether the individuals' genotypes are counted; the allele counts are
    // the same either way. A mating system other than random union counts
    // them always: each generation is drawn from the one before.
    bool countGenotypes = true;
    MatingSystem mating;
};

// The frequencies a generation's draw goes through from its parents' p:
// after the migrants (a share plan.migration of them at frequency
// `migrants`, when any come), after selection, and after mutation, the
// frequency the genes are drawn at. The launch and the genealogy both take
// them from here, so the genealogy always tells the launch's own draws.
struct DrawFrequencies {
    double migrated = 0;
    double selected = 0;
    double drawn = 0;
};
DrawFrequencies drawFrequencies(const DriftPlan &plan, double p, std::optional<double> migrants);

// What a launch keeps of one population at one generation. Further fields
// (the generation's size) join the frequency here.
struct GenerationRecord {
    double frequency = 0;  // of allele 1, after the generation's draw (f0 at generation 0)
    GenotypeCounts genotypes;  // the generation's individuals; all 0 at generation 0 or when not counted
};

// Every history of a launch, in launch order: a record per population and
// generation, and each population's run.
class DriftTrajectories {
public:
    DriftTrajectories() = default;
    // With `genotypes`, the records keep the genotype counts too.
    DriftTrajectories(int populations, int generations, bool genotypes = false);

    int populations() const { return m_populations; }
    int generations() const { return m_generations; }
    // Population i's frequencies of allele 1, generations 0..generations().
    const double *curve(int i) const { return m_frequencies.data() + index(i, 0); }
    double *curve(int i) { return m_frequencies.data() + index(i, 0); }
    double at(int i, int generation) const { return m_frequencies[index(i, generation)]; }
    // Every population's frequency at a generation, in launch order.
    std::vector<double> frequenciesAt(int generation) const;
    const DriftResult &result(int i) const { return m_results[size_t(i)]; }
    DriftResult &result(int i) { return m_results[size_t(i)]; }
    // Population i's record at a generation (0..generations()).
    GenerationRecord record(int i, int generation) const;
    void setRecord(int i, int generation, const GenerationRecord &record);
    // Whether the records keep the genotype counts.
    bool hasGenotypes() const { return !m_homozygotes1.empty(); }
    // Population i's genotype frequencies at a generation, when counted:
    // the counts over the individuals, and at generation 0, where none was
    // drawn, Hardy-Weinberg's p², 2pq, q² of f0.
    Genotypes genotypeFrequencies(int i, int generation) const;

    // The tally of the populations at a generation (0..generations()).
    DriftTally tallyAt(int generation) const;

private:
    size_t index(int i, int generation) const { return size_t(i) * size_t(m_generations + 1) + size_t(generation); }

    int m_populations = 0;
    int m_generations = 0;
    // The records field by field, each population's generations in a row, so
    // that its frequencies are one curve as the curve store and the views
    // read it; a new field of GenerationRecord takes a vector of its own.
    std::vector<double> m_frequencies;
    std::vector<int32_t> m_homozygotes1, m_heterozygotes, m_homozygotes2;
    std::vector<DriftResult> m_results;
};

// Lets another thread follow a launch and stop it.
struct LaunchControl {
    std::atomic<bool> cancel{false};      // set to stop before the next generation
    // The work done so far in populations' worth: generations done x
    // populations / generations, all populations at the end.
    std::atomic<int> populationsDone{0};
    // Called between two steps, on the thread that ends the step (the
    // calling one when it is alone), when set: a page in a browser, which
    // has a single thread, lets itself repaint and read input there.
    std::function<void()> betweenSteps;
};

// The threads a launch uses by default: one per core, at most one per population.
int launchThreads(int populations);

// Computes every history of the plan, population i's generation g + 1 drawn
// from seeds[i * generations + g]. All populations advance one generation at
// a time, each generation shared among `threads` threads (the calling one
// included); the result does not depend on their number. Returns nothing
// when control->cancel is set before the end. Inputs are not checked.
std::optional<DriftTrajectories> computeLaunch(const DriftPlan &plan, const std::vector<uint32_t> &seeds,
                                               int threads, LaunchControl *control = nullptr);

// The outcome of a launch: the last population's run, the tally of all at
// the last generation, and every history.
struct DriftLaunch {
    DriftResult last;
    DriftTally tally;
    DriftTrajectories trajectories;
};

// Records the last ten populations of a launch (all of them for ten or
// fewer) into the next memory rows, in launch order, so that the last one is
// the newest curve. onPopulation, when given, hears of each with the memory
// row it was recorded in.
using PopulationRecorded = std::function<void(int memoryRow, const DriftResult &run, int population)>;
DriftLaunch recordLaunch(DriftTrajectories trajectories, CurveStore &store,
                         const PopulationRecorded &onPopulation = {});

// A whole launch: its seeds, its histories on `threads` threads (0: one per
// core), and the record; population i is exactly the i-th of as many
// runDrift calls on the same clock. Inputs must be accepted (validateDrift,
// checkForces, populationsAccepted); otherwise throws std::invalid_argument
// before any population is run.
DriftLaunch runPopulations(int populations, int generations, int effectif, double f0, RandomSource &random,
                           CurveStore &store, const PopulationRecorded &onPopulation = {},
                           const Forces &forces = {}, int threads = 0);

// The readings a launch's generations are reseeded from, in launch order:
// derived from the seed when there is one (the clock is then not read),
// otherwise read from the clock now. The window and runPopulations both take them here.
// The seed must be accepted (seedAccepted).
std::vector<uint32_t> launchReadings(const DriftPlan &plan, RandomSource &random,
                                     std::optional<int64_t> seed = std::nullopt);

// Throws std::invalid_argument unless a launch accepts the plan.
void checkPlan(const DriftPlan &plan);
