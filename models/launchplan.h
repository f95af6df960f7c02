#pragma once

#include "driftpopulations.h"
#include "scenario.h"

// What a drift launch computes for an accepted scenario: its populations over
// generationsFor(nbgen) generations, with the scenario's forces, migration,
// sizes and mating system. The window launches this plan, and a test that
// replays a lesson launches the same.
DriftPlan launchPlanOf(const Scenario &scenario);
