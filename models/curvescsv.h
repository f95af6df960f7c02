#pragma once

#include "curvestore.h"
#include "launchhistory.h"
#include "runrecord.h"

#include <string>
#include <vector>

// The memory rows that hold a curve, in the order their runs were made:
// oldest first, the newest (the row before numcourbe) last.
std::vector<int> rowsInOrderMade(const CurveStore &store);

// The remembered curves as a CSV file for spreadsheets as French users have
// them: UTF-8 with a byte-order mark, ';' between fields, decimal comma, CRLF.
// A header row ("génération", then each curve's run heading), then one row per
// generation from 0 to the last any curve computed; a column per curve in the
// order made; a generation a run did not compute is an empty cell. Values are
// the shortest decimals that read back exactly, and numbers in headers have
// the decimal comma too. With a launch of several populations, its memory
// rows give way to every one of its populations, in launch order, after the
// curves of earlier runs, each headed "Population 7 sur 10 — …".
std::string curvesCsv(const CurveStore &store, const RunLog &runs, const LaunchHistory *launch = nullptr);
