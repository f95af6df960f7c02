#include "graphmapping.h"

#include "curvestore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Far beyond any surface or page, small enough to keep later sums in range.
constexpr long double kPixelLimit = 1 << 24;

int clampToInt(long long value)
{
    return int(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max()));
}

} // namespace

bool plotsGenerations(int nbgen)
{
    return nbgen >= 1 && nbgen <= CurveStore::kLastColumn;
}

int tickStep(int nbgen)
{
    if (nbgen <= 10)
        return 1;
    if (nbgen <= 20)
        return 2;
    if (nbgen <= 50)
        return 5;
    // Beyond 100 generations, numbers every 10 would run into each other.
    if (nbgen <= 100)
        return 10;
    return 20;
}

int generationX(const GraphLayout &layout, int g, int nbgen)
{
    // 64-bit so that no width can overflow; equal to the 32-bit result whenever that exists.
    return clampToInt(layout.left + (static_cast<long long>(g) * layout.width) / nbgen);
}

int frequencyY(const GraphLayout &layout, double v)
{
    const long double scaled = static_cast<long double>(layout.height) * v / layout.echelley;
    long double rounded = std::nearbyint(scaled);
    if (std::isnan(rounded))
        rounded = 0;
    rounded = std::clamp(rounded, -kPixelLimit, kPixelLimit);
    return clampToInt(static_cast<long long>(layout.top) + layout.height - static_cast<long long>(rounded));
}

int gridLineY(const GraphLayout &layout, int tenths)
{
    return clampToInt(static_cast<long long>(layout.top) + layout.height
                      - (static_cast<long long>(tenths) * layout.height) / 10);
}
