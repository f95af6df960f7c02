#include "fixationprobability.h"

#include "decimaltext.h"
#include "sizeschedule.h"

#include "wrightfisherchain.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <vector>

namespace {

// The exponent g(x) = -4N (a x + b x²/2) of ψ.
struct Exponent {
    double c1 = 0;  // -4N a
    double c2 = 0;  // -4N b / 2
    double operator()(double x) const { return c1 * x + c2 * x * x; }
};

// log(e^x + e^y) without overflow.
double logAdd(double x, double y)
{
    if (x == -INFINITY)
        return y;
    if (y == -INFINITY)
        return x;
    const double top = std::max(x, y);
    return top + std::log1p(std::exp(-std::abs(x - y)));
}

// Eight-point Gauss-Legendre nodes and weights on [-1, 1] (Abramowitz and
// Stegun, table 25.4), symmetric pairs.
constexpr double kNodes[4] = {0.1834346424956498, 0.5255324099163290, 0.7966664774136267,
                              0.9602898564975363};
constexpr double kWeights[4] = {0.3626837833783620, 0.3137066661925261, 0.2223810344533745,
                                0.1012285362903763};

// log ∫lo^hi e^(g - shift) by composite Gauss-Legendre: hi - lo split into
// pieces on which g varies by about 1 at most, as g is monotone on [lo, hi]
// and varies there by less than kSpan.
double logIntegralPiece(const Exponent &g, double lo, double hi, double shift)
{
    constexpr int kPieces = 128;
    const double width = (hi - lo) / kPieces;
    double sum = 0;
    for (int k = 0; k < kPieces; ++k) {
        const double centre = lo + (k + 0.5) * width;
        for (int i = 0; i < 4; ++i)
            for (double side : {-1.0, 1.0})
                sum += kWeights[i] * std::exp(g(centre + side * kNodes[i] * width / 2) - shift);
    }
    return std::log(sum * width / 2);
}

// log ∫0^y e^g. Only where g is within kSpan of its largest value on [0, y]
// does the integrand count (e^-kSpan is far below a double's precision), so
// the integral is taken there, on pieces where g is monotone.
double logIntegral(const Exponent &g, double y)
{
    constexpr double kSpan = 60;
    std::vector<double> cuts = {0, y};
    if (g.c2 != 0) {
        const double vertex = -g.c1 / (2 * g.c2);
        if (vertex > 0 && vertex < y)
            cuts.push_back(vertex);
    }
    double top = -INFINITY;
    for (double x : cuts)
        top = std::max(top, g(x));
    // Where g = top - kSpan: roots of c2 x² + c1 x + (kSpan - top) = 0.
    const double c0 = kSpan - top;
    if (g.c2 == 0) {
        if (g.c1 != 0)
            cuts.push_back(-c0 / g.c1);
    } else {
        const double discriminant = g.c1 * g.c1 - 4 * g.c2 * c0;
        if (discriminant >= 0) {
            const double root = std::sqrt(discriminant);
            cuts.push_back((-g.c1 - root) / (2 * g.c2));
            cuts.push_back((-g.c1 + root) / (2 * g.c2));
        }
    }
    std::erase_if(cuts, [y](double x) { return !(x >= 0 && x <= y); });
    std::sort(cuts.begin(), cuts.end());

    double total = -INFINITY;
    for (size_t i = 0; i + 1 < cuts.size(); ++i) {
        const double lo = cuts[i], hi = cuts[i + 1];
        if (hi > lo && g(lo + (hi - lo) / 2) >= top - kSpan)
            total = logAdd(total, logIntegralPiece(g, lo, hi, top));
    }
    return top + total;
}

} // namespace

double fixationProbability(const Forces &forces, int effectif, double f0)
{
    if (!(f0 > 0))
        return 0;
    if (f0 >= 1)
        return 1;
    const double largest = std::max({forces.w11, forces.w12, forces.w22});
    const double w11 = forces.w11 / largest, w12 = forces.w12 / largest, w22 = forces.w22 / largest;
    const double a = w12 - w22;
    const double b = w11 - 2 * w12 + w22;
    if (forces.selectionNeutral() || (a == 0 && b == 0))
        return f0;
    const double fourN = 4.0 * effectif;
    const Exponent g{-fourN * a, -fourN * b / 2};
    const double u = std::exp(logIntegral(g, f0) - logIntegral(g, 1));
    return std::clamp(u, 0.0, 1.0);
}

