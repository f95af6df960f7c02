#pragma once

#include "genotypes.h"

#include <array>
#include <string>

// Testing observed genotype counts against Hardy–Weinberg proportions.

// Counts are GenotypeCounts (genotypes.h): AA, Aa and aa, allele 1 being A.

// The largest count a genotype may have in a test.
constexpr long long kMaxGenotypeCount = 10'000'000;

// Which test decided: Pearson's χ² (1 degree of freedom), or the exact test
// used when an expected count is under 5.
enum class HardyWeinbergMethod { ChiSquare, Exact };

// What a test of counts gives.
struct HardyWeinbergResult {
    double p = 0;                      // frequency of allele 1
    std::array<double, 3> expected{};  // N p², 2N pq, N q²
    double chiSquare = 0;              // Σ (O − E)² / E; 0 where an expected count is 0
    HardyWeinbergMethod method = HardyWeinbergMethod::ChiSquare;
    double pValue = 1;                 // of the method used
    bool rejected = false;             // pValue below the 5 % risk
    // False when one allele is absent: every individual is then homozygous
    // for the other, the expected counts are the observed ones, and there is
    // nothing to test (pValue 1, never rejected).
    bool applies = true;
};

// The chance of a χ² with 1 degree of freedom at least x: erfc(√(x/2)).
double chiSquareOneDofPValue(double x);

// The exact test of Wigginton, Cutler & Abecasis (2005, Am J Hum Genet 76,
// 887–893): the chance, given N and the allele counts, of heterozygote counts
// no likelier than the observed one. Counts must be whole, not negative, and
// not all zero.
double exactHardyWeinbergPValue(const GenotypeCounts &counts);

// p, the expected counts, the χ², and the p-value of the χ² or, where an
// expected count is under 5, of the exact test; conclusion at the 5 % risk.
// Counts must be not negative, at most kMaxGenotypeCount, and not all zero.
HardyWeinbergResult testHardyWeinberg(const GenotypeCounts &counts);

// The 95 % fluctuation interval of the heterozygote share for N individuals
// drawn at Hardy–Weinberg: 2pq ± 1.96 √(2pq(1 − 2pq)/N), clamped to 0..1.
std::array<double, 2> heterozygoteInterval(double p, long long individuals);

// "p = 0,210", or "p < 0,001" below a thousandth.
std::string pValueText(double pValue);

// The sentence the drift window publishes (French, decimal commas): whether
// the observed H lies within the fluctuation interval of 2pq, the χ² or exact
// p-value, and the conclusion at the 5 % risk; kSingleAlleleSentence when one
// allele is absent. Empty when all counts are 0.
std::string hardyWeinbergSentence(const GenotypeCounts &counts);

// What a test of a population holding one allele says instead of a p-value.
inline constexpr const char *kSingleAlleleSentence =
    "Un seul allèle est présent : tous les individus ont le même génotype, le test de Hardy–Weinberg ne "
    "s'applique pas.";
