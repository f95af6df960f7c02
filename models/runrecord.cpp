#include "runrecord.h"

#include "arrival.h"
#include "decimalchars.h"
#include "driftrun.h"

void RunLog::record(int memoryRow, const RunRecord &run)
{
    rows[0] = run;
    if (memoryRow >= 1 && memoryRow <= CurveStore::kMemoryRows)
        rows[memoryRow] = run;
}

std::string shortestDecimal(double value, char separator)
{
    char text[64];
    std::string decimal(text, shortestChars(text, text + sizeof text, value));
    for (char &c : decimal)
        if (c == '.')
            c = separator;
    return decimal;
}

namespace {

std::string generationsText(int nbgen)
{
    return std::to_string(nbgen) + (nbgen > 1 || nbgen < -1 ? " générations" : " génération");
}

// ", valeurs sélectives A//A 1, A//a 1, a//a 0.8".
std::string fitnessesText(const RunRecord &run, char separator)
{
    const std::string &a = run.nomall1;
    const std::string &b = run.nomall2;
    return ", valeurs sélectives " + a + "//" + a + " " + shortestDecimal(run.forces.w11, separator) + ", " + a + "//" + b + " "
           + shortestDecimal(run.forces.w12, separator) + ", " + b + "//" + b + " " + shortestDecimal(run.forces.w22, separator);
}

// ", mutation A→a 0.001, a→A 0", or nothing when both rates are 0.
std::string mutationText(const RunRecord &run, char separator)
{
    if (run.forces.withoutMutation())
        return {};
    const std::string &a = run.nomall1;
    const std::string &b = run.nomall2;
    return ", mutation " + a + "→" + b + " " + shortestDecimal(run.forces.mu12, separator) + ", " + b + "→" + a + " "
           + shortestDecimal(run.forces.mu21, separator);
}

// ", migration 0.01 (source 0.5)" and the sizes: ", goulot 11 aux
// générations 5 à 6", ", fondateurs 20 (+5 % par génération)" or the
// list ", effectifs 20 10 40"; nothing without them.
std::string migrationAndSizesText(const RunRecord &run, char separator)
{
    std::string text;
    if (run.migration > 0)
        text += ", migration " + shortestDecimal(run.migration, separator)
                + (run.psource ? " (source " + shortestDecimal(*run.psource, separator) + ")" : std::string());
    if (!run.effectifs.empty()) {
        // Each list its own heading: two lists are two different runs.
        text += ", effectifs";
        for (const int size : run.effectifs)
            text += " " + std::to_string(size);
        return text;
    }
    if (run.fondateurs)
        text += ", fondateurs " + std::to_string(*run.fondateurs)
                + (run.croissance > 0 ? " (+" + shortestDecimal(run.croissance, separator) + " % par génération)"
                                      : std::string());
    if (run.goulot) {
        const int last = run.debutgoulot + run.dureegoulot - 1;
        text += ", goulot " + std::to_string(*run.goulot)
                + (last > run.debutgoulot ? " aux générations " + std::to_string(run.debutgoulot) + " à " + std::to_string(last)
                                          : " à la génération " + std::to_string(run.debutgoulot));
    }
    return text;
}

// ", consanguinité 0.25" or ", autofécondation 0.5"; nothing under random union.
std::string matingText(const RunRecord &run, char separator)
{
    if (run.consang > 0)
        return ", consanguinité " + shortestDecimal(run.consang, separator);
    if (run.autof > 0)
        return ", autofécondation " + shortestDecimal(run.autof, separator);
    return {};
}

// ", génotypes initiaux A//A 0.5, A//a 0.2, a//a 0.3" when they replace
// Hardy–Weinberg's proportions of f0 at generation 0.
std::string initialGenotypesText(const RunRecord &run, char separator)
{
    if (!run.genotypes0)
        return {};
    const std::string &a = run.nomall1;
    const std::string &b = run.nomall2;
    const std::array<double, 3> &g = *run.genotypes0;
    return ", génotypes initiaux " + a + "//" + a + " " + shortestDecimal(g[0], separator) + ", " + a + "//" + b + " "
           + shortestDecimal(g[1], separator) + ", " + b + "//" + b + " " + shortestDecimal(g[2], separator);
}

} // namespace

std::string runHeading(const RunRecord &run, char separator)
{
    const std::string f0 = "f0 = " + shortestDecimal(run.f0, separator);
    if (run.model == RunModel::Drift) {
        // Fitnesses are named only when they are not the defaults.
        const bool selected = run.forces.w11 != 1 || run.forces.w12 != 1 || run.forces.w22 != 1;
        return "Dérive génétique — N = " + std::to_string(run.effectif) + ", " + f0
               + (selected ? fitnessesText(run, separator) : std::string()) + mutationText(run, separator)
               + migrationAndSizesText(run, separator) + matingText(run, separator) + ", "
               + generationsText(run.nbgen) + (run.seed ? ", graine " + std::to_string(*run.seed) : std::string());
    }
    return "Sélection naturelle — allèles " + run.nomall1 + " et " + run.nomall2 + ", " + f0
           + initialGenotypesText(run, separator) + fitnessesText(run, separator)
           + mutationText(run, separator) + ", " + generationsText(run.nbgen);
}

std::string runCaption(const RunRecord &run)
{
    std::string caption = runHeading(run);
    if (run.model == RunModel::Drift && run.lossGeneration > 0)
        // The window's sentence, its capital L in lower case after the semicolon.
        caption += " ; l" + lossSentence(run.allele1Lost ? run.nomall1 : run.nomall2, run.lossGeneration, run.lossUndone)
                               .substr(1);
    if (run.model == RunModel::Drift && run.arrivalGeneration > 0)
        caption += (run.lossGeneration > 0 ? " " : " ; ") + arrivalSentence(run, run.arrivalGeneration);
    return caption;
}
