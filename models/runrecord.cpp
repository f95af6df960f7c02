#include "runrecord.h"

#include "driftrun.h"

#include <charconv>

void RunLog::record(int memoryRow, const RunRecord &run)
{
    rows[0] = run;
    if (memoryRow >= 1 && memoryRow <= CurveStore::kMemoryRows)
        rows[memoryRow] = run;
}

std::string shortestDecimal(double value, char separator)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    std::string decimal(text, result.ptr);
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

} // namespace

std::string runHeading(const RunRecord &run, char separator)
{
    const std::string f0 = "f0 = " + shortestDecimal(run.f0, separator);
    if (run.model == RunModel::Drift)
        return "Dérive génétique — N = " + std::to_string(run.effectif) + ", " + f0 + ", " + generationsText(run.nbgen);
    const std::string &a = run.nomall1;
    const std::string &b = run.nomall2;
    return "Sélection naturelle — allèles " + a + " et " + b + ", " + f0 + ", valeurs sélectives " + a + "//" + a
           + " " + shortestDecimal(run.w11, separator) + ", " + a + "//" + b + " " + shortestDecimal(run.w12, separator) + ", "
           + b + "//" + b + " " + shortestDecimal(run.w22, separator) + ", " + generationsText(run.nbgen);
}

std::string runCaption(const RunRecord &run)
{
    std::string caption = runHeading(run);
    if (run.model == RunModel::Drift && run.lossGeneration > 0)
        // The window's sentence, its capital L in lower case after the semicolon.
        caption += " ; l" + lossSentence(run.allele1Lost ? run.nomall1 : run.nomall2, run.lossGeneration).substr(1);
    return caption;
}
