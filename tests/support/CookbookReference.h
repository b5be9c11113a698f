// Reference audio-EQ cookbook sections for the tests, designed straight from the published
// formulas in double precision and left unnormalised, so that the expected responses do not
// lean on the product code's filter design.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>

namespace velvra::test
{
struct Section
{
    double b0, b1, b2, a0, a1, a2;

    std::complex<double> at (double omega) const
    {
        const auto z1 = std::polar (1.0, -omega), z2 = z1 * z1;
        return (b0 + b1 * z1 + b2 * z2) / (a0 + a1 * z1 + a2 * z2);
    }
};

inline double omegaOf (double f, double sr) { return 2 * std::numbers::pi * f / sr; }

inline Section peakSection (double f, double gainDb, double q, double sr)
{
    const double w = omegaOf (f, sr), A = std::pow (10.0, gainDb / 40), al = std::sin (w) / (2 * q);
    return { 1 + al * A, -2 * std::cos (w), 1 - al * A, 1 + al / A, -2 * std::cos (w), 1 - al / A };
}

// Shelf with slope 1.
inline Section shelfSection (bool high, double f, double gainDb, double sr)
{
    const double w = omegaOf (f, sr), A = std::pow (10.0, gainDb / 40), c = std::cos (w);
    const double k = 2 * std::sqrt (A) * std::sin (w) / std::sqrt (2.0);
    if (high)
        return { A * ((A + 1) + (A - 1) * c + k), -2 * A * ((A - 1) + (A + 1) * c), A * ((A + 1) + (A - 1) * c - k),
                 (A + 1) - (A - 1) * c + k, 2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - k };
    return { A * ((A + 1) - (A - 1) * c + k), 2 * A * ((A - 1) - (A + 1) * c), A * ((A + 1) - (A - 1) * c - k),
             (A + 1) + (A - 1) * c + k, -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - k };
}

// High- or low-pass with α = sin ω / 1.414.
inline Section passSection (bool high, double f, double sr)
{
    const double w = omegaOf (f, sr), c = std::cos (w), al = std::sin (w) / 1.414;
    if (high)
        return { (1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + al, -2 * c, 1 - al };
    return { (1 - c) / 2, 1 - c, (1 - c) / 2, 1 + al, -2 * c, 1 - al };
}
} // namespace velvra::test
