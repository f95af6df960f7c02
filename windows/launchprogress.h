#pragma once

#include "driftpopulations.h"

#include <optional>
#include <vector>

class QWidget;

// Computes a launch's histories on worker threads while the user-interface
// thread keeps painting; a launch still running after a third of a second
// shows a progress bar with "Annuler" over `parent`. Returns nothing when it
// was cancelled (by the button or through control.cancel); rethrows what the
// computation threw.
std::optional<DriftTrajectories> computeWhilePainting(QWidget *parent, const DriftPlan &plan,
                                                      const std::vector<uint32_t> &seeds, LaunchControl &control);
