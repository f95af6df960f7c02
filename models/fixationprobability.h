#pragma once

#include "forces.h"

#include <string>

// The probability that allele 1, at frequency f0 in a population of N
// diploids under selection alone, is one day fixed: Kimura's diffusion value
// (Kimura 1962, "On the probability of fixation of mutant genes in a
// population")
//     u(f0) = ∫0^f0 ψ / ∫0^1 ψ,  ψ(x) = exp(-4N [a x + b x²/2]),
// a = w12 - w22, b = w11 - 2 w12 + w22, the fitnesses first divided by the
// largest. Neutral fitnesses give f0 exactly. Worked in logarithms, so any N up
// to 10^7 gives a finite value in [0, 1]. Needs accepted forces (checkForces);
// mutation rates are ignored.
double fixationProbability(const Forces &forces, int effectif, double f0);

// The probability that allele 1 is one day fixed, as the program shows it:
// the model's own value where the exact chain exists (2N <= 1000), Kimura's
// approximation above. Needs accepted forces without mutation.
struct FixationOutlook {
    double probability = 0;
    bool exact = false;  // the chain's absorption probability, not Kimura's approximation
};
FixationOutlook eventualFixation(const Forces &forces, int effectif, double f0);

// The forecast beside a tally of populations, naming allele 1 (UTF-8): "La
// théorie prévoit la fixation de 'A' dans 50 % des populations." The share is
// rounded to a whole percent, and said to be below 1 % or above 99 % rather
// than rounded to 0 or 100 when the allele's fate is not certain.
std::string fixationForecast(double probability, const std::string &allele1);
