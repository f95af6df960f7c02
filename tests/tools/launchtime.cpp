// The time of one drift launch, computed by the models alone, for the note's
// side-by-side figures, and a checksum of every frequency of every history:
// the same program built for this machine and, with emscripten, for
// WebAssembly (run by Node.js, Chromium's engine) must print the same sum.
//   launchtime N POPULATIONS GENERATIONS THREADS [GENERATIONS_PER_STEP]
// BRALUNE_NOYAU=portable picks the kernel a browser has. Plain C++, no Qt.
#include "driftpopulations.h"
#include "seedclock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fprintf(stderr, "launchtime N POPULATIONS GENERATIONS THREADS [GENERATIONS_PER_STEP]\n");
        return 2;
    }
    DriftPlan plan{std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[1]), 0.5};
    plan.generationsPerStep = argc > 5 ? std::atoi(argv[5]) : 0;
    const std::vector<uint32_t> seeds = seededLaunchSeeds(4821, plan.populations, plan.generations);
    const auto start = std::chrono::steady_clock::now();
    const std::optional<DriftTrajectories> launch = computeLaunch(plan, seeds, std::atoi(argv[4]));
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    // FNV-1a over the bits of every frequency, population by population.
    uint64_t sum = 14695981039346656037u;
    for (int i = 0; i < plan.populations; ++i)
        for (int g = 0; g <= plan.generations; ++g) {
            const double p = launch->at(i, g);
            uint64_t bits;
            std::memcpy(&bits, &p, sizeof bits);
            for (int b = 0; b < 8; ++b)
                sum = (sum ^ ((bits >> (8 * b)) & 0xff)) * 1099511628211u;
        }
    std::printf("N=%d populations=%d generations=%d: %.0f ms, checksum %016llx\n", plan.effectif, plan.populations,
                plan.generations, ms, static_cast<unsigned long long>(sum));
    return 0;
}
