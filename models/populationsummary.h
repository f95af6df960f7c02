#pragma once

#include "driftpopulations.h"

// What many drift populations show at a generation, and what neutral-drift
// theory expects of them.

// Kimura & Ohta's mean time to fixation of an allele at frequency p, among
// the populations where it is fixed, for neutral drift in N = effectif:
// -4N (1 - p) ln(1 - p) / p generations; 4N as p tends to 0 ("The average
// number of generations until fixation of a mutant gene in a finite
// population", Genetics 61, 1969).
double kimuraOhtaFixationTime(int effectif, double p);
// The mean time to loss, among the populations that lose it:
// -4N p ln p / (1 - p); 4N as p tends to 1 (same paper).
double kimuraOhtaLossTime(int effectif, double p);
// The expected heterozygosity 2pq after t generations of neutral drift from
// h0: h0 (1 - 1/2N)^t (Wright 1931).
double expectedHeterozygosity(double h0, int effectif, int t);

// Populations of a launch at one generation.
struct PopulationSummary {
    int generation = 0;
    DriftTally tally;           // fixed, lost, still polymorphic at that generation
    // Populations where allele 1 is fixed at that generation (as the tally
    // counts them), and the mean generation since which it is (0 when none:
    // a mean over no population is no value to show).
    int fixations = 0;
    double meanFixationGeneration = 0;
    int losses = 0;             // the same for allele 1 lost
    double meanLossGeneration = 0;
    double meanHeterozygosity = 0;  // mean of 2pq over the populations at that generation
};

// The mean of 2pq over a launch's populations at a generation.
double meanHeterozygosityAt(const DriftTrajectories &trajectories, int generation);

// The summary of a launch's histories at a generation (0..generations()).
PopulationSummary summarizePopulations(const DriftTrajectories &trajectories, int generation);
