#pragma once

#include "driftpopulations.h"
#include "launchhistory.h"

#include <optional>
#include <vector>

class QWidget;

// Computes a launch's histories, then its theory (launchTheory), on worker
// threads while the user-interface thread keeps painting; a launch still
// running after a third of a second shows a progress bar with "Annuler" over
// `parent`. Returns the launch as `run` records it, its theory attached, or
// nothing when it was cancelled during either (by the button or through
// control.cancel); rethrows what the computation threw.
std::optional<LaunchHistory> computeWhilePainting(QWidget *parent, const DriftPlan &plan,
                                                  const std::vector<uint32_t> &seeds, const RunRecord &run,
                                                  LaunchControl &control);
