#pragma once

#include <optional>
#include <vector>

// Selection and mutation at one locus with two alleles: what changes the
// frequency p of allele 1 each generation in an infinite population, before
// drift draws the next generation.
struct Forces {
    double w11 = 1, w12 = 1, w22 = 1;  // fitness of genotypes 1//1, 1//2, 2//2
    double mu12 = 0, mu21 = 0;          // mutation per gene and generation, 1 -> 2 and 2 -> 1

    // True when the three fitnesses are equal: selection changes nothing.
    bool selectionNeutral() const { return w11 == w12 && w12 == w22; }
    // True when both mutation rates are 0.
    bool withoutMutation() const { return mu12 == 0 && mu21 == 0; }
    // True when nothing but drift acts: the defaults, or any equal fitnesses.
    bool none() const { return selectionNeutral() && withoutMutation(); }
};

// Why forces are refused, in the order they are checked.
enum class ForcesCheck {
    Accepted,
    NegativeFitness,     // a fitness below 0 (or NaN)
    AllFitnessesZero,    // w11 = w12 = w22 = 0
    MutationOutOfRange,  // a rate outside 0..1 (or NaN)
};
ForcesCheck checkForces(const Forces &forces);
// The mutation check alone, for the selection window, whose fitnesses the
// selection run checks in its own way.
ForcesCheck checkMutation(const Forces &forces);

// Frequency after selection: p (p w11 + q w12) / w̄, w̄ = p² w11 + 2pq w12 +
// q² w22, with extended intermediates. Returns p itself, bit for bit, when the
// fitnesses are equal, and when w̄ is 0: a population made only of a genotype
// of fitness 0 gives selection nothing to compare, so its frequency is kept.
double afterSelection(const Forces &forces, double p);

// Frequency after mutation: (1 - mu12) p + mu21 (1 - p); p itself, bit for
// bit, when both rates are 0.
double afterMutation(const Forces &forces, double p);

// One generation of the forces: selection, then mutation.
inline double afterForces(const Forces &forces, double p)
{
    return afterMutation(forces, afterSelection(forces, p));
}

// The deterministic curve of an infinite population: f0, then afterForces
// applied generation after generation; generations + 1 values.
std::vector<double> deterministicCurve(const Forces &forces, double f0, int generations);

// Standard deviation of p after t generations of neutral drift in a population
// of N from f0: sqrt(f0 (1 - f0) (1 - (1 - 1/2N)^t)).
double driftStandardDeviation(double f0, int effectif, int t);

// The frequency the deterministic curve from f0 tends to, when it has a limit
// strictly between 0 and 1 (a balanced polymorphism: heterozygote advantage,
// a balance of mutation and selection); none otherwise. Forces with a negative
// fitness, or rates adding up to more than 1, are followed for at most 10^5
// generations.
std::optional<double> equilibriumFrequency(const Forces &forces, double f0);

// The frequencies strictly between 0 and 1 that the deterministic curve stays
// at but leaves from any start nearby (the selection map's slope there exceeds
// 1): the threshold of underdominance, p* = (w12 - w22) / (2 w12 - w11 - w22)
// when the heterozygote is the least fit (Hartl and Clark, Principles of
// Population Genetics, ch. 5). Nonnegative fitnesses only; none otherwise.
std::vector<double> unstableEquilibria(const Forces &forces);