namespace {

struct KnownFixation {
    Forces forces;
    int effectif = 0;
    double f0 = 0;
    FixationOutlook outlook;

    bool answers(const Forces &f, int n, double p) const
    {
        return n == effectif && p == f0 && f.w11 == forces.w11 && f.w12 == forces.w12 && f.w22 == forces.w22;
    }
};

bool chainHolds(const Forces &forces, int effectif)
{
    return forces.withoutMutation() && effectif >= 1 && effectif <= WrightFisherChain::kMaxGenes / 2;
}

} // namespace

FixationOutlook eventualFixation(const Forces &forces, int effectif, double f0)
{
    // Without selection, f0 is the model's exact value at any N: the expected
    // frequency never moves and the chain ends absorbed (Kimura 1962).
    if (!chainHolds(forces, effectif))
        return {fixationProbability(forces, effectif, f0), forces.none()};
    // A launch and its summary ask the same; at 2N = 1000 an answer costs a
    // tenth of a second.
    static std::mutex lock;
    static std::deque<KnownFixation> known;
    constexpr size_t kKept = 8;
    {
        const std::lock_guard guard(lock);
        for (const KnownFixation &k : known)
            if (k.answers(forces, effectif, f0))
                return k.outlook;
    }
    FixationOutlook outlook{WrightFisherChain(effectif, f0, forces).eventualFixation(), true};
    if (std::isnan(outlook.probability))
        outlook = {fixationProbability(forces, effectif, f0), forces.none()};
    const std::lock_guard guard(lock);
    known.push_front({forces, effectif, f0, outlook});
    if (known.size() > kKept)
        known.pop_back();
    return outlook;
}

std::optional<FixationOutlook> statedFixation(const Scenario &scenario)
{
    // Mutation or migrants bring a lost allele back: nothing is fixed for
    // good; the chain and Kimura's value of a constant N follow no schedule,
    // and count genes of individuals formed at random.
    if (!scenario.forces.withoutMutation() || scenario.migration > 0 || hasSizeSchedule(scenario)
        || scenario.consang > 0 || scenario.autof > 0)
        return std::nullopt;
    return eventualFixation(scenario.forces, scenario.effectif, scenario.f0);
}

DriftForecast driftForecast(const Forces &forces, int effectif, double f0, int generation)
{
    ChainDistributions chain;
    if (chainHolds(forces, effectif)) {
        Scenario lone;
        lone.model = RunModel::Drift;
        lone.forces = forces;
        lone.effectif = effectif;
        lone.f0 = f0;
        chain = chainDistributions(RunRecord(lone), generation);
    }
    return driftForecast(eventualFixation(forces, effectif, f0), chain, generation);
}

DriftForecast driftForecast(const FixationOutlook &eventual, const ChainDistributions &chain, int generation)
{
    DriftForecast forecast;
    forecast.eventual = eventual;
    if (generation >= 0 && size_t(generation) < chain.size()) {
        const std::vector<double> &distribution = chain[size_t(generation)];
        forecast.atGeneration = DriftForecast::Shares{distribution.back(), distribution.front()};
    }
    return forecast;
}

std::string forecastSentence(const DriftForecast &forecast, const std::string &allele1)
{
    const std::string eventual = percentDigits(forecast.eventual.probability) + " %";
    if (!forecast.atGeneration)
        return (forecast.eventual.exact ? "Théorie exacte (dérive neutre) : à terme, '"
                                        : "Théorie (approximation de Kimura) : à terme, '")
               + allele1 + "' fixé dans " + eventual + " des populations.";
    return "Théorie exacte (chaîne de Markov) à cette génération : fixé dans "
           + percentDigits(forecast.atGeneration->fixed) + " %, perdu dans "
           + percentDigits(forecast.atGeneration->lost) + " % ; à terme, '" + allele1 + "' fixé dans " + eventual + ".";
}

