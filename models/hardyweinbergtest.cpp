#include "hardyweinbergtest.h"

#include "decimaltext.h"
#include "scenario.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr double kRisk = 0.05;
constexpr double kMinExpected = 5;

} // namespace

std::string pValueText(double pValue)
{
    return pValue < 0.001 ? "p < 0,001" : "p = " + decimalText(pValue, 3);
}

double chiSquareOneDofPValue(double x)
{
    return x <= 0 ? 1.0 : std::erfc(std::sqrt(x / 2));
}

double exactHardyWeinbergPValue(const GenotypeCounts &counts)
{
    // Wigginton et al. 2005: the heterozygote counts of the same parity as the
    // rare allele's copies, each chance from its neighbour's, starting at the
    // likeliest (the mode), so that no factorial is ever formed.
    const long long n = counts.individuals();
    const long long rareHoms = std::min(counts.homozygotes1, counts.homozygotes2);
    const long long rare = 2 * rareHoms + counts.heterozygotes;
    if (n <= 0 || rare == 0)
        return 1.0;
    std::vector<double> chance(size_t(rare) + 1, 0.0);
    long long mid = static_cast<long long>((long double)(rare) * (2 * n - rare) / (2 * n));
    if ((rare & 1) != (mid & 1))
        ++mid;
    chance[size_t(mid)] = 1;
    long long homr = (rare - mid) / 2, homc = n - mid - homr;
    for (long long het = mid; het > 1; het -= 2, ++homr, ++homc)
        chance[size_t(het - 2)] = chance[size_t(het)] * het * (het - 1) / (4.0 * (homr + 1) * (homc + 1));
    homr = (rare - mid) / 2;
    homc = n - mid - homr;
    for (long long het = mid; het <= rare - 2; het += 2, --homr, --homc)
        chance[size_t(het + 2)] = chance[size_t(het)] * 4.0 * homr * homc / ((het + 2.0) * (het + 1.0));
    double sum = 0;
    for (double c : chance)
        sum += c;
    // Ties within rounding count as no likelier.
    const double observed = chance[size_t(counts.heterozygotes)] * (1 + 1e-12);
    double tail = 0;
    for (double c : chance)
        if (c <= observed)
            tail += c;
    return std::min(1.0, tail / sum);
}

HardyWeinbergResult testHardyWeinberg(const GenotypeCounts &counts)
{
    HardyWeinbergResult result;
    const double n = double(counts.individuals());
    result.p = (2.0 * counts.homozygotes1 + counts.heterozygotes) / (2.0 * n);
    const double p = result.p, q = 1 - p;
    result.expected = {n * p * p, 2 * n * p * q, n * q * q};
    const std::array<double, 3> observed = {double(counts.homozygotes1), double(counts.heterozygotes), double(counts.homozygotes2)};
    for (size_t i = 0; i < 3; ++i)
        if (result.expected[i] > 0)
            result.chiSquare += (observed[i] - result.expected[i]) * (observed[i] - result.expected[i]) / result.expected[i];
    const bool small = std::any_of(result.expected.begin(), result.expected.end(),
                                   [](double e) { return e < kMinExpected; });
    result.method = small ? HardyWeinbergMethod::Exact : HardyWeinbergMethod::ChiSquare;
    result.pValue = small ? exactHardyWeinbergPValue(counts) : chiSquareOneDofPValue(result.chiSquare);
    result.applies = p > 0 && p < 1;
    result.rejected = result.applies && result.pValue < kRisk;
    return result;
}

std::array<double, 2> heterozygoteInterval(double p, long long individuals)
{
    const double h = 2 * p * (1 - p);
    const double half = 1.96 * std::sqrt(h * (1 - h) / double(individuals));
    return {std::max(0.0, h - half), std::min(1.0, h + half)};
}

std::string hardyWeinbergSentence(const GenotypeCounts &counts)
{
    const long long n = counts.individuals();
    if (n <= 0)
        return {};
    const HardyWeinbergResult test = testHardyWeinberg(counts);
    if (!test.applies)
        return kSingleAlleleSentence;
    const double h = double(counts.heterozygotes) / double(n);
    const std::array<double, 2> interval = heterozygoteInterval(test.p, n);
    const bool inside = h >= interval[0] && h <= interval[1];
    std::string sentence = "H = " + decimalText(h, 3) + (inside ? " est dans" : " est hors de")
                           + " l'intervalle de fluctuation à 95 % de 2pq [" + decimalText(interval[0], 3) + " ; "
                           + decimalText(interval[1], 3) + "] pour " + frenchWholeNumber(n) + " individus ; ";
    if (test.method == HardyWeinbergMethod::ChiSquare)
        sentence += "χ² = " + decimalText(test.chiSquare, 2) + " (1 ddl, " + pValueText(test.pValue) + ")";
    else
        sentence += "test exact (effectifs attendus inférieurs à 5), " + pValueText(test.pValue);
    sentence += test.rejected ? " : écart significatif à l'équilibre de Hardy–Weinberg au risque de 5 %."
                              : " : pas d'écart significatif à l'équilibre de Hardy–Weinberg au risque de 5 %.";
    return sentence;
}
