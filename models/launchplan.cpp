#include "launchplan.h"

#include "generations.h"
#include "sizeschedule.h"

DriftPlan launchPlanOf(const Scenario &scenario)
{
    DriftPlan plan{scenario.populations, generationsFor(scenario.nbgen), scenario.effectif, scenario.f0,
                   scenario.forces};
    plan.migration = scenario.migration;
    plan.psource = scenario.psource;
    if (hasSizeSchedule(scenario))
        plan.sizes = sizeSchedule(scenario, plan.generations);
    plan.mating = {scenario.consang, scenario.autof};
    return plan;
}
