#include "curvescsv.h"

#include <algorithm>

namespace {

// A field as spreadsheets read it: quoted, with its quotes doubled, when it
// holds a separator, a quote or a line break.
std::string csvField(const std::string &text)
{
    if (text.find_first_of(";\"\r\n") == std::string::npos)
        return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

} // namespace

std::vector<int> rowsInOrderMade(const CurveStore &store)
{
    std::vector<int> rows;
    // numcourbe is the row the next run overwrites: the oldest when the ring is full.
    const int start = std::clamp(store.numcourbe, 1, CurveStore::kMemoryRows);
    for (int k = 0; k < CurveStore::kMemoryRows; ++k) {
        const int r = (start - 1 + k) % CurveStore::kMemoryRows + 1;
        if (store.holdsCurve(r))
            rows.push_back(r);
    }
    return rows;
}

CurveColumns curveColumns(const CurveStore &store, const RunLog &runs)
{
    CurveColumns columns;
    columns.rows = rowsInOrderMade(store);
    if (!columns.rows.empty())
        columns.lastGeneration = 0;
    for (int r : columns.rows) {
        const auto &run = runs.rows[r];
        columns.headings.push_back(run ? runHeading(*run) : "courbe " + std::to_string(r));
        columns.lastGeneration = std::max(columns.lastGeneration, std::min(store.lastGeneration[r], CurveStore::kLastColumn));
    }
    return columns;
}

std::string curvesCsv(const CurveStore &store, const RunLog &runs)
{
    const CurveColumns columns = curveColumns(store, runs);
    std::string csv = "\xEF\xBB\xBF" "génération";  // no curve: the header alone
    for (const std::string &heading : columns.headings)
        csv += ';' + csvField(heading);
    csv += "\r\n";
    for (int g = 0; g <= columns.lastGeneration; ++g) {
        csv += std::to_string(g);
        for (int r : columns.rows) {
            csv += ';';
            if (g <= store.lastGeneration[r])
                csv += shortestDecimal(store.courbes[r][g], ',');
        }
        csv += "\r\n";
    }
    return csv;
}
