#include "forces.h"

#include <algorithm>
#include <cmath>

namespace {

using ld = long double;

bool rateAccepted(double mu)
{
    return mu >= 0 && mu <= 1;
}

// Fixed points of afterForces in [0, 1]: the zeros of afterForces(p) - p,
// found by their sign changes on a fine grid and then by bisection. The
// numerator of that difference is a cubic in p, so no more than three.
std::vector<double> fixedPoints(const Forces &forces)
{
    const auto gap = [&](double p) { return afterForces(forces, p) - p; };
    constexpr int kSteps = 4096;
    std::vector<double> points;
    double previous = 0, previousGap = gap(0);
    if (previousGap == 0)
        points.push_back(0);
    for (int i = 1; i <= kSteps; ++i) {
        const double p = double(i) / kSteps;
        const double g = gap(p);
        if (g == 0) {
            points.push_back(p);
        } else if ((g > 0) != (previousGap > 0) && previousGap != 0) {
            double lo = previous, hi = p;
            const bool rising = g > 0;
            for (int k = 0; k < 200 && lo < hi; ++k) {
                const double mid = lo + (hi - lo) / 2;
                if (mid == lo || mid == hi)
                    break;
                ((gap(mid) > 0) == rising ? hi : lo) = mid;
            }
            points.push_back(lo + (hi - lo) / 2);
        }
        previous = p;
        previousGap = g;
    }
    return points;
}

std::optional<double> inside(double p)
{
    if (p > 0 && p < 1)
        return p;
    return std::nullopt;
}

} // namespace

ForcesCheck checkMutation(const Forces &forces)
{
    if (!rateAccepted(forces.mu12) || !rateAccepted(forces.mu21))
        return ForcesCheck::MutationOutOfRange;
    return ForcesCheck::Accepted;
}

ForcesCheck checkForces(const Forces &forces)
{
    if (!(forces.w11 >= 0) || !(forces.w12 >= 0) || !(forces.w22 >= 0))
        return ForcesCheck::NegativeFitness;
    if (forces.w11 == 0 && forces.w12 == 0 && forces.w22 == 0)
        return ForcesCheck::AllFitnessesZero;
    return checkMutation(forces);
}

double afterSelection(const Forces &forces, double p)
{
    if (forces.selectionNeutral())
        return p;
    const ld q = 1 - ld(p);
    const ld mean = ld(forces.w11) * p * p + 2 * ld(forces.w12) * p * q + ld(forces.w22) * q * q;
    if (mean == 0)
        return p;
    return static_cast<double>(p * (p * ld(forces.w11) + q * forces.w12) / mean);
}

double afterMutation(const Forces &forces, double p)
{
    if (forces.withoutMutation())
        return p;
    return static_cast<double>((1 - ld(forces.mu12)) * p + ld(forces.mu21) * (1 - ld(p)));
}

std::vector<double> deterministicCurve(const Forces &forces, double f0, int generations)
{
    std::vector<double> curve(size_t(std::max(0, generations)) + 1);
    curve[0] = f0;
    for (size_t t = 1; t < curve.size(); ++t)
        curve[t] = afterForces(forces, curve[t - 1]);
    return curve;
}

double driftStandardDeviation(double f0, int effectif, int t)
{
    // Wright 1931: heterozygosity decays by 1 - 1/2N each generation.
    const double kept = std::pow(1 - 1 / (2.0 * effectif), t);
    return std::sqrt(std::max(0.0, f0 * (1 - f0) * (1 - kept)));
}

std::optional<double> equilibriumFrequency(const Forces &forces, double f0)
{
    // Without forces every frequency stays put: there is no equilibrium to show.
    if (forces.none())
        return std::nullopt;
    const bool monotone = forces.w11 >= 0 && forces.w12 >= 0 && forces.w22 >= 0
                          && ld(forces.mu12) + forces.mu21 <= 1;
    if (!monotone) {
        // Follow the curve until it settles.
        double p = f0;
        for (int t = 0; t < 100'000; ++t) {
            const double next = afterForces(forces, p);
            if (!std::isfinite(next))
                return std::nullopt;
            if (std::abs(next - p) <= 1e-13)
                return inside(next);
            p = next;
        }
        return std::nullopt;
    }
    // With nonnegative fitnesses the selection map is increasing, and so is
    // mutation when mu12 + mu21 <= 1: the curve then moves steadily toward the
    // nearest fixed point in the direction it starts in.
    const double start = std::clamp(f0, 0.0, 1.0);
    const double move = afterForces(forces, start) - start;
    if (move == 0)
        return inside(start);
    const std::vector<double> points = fixedPoints(forces);
    if (move > 0) {
        for (double point : points)
            if (point > start)
                return inside(point);
        return std::nullopt;
    }
    for (auto it = points.rbegin(); it != points.rend(); ++it)
        if (*it < start)
            return inside(*it);
    return std::nullopt;
}

std::vector<double> unstableEquilibria(const Forces &forces)
{
    std::vector<double> unstable;
    if (!(forces.w11 >= 0 && forces.w12 >= 0 && forces.w22 >= 0) || forces.none())
        return unstable;
    for (double point : fixedPoints(forces)) {
        if (!(point > 0 && point < 1))
            continue;
        // The slope by a centred difference; at a crossing of slope 1 the
        // point is neither clearly stable nor unstable, and not shown as such.
        const double h = std::min({1e-6, point / 2, (1 - point) / 2});
        const double slope = (afterForces(forces, point + h) - afterForces(forces, point - h)) / (2 * h);
        if (slope > 1 + 1e-6)
            unstable.push_back(point);
    }
    return unstable;
}
