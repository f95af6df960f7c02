/*
 * Rebuilds, gene by gene, who copied whom in one population of a launch, then answers questions
 * about the resulting tree. computeGenealogy replays each generation's draws from its stored
 * reading, lets the position of each generator state pick the parent as well as the allele, and
 * gives up if a replayed generation disagrees with the trajectories. It leaves two tables in
 * Genealogy: the genes of each generation and the copying chances of each draw. Later queries read
 * these tables only: copies and descent look one generation ahead, lines walks back to generation
 * 0. expectedAncestralGenes needs no genealogy, just the plan.
 */
#include "genealogy.h"

#include "firstgeneration.h"
#include "lcgcount.h"
#include "migration.h"
#include "picturerandom.h"
#include "wrightfisherchain.h"

#include <algorithm>
#include <cmath>

GenealogyCheck genealogyCheck(const DriftPlan &plan)
{
    if (!plan.mating.randomUnion())
        return GenealogyCheck::MatingSystem;
    // Generation 0 too: its genes are laid out one by one.
    if (plan.effectif > kGeneByGeneMaxEffectif)
        return GenealogyCheck::BinomialDraws;
    // A size schedule may pass the limit partway through, so one oversized generation is enough to
    // refuse the whole plan.
    for (int t = 1; t <= plan.generations; ++t)
        if (plan.sizeAt(t) > kGeneByGeneMaxEffectif)
            return GenealogyCheck::BinomialDraws;
    return GenealogyCheck::Available;
}

namespace {

// A place in [0, 1) cut at `share`: which side, and the place within it.
bool firstPart(double &place, double share)
{
    // Either way the place is stretched back over the whole range, so it can be cut again by the
    // next share. With share 0.4, a place of 0.3 falls in the first part and becomes 0.75; a place
    // of 0.7 falls in the second and becomes 0.5. The tests on share avoid a division by zero at 0
    // and 1.
    if (place < share) {
        place = share > 0 ? place / share : 0;
        return true;
    }
    place = share < 1 ? (place - share) / (1 - share) : 0;
    return false;
}

// Where the genes of one allele of the parents come from after migration:
// the population's own share of that allele, the rest migrants.
struct AlleleSource {
    // Not owned: it points into computeGenealogy's parentsOf, which is refilled for each
    // generation.
    const std::vector<int32_t> *genes = nullptr;  // the parents' genes of the allele
    double ownShare = 1;
};

} // namespace

