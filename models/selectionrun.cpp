#include "selectionrun.h"

#include "genotypes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

using ld = long double;

// Mean fitness ((w11·p)·p + ((2·w12)·p)·q) + (w22·q)·q, rounded once.
double meanFitness(const Forces &w, double p, double q)
{
    return static_cast<double>((ld(w.w11) * p * p + ld(2) * w.w12 * p * q) + ld(w.w22) * q * q);
}

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

SelectionRefusal checkSelection(const Scenario &in)
{
    if ((ld(in.forces.w11) + in.forces.w12) + in.forces.w22 == 0)
        return SelectionRefusal::ZeroFitnessSum;
    if (in.f0 == 1 || in.f0 == 0)
        return SelectionRefusal::SingleAllele;
    if (!nbgenAccepted(in.nbgen))
        return SelectionRefusal::GenerationsOutOfRange;
    if (checkMutation(in.forces) != ForcesCheck::Accepted)
        return SelectionRefusal::MutationOutOfRange;
    return SelectionRefusal::None;
}

SelectionRefusal computeSelection(const Scenario &in, SelectionOutcome &out)
{
    double p = in.f0;
    double q = static_cast<double>(1 - ld(p));

    out.fi1 = p;
    out.fi2 = q;
    const Genotypes initial = genotypesOf(p, q);
    out.fi11 = initial.f11;
    out.fi12 = initial.f12;
    out.fi22 = initial.f22;
    const Forces &forces = in.forces;
    out.wmoy = meanFitness(forces, p, q);
    out.wi = out.wmoy;
    if (!allFinite({q, out.fi11, out.fi12, out.fi22, out.wi}))
        return SelectionRefusal::Overflow;

    out.generations = generationsFor(in.nbgen);
    out.curve[0] = in.f0;
    for (int i = 1; i <= out.generations; ++i) {
        q = static_cast<double>(1 - ld(p));
        out.wmoy = meanFitness(forces, p, q);
        const double t = static_cast<double>((ld(forces.w11) * p + ld(forces.w12) * q) * p);
        if (out.wmoy != 0) {
            p = static_cast<double>(ld(t) / out.wmoy);
            q = static_cast<double>(1 - ld(p));
        } else {
            // No fitness left in the population: both alleles vanish.
            p = 0;
            q = 0;
        }
        if (!forces.withoutMutation()) {
            p = afterMutation(forces, p);
            q = static_cast<double>(1 - ld(p));
        }
        if (!allFinite({out.wmoy, t, p, q}))
            return SelectionRefusal::Overflow;
        out.curve[i] = p;
        if (i == in.nbgen) {
            out.ff1 = p;
            out.ff2 = q;
            const Genotypes last = genotypesOf(p, q);
            out.ff11 = last.f11;
            out.ff12 = last.f12;
            out.ff22 = last.f22;
            out.wf = out.wmoy;
            if (!allFinite({out.ff11, out.ff12, out.ff22}))
                return SelectionRefusal::Overflow;
        }
    }
    return SelectionRefusal::None;
}

void recordSelection(const Scenario &in, const SelectionOutcome &out, CurveStore &store)
{
    store.startCurve(in.f0);
    for (int i = 1; i <= out.generations; ++i)
        store.recordGeneration(i, out.curve[i]);
    store.advance();
}
