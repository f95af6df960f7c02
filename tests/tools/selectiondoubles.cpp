// Every double the selection run stores and publishes, for the cases of the
// selection tests and a sweep around them, one line per run, written in hex
// (exact) and as the panel shows it (thousandths). The desktop computes with
// x87 80-bit intermediates, WebAssembly with 128-bit software ones:
// scripts/web/test-models builds this both ways and compares the outputs.
// Plain C++, no Qt.
#include "selectionrun.h"

#include <cmath>
#include <cstdio>

namespace {

void printRun(const Scenario &in)
{
    SelectionOutcome out;
    const SelectionRefusal refusal = computeSelection(in, out);
    std::printf("f0=%g w=%g,%g,%g mu=%g,%g nbgen=%d refusal=%d\n", in.f0, in.forces.w11, in.forces.w12,
                in.forces.w22, in.forces.mu12, in.forces.mu21, in.nbgen, int(refusal));
    if (refusal != SelectionRefusal::None)
        return;
    const double published[] = {out.fi1, out.fi2, out.fi11, out.fi12, out.fi22, out.wi,
                                out.ff1, out.ff2, out.ff11, out.ff12, out.ff22, out.wf, out.wmoy};
    // As the panel shows them: rounded to the thousandth (exact in both
    // extended formats, so the rounding itself cannot differ).
    std::printf("  shown");
    for (double v : published)
        std::printf(" %.0Lf", std::nearbyint(static_cast<long double>(v) * 1000.0L));
    std::printf("\n  stored");
    for (double v : published)
        std::printf(" %a", v);
    for (int g = 0; g <= out.generations; ++g)
        std::printf(" %a", out.curve[g]);
    std::printf("\n");
}

} // namespace

int main()
{
    const double frequencies[] = {0.001, 0.01, 0.1, 0.2, 0.3, 0.5, 0.7, 0.9, 0.99};
    const Forces fitnesses[] = {{1, 1, 1}, {1, 1, 0}, {1, 0.9, 0.7}, {0.9, 1, 0.8}, {1, 0.5, 0.25},
                                {0.25, 1, 0.5}, {1.2, 1, 0.8}, {1, -1, 1}, {0.7, 0.9, 1}, {1, 1, 0.95}};
    const Forces rates[] = {{1, 1, 1, 0, 0}, {1, 1, 1, 0.01, 0.002}, {1, 1, 1, 1e-3, 1e-4}, {1, 1, 1, 1, 0}};
    for (double f0 : frequencies)
        for (const Forces &w : fitnesses)
            for (const Forces &mu : rates)
                for (int nbgen : {1, 37, 100, 200}) {
                    Scenario in;
                    in.f0 = f0;
                    in.nbgen = nbgen;
                    in.forces = w;
                    in.forces.mu12 = mu.mu12;
                    in.forces.mu21 = mu.mu21;
                    if (checkSelection(in) == SelectionRefusal::None)
                        printRun(in);
                }
    return 0;
}
