#include "firstgeneration.h"

#include "picturerandom.h"

#include <algorithm>
#include <cmath>

GenotypeCounts firstGenerationGenotypes(int effectif, double f0, int ones)
{
    // With k AA: Aa = ones - 2k, aa = N - ones + k. The squared distance to
    // N p², 2Npq, N q² is a parabola in k of leading coefficient 6, least at
    // (N p² - 2 (2Npq) + N q² + 3 ones - N) / 6 = ones / 2 - Npq as
    // p + q = 1; the nearest whole k, a half going down (a tie within
    // rounding errors is a tie).
    const double vertex = ones / 2.0 - effectif * f0 * (1 - f0);
    const int64_t nearest = int64_t(std::ceil(vertex - 0.5 - 1e-9));
    const int64_t k = std::clamp<int64_t>(nearest, std::max(0, ones - effectif), ones / 2);
    return {k, ones - 2 * k, effectif - ones + k};
}

std::vector<bool> firstGenerationGenes(const GenotypeCounts &counts, uint64_t seed)
{
    // Each individual by its genes of allele 1: 2, 1 or 0.
    std::vector<int> individuals;
    individuals.reserve(size_t(counts.individuals()));
    individuals.insert(individuals.end(), size_t(counts.homozygotes1), 2);
    individuals.insert(individuals.end(), size_t(counts.heterozygotes), 1);
    individuals.insert(individuals.end(), size_t(counts.homozygotes2), 0);
    PictureRandom random(seed);
    random.shuffle(individuals);
    std::vector<bool> genes(2 * individuals.size());
    for (size_t j = 0; j < individuals.size(); ++j) {
        const bool firstIsAllele1 = individuals[j] == 2 || (individuals[j] == 1 && random.below(2) == 0);
        genes[2 * j] = firstIsAllele1;
        genes[2 * j + 1] = individuals[j] == 2 || (individuals[j] == 1 && !firstIsAllele1);
    }
    return genes;
}
