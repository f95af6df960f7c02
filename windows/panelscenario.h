#pragma once

#include "scenario.h"

#include <QStringList>

class Panel;

// The control-panel variables a window reads, in the order it reads them:
// the allele names, then its numbers (the optional ones last).
QStringList panelVariables(RunModel model);

// The scenario a window would run from this control panel, converted as the
// window converts it, in the same order, so that the first text that is not
// a number raises the same EConvertError. Optional numbers left blank take
// their defaults.
Scenario scenarioFromPanel(RunModel model, const Panel &controls);
