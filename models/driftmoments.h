#pragma once

#include "forces.h"
#include "genotypedraw.h"
#include "scenario.h"

#include <optional>
#include <string>
#include <vector>

// What neutral drift leads a launch's populations to expect, generation by
// generation, when migration joins them and their size changes: the exact
// moments of the frequencies under the order migration, then the draw.

// The launch the moments follow: k = populations histories from f0, the
// generation t drawn with sizes[t - 1] individuals, each generation after a
// share m of each population's genes came from the launch's mean frequency
// (island model) or, when psource is given, from a mainland at psource.
struct DriftMomentsPlan {
    double f0 = 0.5;
    std::vector<int> sizes;  // N_t, t = 1..generations
    double migration = 0;
    std::optional<double> psource;
    int populations = 1;
};
// The plan of a drift scenario over `generations` generations.
DriftMomentsPlan momentsPlanOf(const Scenario &scenario, int generations);

// Whether migration moves anything: m > 0, from a mainland or among two
// populations at least (one population alone is its own island pool).
bool migrationActs(const Scenario &scenario);
// Whether migrants come from a mainland: m > 0 and a source frequency.
bool mainlandActs(const Scenario &scenario);
// Whether the populations exchange genes or change size: the theories of a
// constant, isolated population then no longer hold.
bool exchangesOrChangesSize(const Scenario &scenario);

// The expected moments of the frequencies p_i at one generation, the same
// for every population: E p_i, E p_i², and E p_i p_j for two different ones.
struct DriftMoments {
    double mean = 0;
    double square = 0;
    double cross = 0;
};

// The moments at generations 0..sizes.size(). Exact for neutral drift (no
// selection, no mutation): with p_i' = (1 - m) p_i + m x the migrated
// frequency (x = p̄ or psource) and a binomial draw of 2N_t genes,
// E[p_t²] = E[p'²] (1 - 1/2N_t) + E[p'] / 2N_t and draws of different
// populations are independent given p' (Wright 1931; the island model's
// moment recursion as in Nagylaki, Theoretical Population Genetics, ch. 6).
std::vector<DriftMoments> driftMoments(const DriftMomentsPlan &plan);

// The variance of one population's frequency: E p² - (E p)².
double populationVariance(const DriftMoments &moments);
// The expected mean heterozygosity 2pq: 2 (E p - E p²).
double expectedMeanHeterozygosity(const DriftMoments &moments);
// The expected F_ST among k populations as the launch measures it, the
// variance of p with divisor k over p̄(1 - p̄), taken as the ratio of their
// expectations: (1 - 1/k)(E p² - E p_i p_j) / (E p - E p̄²). None for fewer
// than two populations or when E p̄(1 - p̄) is 0.
std::optional<double> expectedFst(const DriftMoments &moments, int populations);

// The island model's equilibrium F_ST, 1 / (1 + 4Nm) (Wright 1931, "Evolution
// in Mendelian populations"); none when Nm is 0.
std::optional<double> islandEquilibriumFst(int effectif, double migration);

// The expected heterozygosity after generations 1..t of the schedule, without
// migration: H_0 ∏_{i<=t} (1 - 1/2N_i) (Wright 1931; Hartl and Clark,
// Principles of Population Genetics, ch. 3).
double scheduledHeterozygosity(double h0, const std::vector<int> &sizes, int t);
// The variance of p after generations 1..t of the schedule, without
// migration: p0 q0 (1 - ∏_{i<=t} (1 - 1/2N_i)).
double scheduledDriftVariance(double f0, const std::vector<int> &sizes, int t);

// The deterministic curve of an infinite population fed by a mainland: each
// generation p <- (1 - m) p + m psource, then the forces; generations + 1
// values. Without forces, p_t = psource + (f0 - psource)(1 - m)^t (Hartl and
// Clark, Principles of Population Genetics, ch. 6).
std::vector<double> mainlandCurve(const Forces &forces, double f0, double migration, double psource,
                                  int generations);

// The frequency of allele 1 at generations 0..generations of an infinite
// population under the scenario's mating system (consang or autof), its
// forces and a mainland's migrants: the launch's steps without the draw.
std::vector<double> matingSystemCurve(const Scenario &scenario, int generations);

// Twice the standard deviation of neutral drift's frequency at generations
// 0..generations in N = effectif when generation t's individuals have the
// mating system's inbreeding F_t: 2 sqrt(p0 q0 (1 - ∏ (1 - (1 + F_t)/2N))).
std::vector<double> inbredDriftSpread(double f0, int effectif, const MatingSystem &mating, int generations);

// What the drift graph's "Courbe théorique" draws for a scenario over
// generations 0..generations.
struct DriftTheoryCurve {
    std::vector<double> curve;   // the deterministic curve
    std::vector<double> spread;  // two standard deviations of drift; empty under selection or mutation
    std::optional<double> level; // the mainland's frequency, drawn across
    std::string levelLabel;      // "continent : 0,5" (UTF-8, as typed, with a comma)
    std::string note;            // what the curve and band are, where they differ from a lone constant population
};
// The deterministic curve of the forces, after the mainland's migration
// when there is one (the island model leaves the mean at f0); for neutral
// drift the envelope of two standard deviations: Wright's for a constant N,
// the schedule's variance, or the moments under migration (with the launch's
// populations as the islands). Without migration or schedule, exactly the
// curve and envelope of a lone population of constant N.
DriftTheoryCurve driftTheoryCurve(const Scenario &scenario, int generations);
