/*
 * Builds, in French text, a table setting what a launch's populations show at one generation
 * beside what theory expects there, and turns that table into spoken sentences. The generation is
 * clamped first; then the chain's distribution, if it reaches that generation, and a few flags for
 * selection, mutation, migration, changing size and inbreeding decide which calculated cells are
 * filled and how they are explained. A cell and its explanation are often chosen by separate
 * conditions, so changing one means checking the other. The spoken version reads only the finished
 * rows, so it repeats the table's values without calculating again.
 */
#include "summarytable.h"

#include "decimaltext.h"
#include "driftmoments.h"
#include "generationseries.h"
#include "heterozygosityseries.h"
#include "migration.h"
#include "populationsummary.h"
#include "sizeschedule.h"
#include "wrightfisherchain.h"

#include <algorithm>

namespace {

std::string countAndShare(int count, int total)
{
    // The test on total avoids dividing by zero: no populations give a share of 0. For 12 of 107
    // the share is 0.112, written after the count.
    return std::to_string(count) + " (" + percentText(total > 0 ? double(count) / total : 0) + ")";
}

std::string orNoValue(const std::optional<double> &value, int decimals)
{
    // The test is on presence, not on the number: an optional holding 0 is still written as a
    // number, and only an empty one becomes the dash.
    return value ? decimalText(*value, decimals) : kNoValue;
}

// The starting frequency as a percentage, without a needless ",0".
std::string startText(double f0)
{
    std::string text = decimalText(100 * f0, 2);
    // Zeros go first, then a comma left bare: "12,50" becomes "12,5", and "50,00" becomes "50,"
    // and then "50". The comma stops the loop, so the zeros of a whole 50 or 100 survive; with no
    // decimals requested above, they would be stripped too.
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == ',')
        text.pop_back();
    return text + "\u00a0%";
}

// The mean frequency of allele 1 at generation g beside its expectation: the
// chain's where it exists; without selection, drift moves no expected
// frequency, so migration from a mainland and mutation move it as in an
// infinite population (mainlandCurve); none under selection without the chain.
SummaryRow meanFrequencyRow(const RunRecord &run, const std::vector<double> *distribution, int g, double measured)
{
    const Forces &forces = run.forces;
    const bool mainland = mainlandActs(run);
    std::optional<double> expected;
    std::string how;
    // Entry k is the chance of k copies of allele 1, so there are size − 1 genes and fewer than
    // two entries would leave nothing to divide by. For {0.25, 0.5, 0.25} the sum is 0.5 + 2 ×
    // 0.25 = 1, and 1 / 2 gives a mean of 0.5.
    if (distribution && distribution->size() > 1) {
        double sum = 0;
        for (size_t count = 0; count < distribution->size(); ++count)
            sum += double(count) * (*distribution)[count];
        expected = sum / double(distribution->size() - 1);
        how = "\u00a0; la chaîne de Markov calcule la moyenne attendue.";
    } else if (forces.selectionNeutral()) {
        // psource is dereferenced only when mainlandActs holds, which must therefore imply that it
        // has a value. Without a mainland the migration passed is 0, even if the run has a rate
        // for exchanges among its own populations.
        expected = mainlandCurve(forces, run.f0, mainland ? run.migration : 0, mainland ? *run.psource : 0, g).back();
        // The formula is quoted only without mutation, which it leaves out. With f0 = 0.5, ps =
        // 0.1, m = 0.1 and t = 2 it gives 0.1 + 0.4 × 0.81 = 0.424. Each variant of this text
        // carries the final full stop of the row's sentence.
        how = mainland && forces.withoutMutation()
                  ? "\u00a0; calculée\u00a0: p = ps + (f0 − ps)(1 − m)^t, ps la fréquence du continent, m la migration."
              : !forces.withoutMutation() ? "\u00a0; la dérive ne déplace pas la moyenne attendue\u00a0: seule la mutation"
                                           + std::string(mainland ? " et la migration la déplacent." : " la déplace.")
                                         : "\u00a0; la dérive ne déplace pas la moyenne attendue\u00a0: elle reste f0.";
    } else {
        how = "\u00a0; sous sélection, seule la chaîne de Markov la calcule, et elle ne s'applique pas ici.";
    }
    return {"Fréquence moyenne de l'allèle " + quotedAllele(run.nomall1), decimalText(measured, 3),
            orNoValue(expected, 3),
            "Moyenne, sur les populations, de la fréquence de " + quotedAllele(run.nomall1) + " à cette génération" + how,
            false};
}

} // namespace

