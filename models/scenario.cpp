#include "scenario.h"

#include "driftpopulations.h"
#include "driftrun.h"
#include "generations.h"
#include "seedclock.h"
#include "selectionrun.h"

#include <algorithm>

namespace {

ScenarioRefusal selectionFault(const Scenario &s)
{
    switch (checkSelection(s)) {
    case SelectionRefusal::None: return ScenarioRefusal::None;
    case SelectionRefusal::ZeroFitnessSum: return ScenarioRefusal::ZeroFitnessSum;
    case SelectionRefusal::SingleAllele: return ScenarioRefusal::SingleAllele;
    case SelectionRefusal::GenerationsOutOfRange: return ScenarioRefusal::Generations;
    case SelectionRefusal::MutationOutOfRange: return ScenarioRefusal::MutationRate;
    case SelectionRefusal::Overflow: return ScenarioRefusal::Overflow;
    }
    return ScenarioRefusal::None;
}

ScenarioRefusal driftFault(const Scenario &s)
{
    switch (validateDrift(s.nbgen, s.effectif, s.f0)) {
    case DriftCheck::Accepted: break;
    case DriftCheck::NbgenOutOfRange: return ScenarioRefusal::Generations;
    case DriftCheck::EffectifOutOfRange: return ScenarioRefusal::Effectif;
    case DriftCheck::F0OutOfRange: return ScenarioRefusal::Frequency;
    }
    if (!populationsAccepted(s.populations))
        return ScenarioRefusal::Populations;
    switch (checkForces(s.forces)) {
    case ForcesCheck::Accepted: break;
    case ForcesCheck::NegativeFitness: return ScenarioRefusal::NegativeFitness;
    case ForcesCheck::AllFitnessesZero: return ScenarioRefusal::AllFitnessesZero;
    case ForcesCheck::MutationOutOfRange: return ScenarioRefusal::MutationRate;
    }
    if (s.seed && !seedAccepted(*s.seed))
        return ScenarioRefusal::Seed;
    return ScenarioRefusal::None;
}

// "Le nombre de … doit être compris entre 1 et 200.", bounds from the constants.
std::string range(const std::string &what, long long low, long long high)
{
    return what + " entre " + frenchWholeNumber(low) + " et " + frenchWholeNumber(high) + ".";
}

} // namespace

ScenarioRefusal validate(const Scenario &scenario)
{
    return scenario.model == RunModel::Selection ? selectionFault(scenario) : driftFault(scenario);
}

std::string refusalMessage(ScenarioRefusal refusal)
{
    switch (refusal) {
    case ScenarioRefusal::None: return {};
    case ScenarioRefusal::ZeroFitnessSum:
    case ScenarioRefusal::AllFitnessesZero:
        return "Les 3 valeurs sélectives sont nulles !\rLa simulation n'est pas possible ...";
    case ScenarioRefusal::SingleAllele:
        return "Il n'y a qu'un seul allèle dans la population\rl'autre ayant une fréquence nulle).\r"
               "La simulation n'a pas d'intérêt ...";
    case ScenarioRefusal::Generations:
        return range("Le nombre de générations doit être compris", kMinNbgen, kMaxNbgen);
    case ScenarioRefusal::Effectif:
        return range("L'effectif de la population doit être compris", 1, kDriftMaxEffectif);
    case ScenarioRefusal::Frequency:
        return "La fréquence initiale de l'allèle doit être comprise entre 0 et 1.";
    case ScenarioRefusal::Populations:
        return range("Le nombre de populations doit être compris", kMinPopulations, kMaxPopulations);
    case ScenarioRefusal::NegativeFitness: return "Une valeur sélective ne peut pas être négative.";
    case ScenarioRefusal::MutationRate: return "Un taux de mutation doit être compris entre 0 et 1.";
    case ScenarioRefusal::Seed:
        return "La graine doit être un nombre entier compris entre 1 et " + frenchWholeNumber(kMaxSeed) + ".";
    case ScenarioRefusal::Overflow:
        return "Avec ces valeurs sélectives, les calculs dépasseraient les limites des nombres de "
               "l'ordinateur.\rChoisissez des valeurs sélectives plus petites.";
    }
    return {};
}

std::string frenchWholeNumber(long long value)
{
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() >= 5)
        for (auto at = digits.size() - 3; at > 0; at -= std::min<size_t>(at, 3))
            digits.insert(at, " ");
    return (value < 0 ? "-" : "") + digits;
}
