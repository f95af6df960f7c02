#pragma once

#include "driftpopulations.h"
#include "scenario.h"

#include <vector>

// Heterozygosity over the generations of a launch: the mean observed share
// of heterozygotes Ho, the mean expected 2pq He and the fixation index
// F = 1 - Ho / He, measured and as theory gives them, a value per generation
// 0..generations (generation 0 is at Hardy-Weinberg).

struct HeterozygositySeries {
    std::vector<double> observed;  // Ho
    std::vector<double> expected;  // He
    std::vector<double> fixation;  // F; 0 where He is 0
};

// 1 - Ho / He, 0 where He is 0 (no heterozygote can be expected there).
double heterozygoteDeficit(double observed, double expected);

// The mean Ho and He over a launch's populations, generation by generation;
// empty series when the launch has no genotype counts.
HeterozygositySeries measuredHeterozygosity(const DriftTrajectories &trajectories);

// The fixation index the mating system gives generation t's individuals:
// 0 at generation 0; F under consang; under selfing at rate s,
// F_t = s/2 (1 + F_{t-1}), towards s / (2 - s) (Hartl & Clark, Principles of
// Population Genetics, on partial self-fertilisation); 0 under random union.
std::vector<double> fixationIndexTheory(const MatingSystem &mating, int generations);

// The expectation of the measured F = 1 - mean Ho / mean He of a generation
// of N individuals born with inbreeding F (0 under random union), He being
// the 2pq of those same individuals: E[Ho] = 2pq (1 - F) while their own
// 2pq falls to 2pq (1 - (1 + F)/2N) in expectation (its allele count has
// variance 2N pq (1 + F)), so 1 - (1 - F) / (1 - (1 + F)/2N), and
// -1/(2N - 1) under random union. A ratio of expectations, which the
// launch's ratio of means approaches as its populations grow. It holds
// whatever selection, mutation and migration did to the parents' p, since
// both expectations scale with the same 2pq.
double expectedMeasuredFixation(double inbreeding, int individuals);

// He, Ho and F as theory gives them from H0 = 2 f0 (1 - f0) in N = effectif,
// neutral, each the expectation over populations: generation t's offspring
// are heterozygous with chance h_t = He_{t-1} (1 - F) under consang,
// s/2 Ho_{t-1} + (1 - s) He_{t-1} under selfing (a selfed Aa gives half Aa),
// He_{t-1} under random union; Ho_t = h_t and, N of them drawn,
// He_t = He_{t-1} (1 - 1/N) + h_t / 2N. F_t = 1 - Ho_t / He_t, what the
// measured F estimates (expectedMeasuredFixation for a constant F). Under
// random union He is Wright's H_0 (1 - 1/2N)^t.
HeterozygositySeries heterozygosityTheory(double f0, int effectif, const MatingSystem &mating, int generations);

// The expectation of the measured F at generations 0..generations of a
// drift run, 0 at generation 0: under random union or consang,
// expectedMeasuredFixation with generation t's size (whatever the forces,
// migration and sizes); under selfing, heterozygosityTheory's for neutral
// drift at a constant size. Empty where no theory applies.
std::vector<double> expectedMeasuredFixationSeries(const Scenario &run, int generations);