std::optional<Genealogy> computeGenealogy(const DriftPlan &plan, const std::vector<uint32_t> &readings,
                                          const DriftTrajectories &trajectories, int population)
{
    // These tests keep the later indexing in range: one reading per population and generation, and
    // a history as long as the plan.
    if (genealogyCheck(plan) != GenealogyCheck::Available || population < 0
        || population >= trajectories.populations() || trajectories.generations() != plan.generations
        || readings.size() < size_t(plan.populations) * size_t(plan.generations))
        return std::nullopt;
    Genealogy genealogy;
    // Both tables get their full outer size now, so the references to parents and children taken
    // in the loop stay valid while a generation is filled.
    genealogy.m_genes.resize(size_t(plan.generations) + 1);
    genealogy.m_chances.resize(size_t(plan.generations));

    // Generation 0: the genotypes the results show, in the launch's own random order.
    const int genes0 = 2 * plan.effectif;
    // Rounding alone could lose an allele that is present: f0 = 0.01 with 20 individuals gives 0.4
    // genes of 40, rounded to 0, which the clamp raises to 1.
    int ones0 = int(std::lround(plan.f0 * genes0));
    if (plan.f0 > 0 && plan.f0 < 1)
        ones0 = std::clamp(ones0, 1, genes0 - 1);
    const std::vector<bool> first =
        firstGenerationGenes(firstGenerationGenotypes(plan.effectif, plan.f0, ones0),
                             pictureSeed(readings, plan.generations, population, PictureChoice::FirstGeneration));
    genealogy.m_genes[0].resize(size_t(genes0));
    for (int g = 0; g < genes0; ++g)
        genealogy.m_genes[0][size_t(g)].allele1 = first[size_t(g)];

    const bool island = plan.islandModel();
    std::vector<int32_t> parentsOf[2];  // the parents' genes of allele 1, of allele 2
    for (int t = 1; t <= plan.generations; ++t) {
        const std::vector<Genealogy::Gene> &parents = genealogy.m_genes[size_t(t - 1)];
        for (std::vector<int32_t> &genes : parentsOf)
            genes.clear();
        for (size_t g = 0; g < parents.size(); ++g)
            parentsOf[parents[g].allele1 ? 0 : 1].push_back(int32_t(g));

        // The frequency the launch drew generation t at, and those on the way.
        const double p = trajectories.at(population, t - 1);
        // The island pool is the mean over the launch's populations at t - 1, so it changes each
        // generation; otherwise the source is the plan's fixed one, or none.
        const std::optional<double> migrants =
            island ? std::optional(meanFrequency(trajectories.frequenciesAt(t - 1))) : plan.psource;
        const auto [migrated, selected, drawn] = drawFrequencies(plan, p, migrants);
        const uint64_t threshold = allele1Threshold(drawn);

        // The shares of each child allele's sources.
        const double u = plan.forces.mu12, v = plan.forces.mu21;
        // Children of allele 1 are unmutated copies of 1 or mutated copies of 2. With selected =
        // 0.5, u = 0.1 and v = 0.2 these weigh 0.45 and 0.1, so unmutated1 is 0.45 / 0.55, about
        // 0.82. An allele with no source at all gets 1, which avoids 0 / 0.
        const double copied1 = selected * (1 - u), mutatedTo1 = (1 - selected) * v;
        const double copied2 = (1 - selected) * (1 - v), mutatedTo2 = selected * u;
        const double unmutated1 = copied1 + mutatedTo1 > 0 ? copied1 / (copied1 + mutatedTo1) : 1;
        const double unmutated2 = copied2 + mutatedTo2 > 0 ? copied2 / (copied2 + mutatedTo2) : 1;
        const double m = migrants ? plan.migration : 0;
        // The share of each allele that was already here before migrants came in: with m = 0.1, p
        // = 0.5 and migrated = 0.55, the own share of allele 1 is 0.45 / 0.55. Without migrants m
        // is 0.
        const AlleleSource source[2] = {
            {&parentsOf[0], migrated > 0 ? (1 - m) * p / migrated : 1},
            {&parentsOf[1], migrated < 1 ? (1 - m) * (1 - p) / (1 - migrated) : 1},
        };
        // The chance one child gene copies a given parent gene of each allele.
        for (int a = 0; a < 2; ++a) {
            // Mutation rates do not appear because a gene that mutates was still copied: the two
            // ways of copying allele 1, selected * (1 - u) and selected * u, add up to selected.
            // For 10 individuals at p = 0.5 without forces or migration, the chance is 0.5 / 10 =
            // 1/20 for each gene.
            const double classShare = a == 0 ? selected : 1 - selected;
            const size_t n = source[a].genes->size();
            genealogy.m_chances[size_t(t - 1)][size_t(a)] = n ? classShare * source[a].ownShare / double(n) : 0;
        }

        const int size = plan.sizeAt(t);
        std::vector<Genealogy::Gene> &children = genealogy.m_genes[size_t(t)];
        children.resize(2 * size_t(size));
        // Readings are laid out population by population, with generation t at offset t - 1. The
        // reading is the state before the first gene, hence the step at the top of the loop.
        uint32_t state = readings[size_t(population) * size_t(plan.generations) + size_t(t - 1)];
        int64_t ones = 0;
        for (Genealogy::Gene &child : children) {
            state = lcg::step(state);
            child.allele1 = state < threshold;
            ones += child.allele1;
            // Adding half a state puts the place at the middle of its slot, away from both ends.
            // Neither divisor can be 0, since a state lies on the side being divided.
            double place = child.allele1 ? (state + 0.5) / double(threshold)
                                         : (state - double(threshold) + 0.5) / double(lcg::kAllStates - threshold);
            // The order of the cuts matters: mutation first, then own gene or migrant, each using
            // the place the previous cut left.
            const bool unmutated = firstPart(place, child.allele1 ? unmutated1 : unmutated2);
            // The allele of the parent gene copied.
            int from = child.allele1 == unmutated ? 0 : 1;
            // Provisional: a migrant overwrites it below, mutated or not, and keeps the default
            // parent of -1.
            child.origin = unmutated ? GeneOrigin::Copy : GeneOrigin::MutatedCopy;
            const bool own = firstPart(place, source[from].ownShare);
            if (!own) {
                child.origin = GeneOrigin::Migrant;
                continue;
            }
            // A class the draw cannot reach but by rounding: the other one.
            if (source[from].genes->empty())
                from = 1 - from;
            const std::vector<int32_t> &genes = *source[from].genes;
            // Place 0.5 among 8 genes gives index 4. The min covers a place that rounding has
            // brought up to 1, which would index one past the end.
            const size_t index = std::min(genes.size() - 1, size_t(place * double(genes.size())));
            child.parent = genes[index];
        }
        // The replay must land on the launch's own frequency exactly; a mismatch discards the
        // whole genealogy, not just this generation.
        const GenerationDraw recorded{ones, state};
        if (drawnFrequency(recorded, size) != trajectories.at(population, t))
            return std::nullopt;
    }
    return genealogy;
}

