/*
 * Computes the expected curves and drift bands that go with a scenario. Two recursions do most of
 * the work: one carries the mean, square and cross moments of the frequencies through migration
 * and then the draw, the other multiplies the heterozygosity kept at each population size. The
 * last function chooses among them from the mating system, the forces, migration and the size
 * schedule, and returns early with an empty spread where no band applies. Migration comes before
 * forces and before the draw throughout, and swapping them would give different values.
 */
#include "driftmoments.h"

#include "genotypedraw.h"
#include "heterozygosityseries.h"
#include "migration.h"
#include "runrecord.h"
#include "sizeschedule.h"

#include <algorithm>
#include <cmath>

DriftMomentsPlan momentsPlanOf(const Scenario &scenario, int generations)
{
    DriftMomentsPlan plan;
    plan.f0 = scenario.f0;
    plan.sizes = sizeSchedule(scenario, generations);
    plan.migration = scenario.migration;
    plan.psource = scenario.psource;
    plan.populations = scenario.populations;
    return plan;
}

bool migrationActs(const Scenario &scenario)
{
    // psource is tested for presence, not value, so a mainland at frequency 0 still counts.
    return scenario.migration > 0 && (scenario.psource || scenario.populations >= 2);
}

bool mainlandActs(const Scenario &scenario)
{
    return scenario.psource && scenario.migration > 0;
}

bool exchangesOrChangesSize(const Scenario &scenario)
{
    return migrationActs(scenario) || hasSizeSchedule(scenario);
}

std::vector<DriftMoments> driftMoments(const DriftMomentsPlan &plan)
{
    std::vector<DriftMoments> moments;
    moments.reserve(plan.sizes.size() + 1);
    // All populations start at exactly f0, so there is no variance yet and the square and cross
    // moments are equal.
    long double mean = plan.f0, square = mean * mean, cross = square;
    moments.push_back({plan.f0, double(square), double(cross)});
    const long double m = plan.migration, k = plan.populations;
    for (const int size : plan.sizes) {
        // p_i' = a p_i + b p̄ + e: the island model takes b = m from the
        // launch's mean, a mainland e = m psource.
        const long double a = 1 - m, b = plan.psource ? 0 : m, e = plan.psource ? m * *plan.psource : 0;
        // Of the k² pairs in p̄², k pair a population with itself and k(k - 1) pair two different
        // ones.
        const long double meanSquare = (square + (k - 1) * cross) / k;  // E p̄², = E p_i p̄
        // These terms of the expanded product are the same for one population squared and for two
        // different ones; only the a² term tells them apart. With k = 1 and no mainland, a + b = 1
        // and the square is left unchanged, as a lone population requires.
        const long double shared = (2 * a * b + b * b) * meanSquare + 2 * (a + b) * e * mean + e * e;
        const long double migratedSquare = a * a * square + shared;
        const long double migratedCross = a * a * cross + shared;
        // Updated only now: shared needs the mean before migration, while the draw below needs the
        // one after it.
        mean = (a + b) * mean + e;
        const long double genes = 2.0L * size;
        // With f0 = 0.5, N = 10 and no migration, 0.25 × 0.95 + 0.5 / 20 = 0.2625, a variance of
        // 0.0125. Sizes must be at least 1, or genes is 0.
        square = migratedSquare * (1 - 1 / genes) + mean / genes;
        cross = migratedCross;
        moments.push_back({double(mean), double(square), double(cross)});
    }
    return moments;
}

double populationVariance(const DriftMoments &moments)
{
    // The two terms can be almost equal, and rounding may then leave a tiny negative number, which
    // a square root would turn into NaN.
    return std::max(0.0, moments.square - moments.mean * moments.mean);
}

double expectedMeanHeterozygosity(const DriftMoments &moments)
{
    return 2 * (moments.mean - moments.square);
}

std::optional<double> expectedFst(const DriftMoments &moments, int populations)
{
    if (populations < 2)
        return std::nullopt;
    const double k = populations;
    const double among = (1 - 1 / k) * (moments.square - moments.cross);
    const double meanSquare = (moments.square + (k - 1) * moments.cross) / k;
    const double total = moments.mean - meanSquare;
    // Written as a negation so that NaN also gives no value.
    if (!(total > 0))
        return std::nullopt;
    return among / total;
}

std::optional<double> islandEquilibriumFst(int effectif, double migration)
{
    const double nm = effectif * migration;
    if (!(nm > 0))
        return std::nullopt;
    // For 50 individuals and a migration of 0.01, Nm is 0.5 and the result 1/3.
    return 1 / (1 + 4 * nm);
}

namespace {

// ∏_{i<=t} (1 - 1/2N_i): the share of heterozygosity drift leaves.
long double heterozygosityKept(const std::vector<int> &sizes, int t)
{
    // Stays 1 for t <= 0. Past the end of the schedule the product stops changing instead of
    // reading beyond the sizes. Sizes 10 and 5 give 0.95 × 0.9 = 0.855.
    long double kept = 1;
    for (int i = 0; i < t && size_t(i) < sizes.size(); ++i)
        kept *= 1 - 1 / (2.0L * sizes[size_t(i)]);
    return kept;
}

} // namespace

