#pragma once

#include "driftpopulations.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// Who descends from whom in one population of a drift launch: each gene of
// generation t + 1 is a copy of one gene of generation t, chosen by the very
// draw that gave it its allele. Recomputed from the launch's readings, so it
// is the story of the curve, not another one.
//
// The draw: gene k of a generation is of allele 1 when the generator's
// (k + 1)-th state x is below the threshold T of the frequency the forces
// leave. Its place in its allele's range, x / T below, (x - T) / (2^32 - T)
// above, cut into the shares of where that allele comes from (in order: an
// unmutated copy, a mutated copy of the other allele; within each, a
// population's own gene, then a migrant's), picks the source, and within the
// population's genes of the source allele the one at the same place. A place
// that is uniform in the range makes every gene of a class equally likely, so
// the genealogy is Wright-Fisher's with selection, mutation and migration.

// Why a launch's genes cannot be followed one by one, if so.
enum class GenealogyCheck {
    Available,
    BinomialDraws,  // a generation of more than 10,000 drew its count as one binomial sample (or starts so)
    MatingSystem,   // its individuals were drawn as genotype counts
};
GenealogyCheck genealogyCheck(const DriftPlan &plan);

// Where a gene of generation t >= 1 comes from.
enum class GeneOrigin : uint8_t {
    Copy,         // a copy of a gene of the previous generation
    MutatedCopy,  // the same, changed to the other allele
    Migrant,      // from the island pool or the mainland: no parent here
};

// What one generation's draw did for the parents of generation t: the
// copies each gene and each individual left in generation t + 1 and what an
// identical draw is expected to leave.
struct DescentFigures {
    int parents = 0;          // N_t
    int uncopiedGenes = 0;    // genes of generation t copied by no gene of t + 1
    int childless = 0;        // individuals of generation t with no gene copied
    // Parents by the copies of their genes in t + 1: 0, 1, 2, 3 or more.
    std::array<int, 4> parentsByCopies{};
    // The shares expected from the draw's chances given generation t:
    // sum over genes of (1 - pi_g)^{2N_{t+1}} / 2N_t, and over individuals
    // of (1 - pi_g1 - pi_g2)^{2N_{t+1}} / N_t, pi_g the chance that one child
    // gene copies gene g. Pure drift at a constant size gives
    // (1 - 1/2N)^{2N} and (1 - 1/N)^{2N}.
    double uncopiedExpected = 0;
    double childlessExpected = 0;

    double uncopiedShare() const { return parents ? double(uncopiedGenes) / (2.0 * parents) : 0; }
    double childlessShare() const { return parents ? double(childless) / parents : 0; }
};

class Genealogy {
public:
    Genealogy() = default;

    int generations() const { return int(m_genes.size()) - 1; }
    // Genes of generation t (2 N_t); individual j carries genes 2j and 2j + 1.
    int genes(int t) const { return int(m_genes[size_t(t)].size()); }
    int individuals(int t) const { return genes(t) / 2; }
    bool allele1(int t, int gene) const { return m_genes[size_t(t)][size_t(gene)].allele1; }
    // The gene of generation t - 1 that gene `gene` of generation t >= 1
    // copies; -1 for a migrant.
    int parent(int t, int gene) const { return m_genes[size_t(t)][size_t(gene)].parent; }
    GeneOrigin origin(int t, int gene) const { return m_genes[size_t(t)][size_t(gene)].origin; }
    // Genes of allele 1 at generation t.
    int count1(int t) const;
    // How many genes of generation t + 1 copy each gene of generation t (t < generations()).
    std::vector<int> copies(int t) const;
    // The copies, individuals, and their expectations of generation t's draw.
    DescentFigures descent(int t) const;
    // The genes of generations 0..t in the lines of generation t's genes:
    // lines[s][g] when gene g of generation s has a descendant at t.
    std::vector<std::vector<bool>> lines(int t) const;
    // Distinct genes of generation 0 that generation t descends from.
    int ancestralGenesLeft(int t) const;

private:
    friend std::optional<Genealogy> computeGenealogy(const DriftPlan &, const std::vector<uint32_t> &,
                                                     const DriftTrajectories &, int);
    struct Gene {
        int32_t parent = -1;
        bool allele1 = false;
        GeneOrigin origin = GeneOrigin::Copy;
    };
    std::vector<std::vector<Gene>> m_genes;  // generations 0..G
    // The chance that one gene drawn at generation t + 1 copies a given
    // gene of allele 1 (index 0) or 2 (index 1) of generation t.
    std::vector<std::array<double, 2>> m_chances;
};

// Population `population` (0-based) of a launch computed from `plan` and
// `readings` (launchReadings), with the histories it gave: the genealogy
// whose allele counts are, generation by generation, those of the history.
// None when genealogyCheck refuses the plan or, which would be a fault, the
// counts differ. Generation 0 holds round(2N f0) genes of allele 1 (at least
// one and one short of all when 0 < f0 < 1), paired as the results' genotype
// frequencies say and in an order drawn from the readings
// (firstGenerationGenes); the first draw still uses f0 itself.
std::optional<Genealogy> computeGenealogy(const DriftPlan &plan, const std::vector<uint32_t> &readings,
                                          const DriftTrajectories &trajectories, int population);

// The expected number of genes of generation 0 that generation t descends
// from under pure drift, for t = 0..last: 2N_0 times the chance that one
// gene's copies, a Wright-Fisher chain started at one copy, are not all lost
// by t. Empty with forces, migration or more than 1000 genes in a generation.
std::vector<double> expectedAncestralGenes(const DriftPlan &plan, int last);
