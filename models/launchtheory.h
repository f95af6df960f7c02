#pragma once

#include "chaindistributions.h"
#include "driftmoments.h"
#include "fixationprobability.h"
#include "generationseries.h"
#include "launchhistory.h"
#include "summarytable.h"

#include <functional>
#include <optional>
#include <vector>

// Everything the views show of theory beside a launch's histories, computed
// once with the launch, off the interface thread, and kept with its record:
// the results, the graph's theory layer, the summary and the exports only
// read it, so no paint waits on a model.
struct LaunchTheory {
    DriftTheoryCurve curve;  // "Courbe théorique" over the launch's generations (driftTheoryCurve)
    ChainDistributions chain;  // the exact chain over the same generations (chainDistributions)
    std::optional<FixationOutlook> fixation;  // statedFixation: none where no allele stays fixed for good
    // Beside the tally of the generation shown, wherever there is a fixation.
    std::optional<DriftForecast> forecast;
    // The "Bilan des populations" of a launch of several populations (empty
    // for one): its table at each generation 0..lastShown, and its series.
    struct Summary {
        int lastShown = 0;  // the last generation the window showed: nbgen, as far as the launch ran
        std::vector<SummaryTable> tables;
        std::vector<SeriesGroup> series;
    } summary;
};

// The theory of a launch from its record and histories. goOn, when given, is
// asked between the pieces: once it says false, nothing more is computed and
// nothing is returned (a cancelled launch).
std::optional<LaunchTheory> launchTheory(const LaunchHistory &launch, const std::function<bool()> &goOn = {});
