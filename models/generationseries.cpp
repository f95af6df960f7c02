/*
 * Prepares the curves that set what a launch measured, generation by generation, beside what
 * theory calculates, and puts them into words. summarySeries decides which groups apply: F_ST and
 * 2pq when populations exchange genes or change size, Ho and F when the mating system acts. It
 * draws on calculatedHeterozygosity, measuredFst and islandReferenceFst for their contents. In
 * each measured or calculated list the index is the generation, an empty calculated list means no
 * theory is offered, and NaN marks a generation without a value; seriesDescription relies on these
 * conventions.
 */
#include "generationseries.h"

#include "decimaltext.h"
#include "driftmoments.h"
#include "heterozygosityseries.h"
#include "migration.h"
#include "populationsummary.h"
#include "sizeschedule.h"

#include <algorithm>
#include <cmath>

std::vector<double> calculatedHeterozygosity(const RunRecord &run, const ChainDistributions *chain, int generations)
{
    std::vector<double> values;
    // The chain comes first and is the one source here that is used with forces. It must cover
    // generations 0 to generations, so one that is too short is passed over.
    if (chain && chain->size() > size_t(generations)) {
        for (int g = 0; g <= generations; ++g)
            values.push_back(chainMeanHeterozygosity((*chain)[size_t(g)]));
        return values;
    }
    // From here on the formulas hold for pure drift only, so selection or mutation leaves the list
    // empty.
    if (!run.forces.none())
        return values;
    const MatingSystem mating{run.consang, run.autof};
    if (!mating.randomUnion()) {
        // 2pq falls by (1 + F_t)/2N; not computed beside migration or a schedule.
        if (!exchangesOrChangesSize(run))
            values = heterozygosityTheory(run.f0, run.effectif, mating, generations).expected;
        return values;
    }
    const double h0 = 2 * run.f0 * (1 - run.f0);
    // Tested before the schedule: a run with both migration and changing sizes goes through the
    // moments.
    if (migrationActs(run)) {
        for (const DriftMoments &moments : driftMoments(momentsPlanOf(run, generations)))
            values.push_back(expectedMeanHeterozygosity(moments));
    } else if (hasSizeSchedule(run)) {
        const std::vector<int> sizes = sizeSchedule(run, generations);
        for (int g = 0; g <= generations; ++g)
            values.push_back(scheduledHeterozygosity(h0, sizes, g));
    } else {
        for (int g = 0; g <= generations; ++g)
            values.push_back(expectedHeterozygosity(h0, run.effectif, g));
    }
    return values;
}

std::optional<double> measuredFst(const DriftTrajectories &trajectories, int generation)
{
    // Has no value where fixationIndex gives none; summarySeries turns that into NaN.
    return fixationIndex(trajectories.frequenciesAt(generation));
}

std::optional<double> islandReferenceFst(const Scenario &scenario)
{
    // A mainland source fixes the migrants' frequency, so the island model's level does not apply
    // to it.
    if (!migrationActs(scenario) || scenario.psource)
        return std::nullopt;
    return islandEquilibriumFst(scenario.effectif, scenario.migration);
}