double scheduledHeterozygosity(double h0, const std::vector<int> &sizes, int t)
{
    return double(h0 * heterozygosityKept(sizes, t));
}

double scheduledDriftVariance(double f0, const std::vector<int> &sizes, int t)
{
    return double(f0 * (1 - f0) * (1 - heterozygosityKept(sizes, t)));
}

std::vector<double> mainlandCurve(const Forces &forces, double f0, double migration, double psource, int generations)
{
    // At least one value even for a negative count, so that curve[0] exists.
    std::vector<double> curve(size_t(std::max(0, generations)) + 1);
    curve[0] = f0;
    for (size_t t = 1; t < curve.size(); ++t)
        curve[t] = afterForces(forces, afterMigration(curve[t - 1], migration, psource));
    return curve;
}

std::vector<double> matingSystemCurve(const Scenario &scenario, int generations)
{
    // The launch's own steps without the draw: migrants join the parents as
    // Hardy-Weinberg individuals, then the next generation is bred from them.
    const MatingSystem mating{scenario.consang, scenario.autof};
    const bool mainland = mainlandActs(scenario);
    // Genotypes are carried from one generation to the next, not just the frequency, because
    // breeding under a mating system starts from the parents' genotype proportions.
    Genotypes parents = genotypesOf(scenario.f0);
    std::vector<double> curve{scenario.f0};
    for (int t = 1; t <= generations; ++t) {
        if (mainland)
            parents = mixedGenotypes(parents, genotypesOf(*scenario.psource), scenario.migration);
        parents = offspringGenotypes(scenario.forces, mating, parents);
        // Each heterozygote holds one copy of allele 1 out of two, hence the half.
        curve.push_back(parents.f11 + parents.f12 / 2);
    }
    return curve;
}

std::vector<double> inbredDriftSpread(double f0, int effectif, const MatingSystem &mating, int generations)
{
    // Var p_t = p0 q0 - E[p_t q_t], and E[2 p_t q_t] is the expected 2pq the
    // mating system leaves (heterozygosityTheory).
    const double h0 = f0 * (1 - f0);
    std::vector<double> spread;
    // With f0 = 0.5 and an expected heterozygosity of 0.42, the variance is 0.25 - 0.21 = 0.04 and
    // the spread 2 × 0.2 = 0.4.
    for (const double expected : heterozygosityTheory(f0, effectif, mating, generations).expected)
        spread.push_back(2 * std::sqrt(std::max(0.0, h0 - expected / 2)));
    return spread;
}

DriftTheoryCurve driftTheoryCurve(const Scenario &scenario, int generations)
{
    DriftTheoryCurve theory;
    const Forces &forces = scenario.forces;
    const bool mainland = mainlandActs(scenario);
    const MatingSystem mating{scenario.consang, scenario.autof};
    // The mating system is tested first because its curve already applies the mainland's migrants
    // itself.
    theory.curve = !mating.randomUnion()
                       ? matingSystemCurve(scenario, generations)
                   : mainland ? mainlandCurve(forces, scenario.f0, scenario.migration, *scenario.psource, generations)
                              : deterministicCurve(forces, scenario.f0, generations);
    // Set before the early returns below, so the mainland's level is kept even when no band is
    // computed.
    if (mainland) {
        theory.level = *scenario.psource;
        theory.levelLabel = "continent : " + shortestDecimal(*scenario.psource, ',');
    }
    if (!forces.none())
        return theory;
    if (!mating.randomUnion()) {
        // Inbred individuals carry fewer independent genes: the frequency
        // drifts as in N / (1 + F_t) (Wright 1931; Pollak 1987 for partial
        // selfing, where it is an approximation). Joined with migration or a
        // schedule, no band is drawn rather than a wrong one.
        if (exchangesOrChangesSize(scenario))
            return theory;
        theory.note = mating.consang > 0 ? "bande : ±2 écarts-types, avec N/(1 + F)"
                                         : "bande approchée : ±2 écarts-types, avec N/(1 + F) de l'autofécondation";
        theory.spread = inbredDriftSpread(scenario.f0, scenario.effectif, mating, generations);
        return theory;
    }
    if (migrationActs(scenario) && !mainland)
        theory.note = "îles : la moyenne reste f0 ; la bande suit une île avec la migration";
    else if (hasSizeSchedule(scenario))
        theory.note = "bande : ±2 écarts-types, à l'effectif de chaque génération";
    const auto spreadOf = [](double variance) { return 2 * std::sqrt(std::max(0.0, variance)); };
    // Migration is tested before the schedule because the moments already follow the size of each
    // generation; the schedule's own variance knows nothing of migrants.
    if (migrationActs(scenario)) {
        for (const DriftMoments &moments : driftMoments(momentsPlanOf(scenario, generations)))
            theory.spread.push_back(spreadOf(populationVariance(moments)));
    } else if (hasSizeSchedule(scenario)) {
        const std::vector<int> sizes = sizeSchedule(scenario, generations);
        for (int t = 0; t <= generations; ++t)
            theory.spread.push_back(spreadOf(scheduledDriftVariance(scenario.f0, sizes, t)));
    } else {
        for (int t = 0; t <= generations; ++t)
            theory.spread.push_back(2 * driftStandardDeviation(scenario.f0, scenario.effectif, t));
    }
    return theory;
}
