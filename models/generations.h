#pragma once

#include "curvestore.h"

#include <algorithm>

// The numbers of generations a pupil may ask the graph to show.
constexpr int kMinNbgen = 1;
constexpr int kMaxNbgen = CurveStore::kLastColumn;

// How many generations a run computes: always 100, or nbgen when it asks for more.
inline int generationsFor(int nbgen)
{
    return std::max(CurveStore::kStandardGenerations, nbgen);
}

// Whether a run accepts to show nbgen generations.
inline bool nbgenAccepted(int nbgen)
{
    return nbgen >= kMinNbgen && nbgen <= kMaxNbgen;
}
