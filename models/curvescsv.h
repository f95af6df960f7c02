#pragma once

#include "curvestore.h"
#include "runrecord.h"

#include <string>
#include <vector>

// The memory rows that hold a curve, in the order their runs were made:
// oldest first, the newest (the row before numcourbe) last.
std::vector<int> rowsInOrderMade(const CurveStore &store);

// The remembered curves as the columns of a table: the memory rows in the
// order made, each with its run's heading ("courbe r" when its run is not
// known), and the last generation any of them computed (-1 with no curve).
struct CurveColumns {
    std::vector<int> rows;
    std::vector<std::string> headings;
    int lastGeneration = -1;
};
CurveColumns curveColumns(const CurveStore &store, const RunLog &runs);

// The remembered curves as a CSV file for spreadsheets as French users have
// them: UTF-8 with a byte-order mark, ';' between fields, decimal comma, CRLF.
// A header row ("génération", then each curve's run heading), then one row per
// generation from 0 to the last any curve computed; a column per curve in the
// order made; a generation a run did not compute is an empty cell. Values are
// the shortest decimals that read back exactly.
std::string curvesCsv(const CurveStore &store, const RunLog &runs);
