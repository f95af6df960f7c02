#pragma once

#include "scenario.h"

#include <QString>

// The warnings that refuse a run's parameters, as the scenario's validation
// words them; lines are separated by a single CR.
namespace RunWarnings {

inline QString of(ScenarioRefusal refusal)
{
    return QString::fromStdString(refusalMessage(refusal));
}

inline const QString kZeroFitness = of(ScenarioRefusal::ZeroFitnessSum);
inline const QString kSingleAllele = of(ScenarioRefusal::SingleAllele);
inline const QString kGenerations = of(ScenarioRefusal::Generations);
inline const QString kOverflow = of(ScenarioRefusal::Overflow);
inline const QString kPopulation = of(ScenarioRefusal::Effectif);
inline const QString kPopulations = of(ScenarioRefusal::Populations);
inline const QString kNegativeFitness = of(ScenarioRefusal::NegativeFitness);
inline const QString kMutationRate = of(ScenarioRefusal::MutationRate);
inline const QString kFrequency = of(ScenarioRefusal::Frequency);

} // namespace RunWarnings
