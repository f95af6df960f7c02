#pragma once

#include <string>

// What the graph shows, in French words, for a reader who cannot see it.

// The graph's accessible name: "Graphique : fréquence de l'allèle A au fil des générations".
std::string graphName(const std::string &allele1);

// The newest curve in words: where it starts and ends, where it crosses 50 %
// and where an allele is lost (the loss that holds at the end, or one that
// was undone: "…, puis revient."). `values` holds the frequency of allele 1 at
// generations 0..lastGeneration; `earlierCurves` is how many gray curves are
// drawn behind it. With no curve (values null) it says there is none yet.
// An allele absent at generation 0 that appears later is said to arrive,
// `arrivalMeans` saying how ("par migration", see arrivalMeans; may be empty).
std::string curveDescription(const double *values, int lastGeneration, const std::string &allele1,
                             const std::string &allele2, int earlierCurves, const std::string &arrivalMeans = {});
