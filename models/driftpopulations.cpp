#include "driftpopulations.h"

#include <stdexcept>

void DriftTally::add(double finalP)
{
    ++populations;
    if (finalP == 1.0)
        ++fixed;
    else if (finalP == 0.0)
        ++lost;
    else
        ++bothPresent;
}

std::string tallySentence(const DriftTally &tally, const std::string &allele1)
{
    // French takes the singular for 0 and 1.
    const char *noun = tally.populations > 1 ? " populations" : " population";
    return "Sur " + std::to_string(tally.populations) + noun + " : l'allèle '" + allele1 + "' est fixé dans "
           + std::to_string(tally.fixed) + ", perdu dans " + std::to_string(tally.lost)
           + " ; les deux allèles restent présents dans " + std::to_string(tally.bothPresent) + ".";
}

DriftLaunch runPopulations(int populations, int generations, int effectif, double f0,
                           RandomSource &random, CurveStore &store, const PopulationRecorded &onPopulation,
                           const Forces &forces)
{
    if (!populationsAccepted(populations))
        throw std::invalid_argument("runPopulations: populations out of range");
    DriftLaunch launch;
    for (int i = 0; i < populations; ++i) {
        const int row = store.numcourbe;
        launch.last = runDrift(generations, effectif, f0, random, store, forces);
        if (onPopulation)
            onPopulation(row, launch.last);
        launch.tally.add(launch.last.finalP);
    }
    return launch;
}