std::string quotedAllele(const std::string &name)
{
    return "'" + (name.empty() ? std::string("allèle 1") : name) + "'";
}

SummaryTable summaryTable(const SummaryTableInput &in)
{
    const DriftTrajectories &t = in.launch.trajectories;
    const RunRecord &run = in.launch.run;
    // A generation past the end falls back to the last one: asking for 150 of a 100-generation
    // launch summarizes 100. What follows uses g, never in.generation, so the indexing and the
    // wording agree.
    const int g = std::clamp(in.generation, 0, t.generations());
    const int n = t.populations();
    const PopulationSummary measured = summarizePopulations(t, g);
    const Forces &forces = run.forces;
    // Neutral here means neither selection nor mutation; it says nothing of migration, mating or
    // size, which is why later conditions combine it with other flags.
    const bool neutral = forces.none();
    const bool mutation = !forces.withoutMutation();
    const std::string a = quotedAllele(run.nomall1);
    // The default has to be filled in here, because quotedAllele turns an empty name into allele
    // 1's and both alleles would then read the same.
    const std::string b = quotedAllele(run.nomall2.empty() ? std::string("allèle 2") : run.nomall2);
    const std::string at = "à la génération " + std::to_string(g);
    // Null covers both a missing chain and one that stops before g, so the rest of the function
    // tests this pointer to know whether the chain speaks for this generation.
    const std::vector<double> *distribution =
        in.chain && size_t(g) < in.chain->size() ? &(*in.chain)[size_t(g)] : nullptr;
    // Without a distribution the dash replaces the share, so the zeros that fixedShare and
    // lostShare then hold are never shown as results.
    const auto chainShare = [&](double share) { return distribution ? percentText(share) : std::string(kNoValue); };
    const double fixedShare = distribution ? distribution->back() : 0;
    const double lostShare = distribution ? distribution->front() : 0;

    SummaryTable table;
    table.generation = g;
    // Under a schedule, the size of the generation summarized.
    const std::string size = !hasSizeSchedule(run) || g < 1
                                 ? "N = " + std::to_string(run.effectif)
                                 : "effectif variable, N = " + std::to_string(sizeSchedule(run, g).back()) +
                                       " à la génération " + std::to_string(g);
    table.title = "Bilan de " + std::to_string(n) + " populations (" + size + ", f0 = " + startText(run.f0) + ")";
    table.heading = "À la génération " + std::to_string(g);
    // Populations that exchange genes among themselves are no separate
    // chains, whatever their size.
    const bool islands = migrationActs(run) && !run.psource;
    // Inbred or selfed individuals: their gene count is no binomial draw.
    const bool inbred = run.consang > 0 || run.autof > 0;
    // The first reason that applies wins: exchanges between populations are named before
    // inbreeding, and size is blamed only when neither holds. The limit is kept in genes, two per
    // individual, hence the halving.
    table.note = distribution ? "Calculé\u00a0: ce que la chaîne de Markov exacte du modèle attend à la même génération."
                 : islands    ? "Calculé\u00a0: pas de chaîne de Markov exacte pour des populations qui échangent des "
                                "gènes entre elles."
                 : inbred     ? "Calculé\u00a0: pas de chaîne de Markov exacte quand les individus ne naissent pas "
                                "d'unions au hasard."
                              : "Calculé\u00a0: pas de calcul exact pour une population de plus de " +
                                    std::to_string(WrightFisherChain::kMaxGenes / 2) + " individus.";
    std::vector<SummaryRow> &rows = table.rows;
    rows.push_back({a + " fixé", countAndShare(measured.tally.fixed, n), chainShare(fixedShare),
                    "Dans ces populations, il ne reste que l'allèle " + a + ".", false});
    rows.push_back({a + " perdu", countAndShare(measured.tally.lost, n), chainShare(lostShare),
                    "L'allèle " + a + " a disparu de ces populations.", false});
    // A distribution sums to 1, so what the two ends leave is the chance that both alleles remain:
    // 0.2 fixed and 0.3 lost leave 0.5.
    rows.push_back({a + " encore présent", countAndShare(measured.tally.bothPresent, n),
                    chainShare(1 - fixedShare - lostShare),
                    "Dans ces populations, " + a + " et " + b + " sont encore là tous les deux.", false});
    rows.push_back(meanFrequencyRow(run, distribution, g, meanFrequency(t.frequenciesAt(g))));
    const bool exchangesOrResizes = exchangesOrChangesSize(run);
    if (exchangesOrResizes) {
        const std::optional<double> fst = measuredFst(t, g);
        std::optional<double> expected;
        // The moments are calculated up to g and the last entry is used. Under selection or
        // mutation the optional stays empty, matching the sentence's last clause.
        if (neutral)
            expected = expectedFst(driftMoments(momentsPlanOf(run, g)).back(), n);
        std::string sentence = "Part de la variation de la fréquence qui sépare les populations (0 : toutes pareilles, "
                               "1 : chacune n'a qu'un allèle)";
        if (const std::optional<double> equilibrium = islandReferenceFst(run))
            sentence += " ; entre îles, elle tend vers 1/(1 + 4Nm) = " + decimalText(*equilibrium, 3);
        sentence += neutral ? " ; calculée exactement pour une dérive neutre." : " ; pas de calcul sous sélection ou mutation.";
        rows.push_back({"F_ST entre populations", orNoValue(fst, 3), orNoValue(expected, 3), sentence, false});
    }

    // Means among the histories that reached an end by g: the chain's only
    // where that end absorbs, so not under mutation.
    // A mainland brings a lost allele back as mutation does.
    const bool mainland = migrationActs(run) && run.psource;
    const auto chainMean = [&](Absorption end) -> std::optional<double> {
        if (mutation || mainland || !in.chain)
            return std::nullopt;
        // The whole chain is passed, not just the distribution at g: a single generation tells how
        // many have reached an end, not when they did.
        return chainMeanAbsorptionGeneration(*in.chain, g, end);
    };
    // Mutation and a mainland come before the distribution because chainMean gives no value for
    // them even when a chain exists. In any other order the text could credit the chain beside an
    // empty cell.
    const std::string meanHow = mutation ? "\u00a0; avec mutation, un allèle disparu peut revenir\u00a0: pas de calcul."
                                : mainland ? "\u00a0; avec un continent, un allèle disparu peut revenir\u00a0: pas de calcul."
                                : distribution ? "\u00a0; la chaîne de Markov la calcule."
                                : islands      ? "\u00a0; pas de calcul exact entre populations qui échangent des gènes."
                                : inbred ? "\u00a0; pas de chaîne de Markov exacte quand les individus ne naissent pas "
                                           "d'unions au hasard."
                                         : "\u00a0; pas de calcul exact pour une population aussi grande.";
    for (const Absorption end : {Absorption::Fixation, Absorption::Loss}) {
        const bool fixation = end == Absorption::Fixation;
        const int count = fixation ? measured.fixations : measured.losses;
        const double mean = fixation ? measured.meanFixationGeneration : measured.meanLossGeneration;
        const std::string event = fixation ? "fixation" : "perte";
        // A count of 0 means that no population reached this end by g, so there is no mean to show
        // and the cell takes the dash.
        rows.push_back({"Génération moyenne de " + event, orNoValue(count > 0 ? std::optional(mean) : std::nullopt, 1),
                        orNoValue(chainMean(end), 1),
                        "Les populations où " + a + (fixation ? " est fixé " : " est perdu ") + at +
                            (fixation ? " l'ont été" : " l'ont perdu") + " en moyenne à cette génération" + meanHow,
                        true});
    }

    std::string eventualLabel = a + " fixé à terme";
    std::string eventualSentence;
    // Both of the first two branches require the absence of mutation, so a mutating run gets the
    // third sentence even if it is also inbred, exchanging or changing size.
    if (!in.fixation && inbred && !exchangesOrResizes && !mutation) {
        eventualSentence = "Quand les individus ne naissent pas d'unions au hasard, pas de valeur à terme calculée.";
    } else if (!in.fixation && exchangesOrResizes && !mutation) {
        eventualSentence = "Avec migration ou un effectif qui change, pas de valeur à terme calculée.";
    } else if (!in.fixation) {
        eventualSentence = "Avec mutation, aucun allèle ne reste fixé pour toujours\u00a0: pas de valeur à terme.";
    } else if (in.fixation->exact && neutral && !(in.chain && !in.chain->empty())) {
        eventualLabel += " (exact)";
        eventualSentence = "Part des populations où " + a + " finira fixé\u00a0: en dérive neutre, exactement sa "
                           "fréquence de départ, quel que soit l'effectif (Kimura, 1962).";
    } else if (in.fixation->exact) {
        eventualLabel += " (chaîne exacte)";
        eventualSentence = "Part des populations où " + a + " finira fixé, calculée exactement par la chaîne de Markov.";
    } else {
        eventualLabel += " (approximation de Kimura)";
        eventualSentence = "Part des populations où " + a + " finira fixé, selon l'approximation de Kimura (1962).";
    }
    // The measured cell is always the dash: a launch ends at some generation and cannot show what
    // happens in the long run.
    rows.push_back({eventualLabel, kNoValue, in.fixation ? percentText(in.fixation->probability) : kNoValue,
                    eventualSentence, true});

    const std::string neutralOnly = "Ne vaut que pour une dérive neutre, sans sélection ni mutation.";
    for (const Absorption end : {Absorption::Fixation, Absorption::Loss}) {
        const bool fixation = end == Absorption::Fixation;
        const std::string event = fixation ? "fixation" : "perte";
        const double time = fixation ? kimuraOhtaFixationTime(run.effectif, run.f0)
                                     : kimuraOhtaLossTime(run.effectif, run.f0);
        // The time is calculated beforehand but shown only for a neutral run of constant size,
        // without migration or inbreeding. The sentence tests the same three conditions, so each
        // dash comes with its reason.
        rows.push_back({"Génération moyenne de " + event + " à terme (Kimura–Ohta)", kNoValue,
                        neutral && !exchangesOrResizes && !inbred ? decimalText(time, 1) : kNoValue,
                        !neutral ? neutralOnly
                        : inbred ? "Ne vaut que pour des individus nés d'unions au hasard."
                        : exchangesOrResizes
                            ? "Ne vaut que pour une population de taille constante, sans migration."
                            : "Moyenne pour une dérive neutre, en comptant jusqu'à la " + event +
                                  ", même après les générations montrées (Kimura et Ohta, 1969).",
                        true});
    }

    // 2pq: the chain's expectation wherever it exists, neutral drift's
    // otherwise.
    std::string heterozygosity = kNoValue;
    std::string heterozygosityHow;
    // The chain is withheld when it does not reach g, so the value cannot rest on it while the
    // text below says otherwise. An empty result keeps the dash; otherwise the last entry is the
    // one shown for g.
    const std::vector<double> calculated = calculatedHeterozygosity(run, distribution ? in.chain : nullptr, g);
    if (!calculated.empty())
        heterozygosity = decimalText(calculated.back(), 3);
    if (distribution) {
        heterozygosityHow = "\u00a0; la chaîne de Markov la calcule.";
    } else if (neutral && inbred) {
        // With F = 0.25 and N = 10 the loss is 1.25 / 20 = 6.25 % per generation, against 5 % for
        // unions at random.
        heterozygosityHow = exchangesOrResizes
                                ? "\u00a0; pas de calcul quand, en plus de la consanguinité ou de l'autofécondation, "
                                  "les populations échangent des gènes ou changent d'effectif."
                                : "\u00a0; elle diminue de (1 + F)/2N par génération avec la consanguinité ou "
                                  "l'autofécondation.";
    } else if (neutral && migrationActs(run)) {
        // This must precede the next branch: exchangesOrResizes also covers migration, for which
        // the product over sizes does not hold.
        heterozygosityHow = "\u00a0; calculée exactement pour une dérive neutre avec migration.";
    } else if (neutral && exchangesOrResizes) {
        // For sizes 10 then 20 and H0 = 0.5, the product is 0.95 × 0.975 = 0.926, giving 0.463.
        heterozygosityHow = "\u00a0; H0·∏(1 − 1/2N) la calcule pour une dérive neutre, génération par génération.";
    } else if (neutral) {
        heterozygosityHow = "\u00a0; la formule de Wright la calcule pour une dérive neutre.";
    } else {
        heterozygosityHow = islands ? "\u00a0; pas de calcul exact sous sélection ou mutation entre populations qui "
                                      "échangent des gènes."
                                    : "\u00a0; pas de calcul exact pour une population aussi grande sous sélection ou mutation.";
    }
    rows.push_back({"Hétérozygotie moyenne 2pq", decimalText(measured.meanHeterozygosity, 3), heterozygosity,
                    "Chance qu'un individu tiré au hasard porte " + a + " et " + b + heterozygosityHow, true});

    // The individuals themselves, when the launch counted their genotypes:
    // Ho beside the 2pq above, and F = 1 - Ho/He.
    const HeterozygositySeries observed = in.observed ? *in.observed : measuredHeterozygosity(t);
    // An empty series means there are no genotype counts to report, and both rows are left out
    // rather than filled with dashes.
    if (!observed.observed.empty()) {
        const MatingSystem mating{run.consang, run.autof};
        // The theory takes a single size, run.effectif, so the Ho row below shows it only when the
        // run neither exchanges genes nor changes size.
        const HeterozygositySeries theory = heterozygosityTheory(run.f0, run.effectif, mating, t.generations());
        // What the calculated F is: the expectation of the measured one,
        // He being the 2pq of the same individuals, not the mating system's F.
        const std::vector<double> fixation = expectedMeasuredFixationSeries(run, t.generations());
        // With F = 0.25 and N = 10 the first formula gives 1 − 0.75 / 0.9375 = 0.2, a little under
        // 0.25. With half selfing, F goes 0.25, 0.3125, 0.328 and tends to 0.5 / 1.5 = 0.333. If
        // both rates are set, the text describes consang.
        const std::string matingHow =
            "\u00a0; calculé\u00a0: ce que vaut en moyenne 1 − Ho/He quand He est le 2pq des mêmes individus, "
            "un peu moins que le F des individus dans une population finie"
            + std::string(mating.consang > 0 ? " (1 − (1 − F)/(1 − (1 + F)/2N))."
                          : mating.autof > 0
                              ? ", qui suit F = s/2 (1 + F de la génération précédente) et tend vers s/(2 − s)."
                              : "\u00a0: −1/(2N − 1) avec des unions au hasard (Hardy–Weinberg).");
        rows.push_back({"Hétérozygotie observée Ho", decimalText(observed.observed[size_t(g)], 3),
                        neutral && !exchangesOrResizes ? decimalText(theory.observed[size_t(g)], 3)
                                                       : std::string(kNoValue),
                        "Part des individus hétérozygotes (" + a + " et " + b + ") en moyenne sur les populations" +
                            (!neutral ? "\u00a0; pas de calcul sous sélection ou mutation."
                             : exchangesOrResizes
                                 ? "\u00a0; pas de calcul quand les populations échangent des gènes ou changent d'effectif."
                                 : "\u00a0; le calcul part de 2pq qui décroît de (1 + F)/2N par génération."),
                        true});
        // The expected series may be shorter than the launch, or empty, so its index is checked
        // and falls back to the dash. The measured series is indexed directly and must reach g.
        rows.push_back({"Indice de fixation F = 1 − Ho/He", decimalText(observed.fixation[size_t(g)], 3),
                        size_t(g) < fixation.size() ? decimalText(fixation[size_t(g)], 3) : std::string(kNoValue),
                        "Déficit d'hétérozygotes par rapport à 2pq" + matingHow, true});
    }
    return table;
}

std::string summaryDescription(const SummaryTable &table, bool details)
{
    // The dash of an empty cell is no word: it is said as one.
    const auto said = [](const std::string &cell) { return cell == kNoValue ? std::string("aucune valeur") : cell; };
    std::string text = table.title + ". " + table.heading + "\u00a0:";
    for (const SummaryRow &row : table.rows) {
        // Skipping the whole row keeps its sentence out as well, so the listener is not told about
        // lines that the view hides.
        if (row.expert && !details)
            continue;
        text += " " + row.label + "\u00a0: mesuré " + said(row.measured) + ", calculé " + said(row.calculated) + ".";
        // Nothing is added after the sentence, so each row must end its own with a full stop to
        // keep it apart from the next label.
        text += " " + row.sentence;
    }
    return text + " " + table.note;
}
