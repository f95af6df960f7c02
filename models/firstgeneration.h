#pragma once

#include "genotypes.h"

#include <cstdint>
#include <vector>

// Generation 0 of a drift launch as individuals: none was drawn, so the
// results show Hardy-Weinberg's p², 2pq, q² of f0 there; the individuals a
// picture shows are the nearest whole counts to those, in a random order.

// The genotype counts of generation 0's `effectif` individuals carrying
// `ones` genes of allele 1 (0..2 effectif): among those, the nearest, by the
// sum of squared differences, to effectif times p², 2pq, q² of f0, which is
// AA = ones / 2 - Npq rounded to a whole number within what the genes allow.
// A tie goes to the more heterozygotes, the same choice whichever allele is
// named first: N = 10, f0 = 0.5 (2.5, 5, 2.5) gives 2, 6, 2.
GenotypeCounts firstGenerationGenotypes(int effectif, double f0, int ones);

// Generation 0's genes, individual j carrying genes 2j and 2j + 1 (true for
// allele 1): the individuals of `counts` in a random order drawn from
// `seed`, a heterozygote's allele 1 on either side.
std::vector<bool> firstGenerationGenes(const GenotypeCounts &counts, uint64_t seed);
