#include "arrival.h"

#include "driftmoments.h"

std::optional<Arrival> historyArrival(const double *curve, int last)
{
    if (last < 1 || (curve[0] != 0.0 && curve[0] != 1.0))
        return std::nullopt;
    for (int g = 1; g <= last; ++g)
        if (curve[g] != curve[0])
            return Arrival{g, curve[0] == 0.0};
    return std::nullopt;
}

std::string arrivalMeans(const Scenario &scenario, bool allele1)
{
    // Migrants carry the allele when the mainland holds it; islands that all
    // start without it have none to exchange.
    const bool migrants = mainlandActs(scenario) && (allele1 ? *scenario.psource > 0 : *scenario.psource < 1);
    const bool mutants = (allele1 ? scenario.forces.mu21 : scenario.forces.mu12) > 0;
    if (migrants && mutants)
        return "par migration ou par mutation";
    if (migrants)
        return "par migration";
    if (mutants)
        return "par mutation";
    return {};
}

std::string ordinalGeneration(int generation)
{
    return std::to_string(generation) + (generation == 1 ? "re" : "e") + " génération";
}

std::string arrivalSentence(const std::string &allele, int generation, const std::string &means)
{
    return "Absent au départ, l'allèle '" + allele + "' est arrivé " + (means.empty() ? "" : means + " ") + "à la "
           + ordinalGeneration(generation) + ".";
}