int Genealogy::count1(int t) const
{
    const std::vector<Gene> &genes = m_genes[size_t(t)];
    return int(std::count_if(genes.begin(), genes.end(), [](const Gene &gene) { return gene.allele1; }));
}

std::vector<int> Genealogy::copies(int t) const
{
    // Needs t < generations(), as it reads the genes of t + 1. Migrants have no parent here and
    // are skipped, so the counts add up to the genes of t + 1 less the migrants.
    std::vector<int> copies(size_t(genes(t)), 0);
    for (const Gene &child : m_genes[size_t(t + 1)])
        if (child.parent >= 0)
            ++copies[size_t(child.parent)];
    return copies;
}

DescentFigures Genealogy::descent(int t) const
{
    DescentFigures figures;
    figures.parents = individuals(t);
    const std::vector<int> copied = copies(t);
    const double draws = genes(t + 1);
    // Depends only on the gene's allele, since genes of one class are equally likely to be copied.
    const auto chance = [&](int g) { return m_chances[size_t(t)][allele1(t, g) ? 0 : 1]; };
    double uncopied = 0, childless = 0;
    for (int j = 0; j < figures.parents; ++j) {
        const int first = 2 * j, second = 2 * j + 1;
        const int left = copied[size_t(first)] + copied[size_t(second)];
        figures.uncopiedGenes += (copied[size_t(first)] == 0) + (copied[size_t(second)] == 0);
        figures.childless += left == 0;
        ++figures.parentsByCopies[size_t(std::min(left, 3))];
        // Draws are independent, so a gene missed by all of them has (1 - chance)^draws. With
        // chance 1/20 and 20 draws that is 0.95^20, about 0.36, and for an individual's two genes
        // together 0.9^20, about 0.12.
        uncopied += std::pow(1 - chance(first), draws) + std::pow(1 - chance(second), draws);
        // The max stops rounding from giving a base just below 0, as when a lone individual's two
        // chances add up to 1.
        childless += std::pow(std::max(0.0, 1 - chance(first) - chance(second)), draws);
    }
    if (figures.parents > 0) {
        figures.uncopiedExpected = uncopied / (2.0 * figures.parents);
        figures.childlessExpected = childless / figures.parents;
    }
    return figures;
}

std::vector<std::vector<bool>> Genealogy::lines(int t) const
{
    std::vector<std::vector<bool>> lines(size_t(t) + 1);
    lines[size_t(t)].assign(size_t(genes(t)), true);
    // Going backwards, generation s is fully marked before its parents are. Lines that reach a
    // migrant end there.
    for (int s = t; s > 0; --s) {
        lines[size_t(s - 1)].assign(size_t(genes(s - 1)), false);
        for (size_t g = 0; g < lines[size_t(s)].size(); ++g) {
            const int from = m_genes[size_t(s)][g].parent;
            if (lines[size_t(s)][g] && from >= 0)
                lines[size_t(s - 1)][size_t(from)] = true;
        }
    }
    return lines;
}

int Genealogy::ancestralGenesLeft(int t) const
{
    // At t = 0 this is every gene; under migration, lines that entered later are not counted.
    const std::vector<bool> atZero = lines(t).front();
    return int(std::count(atZero.begin(), atZero.end(), true));
}

std::vector<double> expectedAncestralGenes(const DriftPlan &plan, int last)
{
    if (!plan.forces.none() || plan.migrationActs() || !plan.mating.randomUnion() || 2 * plan.effectif > WrightFisherChain::kMaxGenes)
        return {};
    for (int s = 1; s <= last; ++s)
        if (2 * plan.sizeAt(s) > WrightFisherChain::kMaxGenes)
            return {};
    // One gene's copies among 2N_0 drift as a population started at one copy.
    WrightFisherChain copies(plan.effectif, 1.0 / (2.0 * plan.effectif), {});
    std::vector<double> expected{2.0 * plan.effectif};
    for (int s = 1; s <= last; ++s) {
        copies.step(plan.sizeAt(s));
        expected.push_back(2.0 * plan.effectif * (1 - copies.shareLost()));
    }
    return expected;
}
