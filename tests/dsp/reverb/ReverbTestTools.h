// Small measuring helpers for the reverb tests: impulse responses and their magnitude at a
// frequency, and the checks that a sample is exactly 0 or a normal finite number (no NaN, inf, subnormal).
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace velvra::test
{
// Runs process (double* buffer, int n) in place over a unit impulse followed by zeros.
template <typename Process>
std::vector<double> impulseResponse (int length, Process&& process)
{
    std::vector<double> buffer (static_cast<size_t> (length), 0.0);
    buffer[0] = 1.0;
    process (buffer.data(), length);
    return buffer;
}

// |H(f)| from an impulse response (its DTFT at f), exact up to the truncated tail.
inline double magnitudeAt (const std::vector<double>& ir, double hz, double sampleRate)
{
    const double w = 2.0 * std::numbers::pi * hz / sampleRate;
    std::complex<double> sum;

    for (size_t n = 0; n < ir.size(); ++n)
        sum += ir[n] * std::polar (1.0, -w * static_cast<double> (n));

    return std::abs (sum);
}

inline bool isSilent (double x)
{
    return std::fpclassify (x) == FP_ZERO;
}

inline bool isCleanSample (double x)
{
    return isSilent (x) || std::isnormal (x);
}
} // namespace velvra::test
