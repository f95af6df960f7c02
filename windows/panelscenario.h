#pragma once

#include "scenario.h"

#include <QString>
#include <QStringList>

#include <functional>

// The control-panel variables a window reads, in the order it reads them:
// the allele names, then its numbers (the optional ones last).
QStringList panelVariables(RunModel model);

// The scenario a window would run from these panel texts (`text` gives each
// variable's text, "" for one the panel lacks), converted as the window
// converts them, in the same order, so that the first text that is not a
// number raises the same EConvertError. Optional numbers left blank take
// their defaults.
Scenario scenarioFromTexts(RunModel model, const std::function<QString(const QString &)> &text);
