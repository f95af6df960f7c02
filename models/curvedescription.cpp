#include "curvedescription.h"

#include "arrival.h"
#include "decimaltext.h"
#include "driftrun.h"

#include <cmath>

namespace {

// A frequency as a French percentage with at most one decimal: "50 %", "73,5 %".
std::string percent(double frequency)
{
    return shortDecimalText(std::round(frequency * 1000.0) / 10.0, 1) + "\u00a0%";
}

std::string generation(int g)
{
    return "la génération " + std::to_string(g);
}

// -1 below 50 %, +1 above, 0 on it.
int side(double frequency)
{
    return frequency < 0.5 ? -1 : frequency > 0.5 ? 1 : 0;
}

} // namespace

std::string graphName(const std::string &allele1)
{
    return "Graphique : fréquence de l'allèle " + allele1 + " au fil des générations";
}

std::string curveDescription(const double *values, int lastGeneration, const std::string &allele1,
                             const std::string &allele2, int earlierCurves, const std::string &arrivalMeans)
{
    if (!values || lastGeneration < 0)
        return "Aucune courbe pour l'instant : lancez une simulation.";

    std::string text = "Dernière courbe : la fréquence de l'allèle " + allele1 + " part de " + percent(values[0])
                       + " et finit à " + percent(values[lastGeneration]) + " à " + generation(lastGeneration) + ".";

    // Crossings of the 50 % line: a point on the line itself is not a crossing.
    int crossings = 0, first = 0, firstDirection = 0, last = 0, previousSide = side(values[0]);
    for (int g = 1; g <= lastGeneration; ++g) {
        const int s = side(values[g]);
        if (s == 0)
            continue;
        if (previousSide != 0 && s != previousSide) {
            if (++crossings == 1) {
                first = g;
                firstDirection = s;
            }
            last = g;
        }
        previousSide = s;
    }
    if (crossings == 0)
        text += " Elle ne franchit pas la ligne des 50\u00a0%.";
    else if (crossings == 1)
        text += std::string(" Elle franchit 50\u00a0% en ") + (firstDirection > 0 ? "montant" : "descendant") + " à "
                + generation(first) + ".";
    else
        text += " Elle franchit 50\u00a0% " + std::to_string(crossings) + " fois, la première à " + generation(first)
                + " et la dernière à " + generation(last) + ".";

    // An allele absent at the start that came is said to arrive, not to
    // come back; a loss is then looked for from its arrival on.
    const std::optional<Arrival> arrival = historyArrival(values, lastGeneration);
    if (arrival)
        text += " Absent au départ, l'allèle " + (arrival->allele1 ? allele1 : allele2) + " arrive "
                + (arrivalMeans.empty() ? "" : arrivalMeans + " ") + "à " + generation(arrival->generation) + ".";
    // An allele is lost once the frequency of allele 1 is exactly 0 or 1:
    // the loss that holds at the end, or one that migration or mutation undid.
    if (const std::optional<HistoryLoss> loss = historyLoss(values, arrival ? arrival->generation : 0, lastGeneration)) {
        const std::string &lost = loss->allele1 ? allele1 : allele2;
        const std::string &kept = loss->allele1 ? allele2 : allele1;
        if (loss->generation == 0 && !loss->undone)
            text += " L'allèle " + lost + " est absent dès le départ : l'allèle " + kept + " est fixé.";
        else
            text += " L'allèle " + lost + " disparaît à " + generation(loss->generation)
                    + (loss->undone ? ", puis revient." : " : l'allèle " + kept + " est fixé.");
    }
    if (earlierCurves == 1)
        text += " Une courbe précédente est tracée en gris derrière elle.";
    else if (earlierCurves > 1)
        text += " " + std::to_string(earlierCurves) + " courbes précédentes sont tracées en gris derrière elle.";
    return text;
}
