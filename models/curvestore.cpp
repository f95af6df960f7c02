#include "curvestore.h"

void CurveStore::startCurve(double f0)
{
    lastGeneration[0] = lastGeneration[numcourbe] = kStandardGenerations;
    recordGeneration(0, f0);
}

void CurveStore::recordGeneration(int g, double value)
{
    courbes[0][g] = value;
    courbes[numcourbe][g] = value;
    if (g > kStandardGenerations)
        lastGeneration[0] = lastGeneration[numcourbe] = g;
}

void CurveStore::advance()
{
    numcourbe = numcourbe + 1;
    if (numcourbe > kMemoryRows)
        numcourbe = 1;
}

void CurveStore::emptyMemory()
{
    raz = true;
    for (int r = 1; r <= kMemoryRows; ++r)
        courbes[r][0] = kEmptyMark;
    numcourbe = 1;
}

int CurveStore::earlierCurves() const
{
    if (raz)
        return 0;
    int held = 0;
    for (int r = 1; r <= kMemoryRows; ++r)
        held += holdsCurve(r);
    return held > 0 ? held - 1 : 0;
}
