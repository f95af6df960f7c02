#pragma once

#include "chaindistributions.h"
#include "forces.h"
#include "scenario.h"

#include <optional>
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
// the model's own value where the exact chain exists (2N <= 1000), the
// chain's absorption probability (WrightFisherChain::eventualFixation);
// above, f0 itself without selection (exact at any N), else Kimura's
// approximation. Needs accepted forces without mutation. The last few
// answers are kept, so asking again costs nothing.
struct FixationOutlook {
    double probability = 0;
    bool exact = false;  // the model's exact value (the chain's, or f0 in neutral drift), not Kimura's approximation
};
FixationOutlook eventualFixation(const Forces &forces, int effectif, double f0);
// The eventual fixation of a drift scenario where the program states one:
// without mutation or migration only (with them, neither allele stays fixed
// for good), and without a size schedule, which the chain and Kimura's value
// of a constant N do not follow.
std::optional<FixationOutlook> statedFixation(const Scenario &scenario);

// What theory says of a launch's populations, beside their tally: the shares
// fixed and lost at the generation shown, where the exact chain exists, and
// the eventual fixation.
struct DriftForecast {
    struct Shares {
        double fixed = 0, lost = 0;
    };
    std::optional<Shares> atGeneration;  // the chain's, at `generation`
    FixationOutlook eventual;
};
// Needs accepted forces without mutation and a generation of 0..200.
DriftForecast driftForecast(const Forces &forces, int effectif, double f0, int generation);
// The same from a chain already followed (chainDistributions of the run,
// empty where the exact chain does not exist) and the eventual fixation.
DriftForecast driftForecast(const FixationOutlook &eventual, const ChainDistributions &chain, int generation);

// The forecast after a tally of populations at a generation, naming allele 1
// (UTF-8): "Théorie exacte (chaîne de Markov) à cette génération : fixé dans
// 11,7 %, perdu dans 11,7 % ; à terme, 'A' fixé dans 50 %." Without the
// chain, the eventual share alone, called exact in neutral drift and
// Kimura's approximation otherwise.
std::string forecastSentence(const DriftForecast &forecast, const std::string &allele1);
