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

namespace {

// Whether the allele a scenario starts without is allele 1.
bool startsWithoutAllele1(const Scenario &scenario)
{
    return scenario.f0 == 0.0;
}

// A generation as French orders it: "1re génération", "2e génération".
std::string ordinalGeneration(int generation)
{
    return std::to_string(generation) + (generation == 1 ? "re" : "e") + " génération";
}

} // namespace

std::string arrivalMeans(const Scenario &scenario)
{
    const bool allele1 = startsWithoutAllele1(scenario);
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

std::string arrivalSentence(const Scenario &scenario, int generation)
{
    const std::string &allele = startsWithoutAllele1(scenario) ? scenario.nomall1 : scenario.nomall2;
    const std::string means = arrivalMeans(scenario);
    return "Absent au départ, l'allèle '" + allele + "' est arrivé " + (means.empty() ? "" : means + " ") + "à la "
           + ordinalGeneration(generation) + ".";
}
