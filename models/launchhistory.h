#pragma once

#include "driftpopulations.h"
#include "runrecord.h"

#include <cstdint>
#include <memory>
#include <vector>

struct LaunchTheory;

// A launch of several drift populations as a window keeps it beside its curve
// store: what it was run with and every history, for the summary and the export.
struct LaunchHistory {
    RunRecord run;  // names and parameters; launch identifies the memory rows it filled
    DriftTrajectories trajectories;
    // What the views show of theory beside it (launchtheory.h), computed with
    // the launch; null until then.
    std::shared_ptr<const LaunchTheory> theory;
    // The readings the launch drew from (launchReadings), from which the
    // individuals' view recomputes who descends from whom.
    std::vector<uint32_t> readings;
};

// "Population 7 sur 10 — " followed by the run's heading, numbers with the separator given.
std::string populationHeading(const RunRecord &run, int population, int populations, char separator);