std::vector<SeriesGroup> summarySeries(const LaunchHistory &launch, const ChainDistributions *chain, int last)
{
    const RunRecord &run = launch.run;
    const DriftTrajectories &t = launch.trajectories;
    const MatingSystem mating{run.consang, run.autof};
    // Genotype counts are required because Ho cannot be read from allele frequencies alone.
    const bool matingActs = !mating.randomUnion() && t.hasGenotypes();
    if (!exchangesOrChangesSize(run) && !matingActs)
        return {};
    std::vector<SeriesGroup> groups;
    // Keeps measured values within the generations the trajectories hold, and cuts the calculated
    // ones at the same point.
    last = std::clamp(last, 0, t.generations());
    if (exchangesOrChangesSize(run)) {
        SeriesGroup fst{"F_ST", {}, {}, std::nullopt, "", "l'espérance exacte de la dérive neutre"};
        // A missing value still takes its place as NaN; skipping it would shift later generations
        // down by one index.
        for (int g = 0; g <= last; ++g)
            fst.measured.push_back(measuredFst(t, g).value_or(NAN));
        if (run.forces.none())
            for (const DriftMoments &moments : driftMoments(momentsPlanOf(run, last)))
                fst.calculated.push_back(expectedFst(moments, t.populations()).value_or(NAN));
        // The assignment inside the test is meant: it stores the level and names it only when
        // there is one.
        if ((fst.level = islandReferenceFst(run)))
            fst.levelName = "1/(1 + 4Nm)";

        SeriesGroup heterozygosity{"hétérozygotie 2pq", {}, calculatedHeterozygosity(run, chain, last), std::nullopt, "",
                                   chain && !chain->empty() ? "la chaîne de Markov exacte"
                                   : migrationActs(run)     ? "l'espérance exacte de la dérive neutre"
                                                            : "H0·∏(1 − 1/2N)"};
        for (int g = 0; g <= last; ++g)
            heterozygosity.measured.push_back(meanHeterozygosityAt(t, g));
        groups = {fst, heterozygosity};
    }
    if (matingActs) {
        // The individuals: Ho beside 2pq, and F = 1 - Ho/He towards the
        // mating system's own level; theory for neutral drift at a constant size.
        const HeterozygositySeries observed = measuredHeterozygosity(t);
        // The expected Ho follows constant-size neutral drift, so with forces, migration or a
        // schedule its list stays empty while the measured one is kept.
        const bool theory = run.forces.none() && !exchangesOrChangesSize(run);
        const HeterozygositySeries expected = heterozygosityTheory(run.f0, run.effectif, mating, last);
        // Keeps generations 0 to last: with last = 50, 101 values become 51. A shorter or empty
        // list is returned whole, not read past its end.
        const auto upTo = [last](const std::vector<double> &values) {
            const auto end = std::min<ptrdiff_t>(last + 1, ptrdiff_t(values.size()));
            return std::vector<double>(values.begin(), values.begin() + end);
        };
        groups.push_back({"hétérozygotie observée Ho", upTo(observed.observed),
                          theory ? upTo(expected.observed) : std::vector<double>{}, std::nullopt, "",
                          "2pq diminué de (1 + F)/2N par génération"});
        SeriesGroup f{"indice de fixation F", upTo(observed.fixation),
                      upTo(expectedMeasuredFixationSeries(run, last)), std::nullopt, "",
                      "l'espérance de 1 − Ho/He dans une population finie"};
        // The level F tends to. A set consang is that level itself and takes precedence over
        // autof; otherwise partial selfing gives s / (2 - s), so s = 0.5 puts the line at 1/3.
        if (mating.consang > 0) {
            f.level = mating.consang;
            f.levelName = "F = " + decimalText(mating.consang, 3);
        } else {
            f.level = mating.autof / (2 - mating.autof);
            f.levelName = "s/(2 − s)";
        }
        groups.push_back(f);
    }
    return groups;
}

std::string seriesDescription(const std::vector<SeriesGroup> &groups, int generation)
{
    if (groups.empty())
        return {};
    const auto valueAt = [&](const std::vector<double> &values) -> std::string {
        // The order matters: a negative generation must be refused before the cast to size_t turns
        // it into a huge index, and the size checked before the value is read.
        if (generation < 0 || size_t(generation) >= values.size() || std::isnan(values[size_t(generation)]))
            return "aucune valeur";
        return decimalText(values[size_t(generation)], 3);
    };
    std::string text = "Au fil des générations, à la génération " + std::to_string(generation) + "\u00a0:";
    for (const SeriesGroup &group : groups) {
        text += " " + group.name + "\u00a0: mesuré " + valueAt(group.measured) + ", calculé " + valueAt(group.calculated);
        // The theory is named only when there are calculated values, so an empty list reads as
        // having no value, without a source.
        if (!group.calculated.empty())
            text += " (" + group.calculatedName + ")";
        if (group.level)
            text += ", ligne " + group.levelName + " à " + decimalText(*group.level, 3);
        text += ".";
    }
    return text;
}
