#include "launchhistory.h"

std::string populationHeading(const RunRecord &run, int population, int populations, char separator)
{
    return "Population " + std::to_string(population) + " sur " + std::to_string(populations) + " — "
           + runHeading(run, separator);
}
