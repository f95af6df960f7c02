// The CSV of the Buri example with seed 4821, computed by the models alone,
// written to seed-4821.csv: the same bytes on Linux and on Windows is what a
// seed promises (tst_scenariofile checks the program's export against its
// sha256). Plain C++, so that it cross-builds without Qt:
//   x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Imodels tests/tools/seedcsv.cpp
//       models/*.cpp -static -pthread -o seedcsv.exe
//   wine seedcsv.exe && sha256sum seed-4821.csv
#include "curvescsv.h"
#include "driftpopulations.h"
#include "launchhistory.h"
#include "seedclock.h"

#include <cstdio>

int main()
{
    // The Buri example with seed 4821, on two threads.
    RunRecord run;
    run.model = RunModel::Drift;
    run.nomall1 = "bw75";
    run.nomall2 = "bw";
    run.nbgen = 19;
    run.effectif = 16;
    run.f0 = 0.5;
    run.populations = 107;
    run.seed = 4821;
    const DriftPlan plan{107, generationsFor(19), 16, 0.5, Forces{}};
    std::optional<DriftTrajectories> histories =
        computeLaunch(plan, seededLaunchSeeds(4821, plan.populations, plan.generations), 2);
    CurveStore store;
    store.emptyMemory();
    RunLog runs;
    DriftLaunch done = recordLaunch(std::move(*histories), store, [&](int row, const DriftResult &r, int i) {
        RunRecord one = run;
        one.lossGeneration = r.lossGeneration;
        one.allele1Lost = r.allele1Lost;
        one.population = i + 1;
        one.launch = 1;
        runs.record(row, one);
    });
    LaunchHistory launch{run, std::move(done.trajectories)};
    launch.run.launch = 1;
    const std::string csv = curvesCsv(store, runs, &launch);
    // Binary: a text-mode stream on Windows would double the CSV's CRs.
    std::FILE *out = std::fopen("seed-4821.csv", "wb");
    std::fwrite(csv.data(), 1, csv.size(), out);
    return std::fclose(out);
}
