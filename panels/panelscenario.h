#pragma once

#include "scenario.h"

#include <QStringList>

#include <vector>

class Panel;

// The control-panel variables a window reads, in the order it reads them:
// the allele names, then its numbers (the optional ones last).
QStringList panelVariables(RunModel model);
// The optional variables a window reads besides those above (the genotypes
// of generation 0 in the selection window, in f0's place; migration, sizes
// and the mating system in the drift window, last): a saved scenario keeps
// them only when given, so that a file saved from an older panel, and
// opening it, stay as they were.
QStringList panelAdditions(RunModel model);
// The text an addition takes when a scenario file leaves it out, as the
// shipped panels start: "0" for consang and autof, blank for the others.
QString additionDefault(const QString &name);

// The sizes of an "effectifs" text: whole numbers separated by blanks or
// semicolons ("1000 11; 11 500"); raises EConvertError with a French
// message naming the field for anything else. Blank: no list.
std::vector<int> sizesFromText(const QString &text);

// Reads the control panel into `scenario` for its window (scenario.model), in
// the window's order; the first text that is not a number raises EConvertError,
// the fields read before it already stored. Optional numbers left blank take
// their defaults.
void readScenario(const Panel &controls, Scenario &scenario);
// The scenario a window would run from this control panel, read as above.
Scenario scenarioFromPanel(RunModel model, const Panel &controls);
