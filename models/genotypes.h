#pragma once

// Genotype frequencies from the allele frequencies p and q: p², 2pq and q²,
// each formed with extended intermediates and rounded once to double.
struct Genotypes {
    double f11 = 0, f12 = 0, f22 = 0;
};

inline Genotypes genotypesOf(double p, double q)
{
    using ld = long double;
    return {static_cast<double>(ld(p) * p), static_cast<double>(ld(2) * p * q), static_cast<double>(ld(q) * q)};
}

// The same for a population where q is 1 - p.
inline Genotypes genotypesOf(double p)
{
    return genotypesOf(p, static_cast<double>(1 - static_cast<long double>(p)));
}
