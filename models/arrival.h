#pragma once

#include "scenario.h"

#include <optional>
#include <string>

// An allele absent when a drift history starts (f0 of 0 or 1) that migrants
// or mutation bring later. The loss sentence counts such a start as a loss
// undone; these words say what happened.

struct Arrival {
    int generation = 0;    // the first generation the allele is present
    bool allele1 = false;  // allele 1 is the one that came
};

// The arrival a history curve[0..last] shows: none unless one allele is absent
// at generation 0 and present at a later generation up to `last`.
std::optional<Arrival> historyArrival(const double *curve, int last);

// What can bring the allele the scenario starts without (allele 1 when f0 is
// 0, allele 2 otherwise) into its populations: "par migration", "par
// mutation", "par migration ou par mutation"; empty when nothing can.
std::string arrivalMeans(const Scenario &scenario);

// "Absent au départ, l'allèle 'A' est arrivé par migration à la 2e génération."
// (UTF-8), for that allele arriving at `generation`; without means, "… est
// arrivé à la 2e génération.".
std::string arrivalSentence(const Scenario &scenario, int generation);
