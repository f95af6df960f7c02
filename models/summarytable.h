#pragma once

#include "chaindistributions.h"
#include "fixationprobability.h"
#include "heterozygosityseries.h"
#include "launchhistory.h"

#include <optional>
#include <string>
#include <vector>

// The table of the "Bilan des populations": what many populations show at a
// generation beside what the theory calculates for the same generation, in
// French words a pupil reads (UTF-8). The view draws it and the screen
// reader's description says it, from the same rows.

// One line of the table.
struct SummaryRow {
    std::string label;       // "'A' fixé"
    std::string measured;    // "12 (11,2 %)"; kNoValue when nothing was measured
    std::string calculated;  // "11,7 %"; kNoValue when no theory applies
    std::string sentence;    // what the line means, in one plain sentence
    bool expert = false;     // shown only with the details
};

// Shown in a cell without a value, never a number averaged over nothing.
inline constexpr const char *kNoValue = "—";
// The column headings after the generation's.
inline constexpr const char *kMeasuredHeading = "Mesuré";
inline constexpr const char *kCalculatedHeading = "Calculé";

struct SummaryTable {
    int generation = 0;
    std::string title;    // "Bilan de 107 populations (N = 16, f0 = 50 %)"
    std::string heading;  // "À la génération 19", above the labels
    std::vector<SummaryRow> rows;  // fixed, lost, still present, then the expert lines
    std::string note;              // under the table: where the calculated column comes from
};

// What the table is built from: a launch, the generation (0..its last), the
// chain's distributions from chainDistributions (null or empty when the
// population is too large for it) and the probability of eventual fixation
// when the launch has one (never under mutation).
struct SummaryTableInput {
    const LaunchHistory &launch;
    int generation = 0;
    const ChainDistributions *chain = nullptr;
    std::optional<FixationOutlook> fixation;
    // The launch's measuredHeterozygosity when the caller has it already:
    // a table at every generation then measures it once.
    const HeterozygositySeries *observed = nullptr;
};
SummaryTable summaryTable(const SummaryTableInput &input);

// The allele's name as the summary writes it: 'A', or 'allèle 1' unnamed.
std::string quotedAllele(const std::string &name);

// The table in sentences for a screen reader, with the expert lines only when
// `details` (they are shown): the title, the heading, "label : mesuré …,
// calculé …." and the sentence of each line, then the note; a cell without a
// value is said "aucune valeur".
std::string summaryDescription(const SummaryTable &table, bool details);
