// Measurements on rendered test signals: sine generation, the complex response at one frequency,
// the frequency of a steady tone, pitch offsets in cents and finiteness.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace velvra::test
{
inline std::vector<float> sine (double frequency, double sampleRate, int length, double amplitude = 0.5)
{
    std::vector<float> x (static_cast<size_t> (length));
    for (int n = 0; n < length; ++n)
        x[static_cast<size_t> (n)] = static_cast<float> (amplitude * std::cos (2.0 * std::numbers::pi * frequency * n / sampleRate));
    return x;
}

// Single-bin DFT of x[start, start + length) at frequency; exact for a whole number of cycles.
inline std::complex<double> bin (const std::vector<float>& x, double frequency, double sampleRate, int start, int length)
{
    std::complex<double> sum;
    for (int n = start; n < start + length; ++n)
        sum += static_cast<double> (x[(size_t) n]) * std::polar (1.0, -2.0 * std::numbers::pi * frequency * n / sampleRate);
    return sum;
}

// Complex gain from input to output at one frequency, over a window that holds whole cycles.
inline std::complex<double> responseAt (const std::vector<float>& input, const std::vector<float>& output, double frequency,
                                        double sampleRate, int start, int length)
{
    return bin (output, frequency, sampleRate, start, length) / bin (input, frequency, sampleRate, start, length);
}

// Frequency of a steady tone from its rising zero crossings (linearly interpolated), in Hz.
inline double toneFrequency (const std::vector<float>& x, double sampleRate, int start, int length)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (int n = start + 1; n < start + length; ++n)
    {
        const double a = x[static_cast<size_t> (n) - 1], b = x[static_cast<size_t> (n)];
        if (a < 0.0 && b >= 0.0)
        {
            const double t = (n - 1) + a / (a - b);
            if (crossings == 0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    return crossings > 1 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

inline double centsBetween (double frequency, double reference)
{
    return 1200.0 * std::log2 (frequency / reference);
}

inline bool allFinite (const std::vector<float>& x)
{
    for (float v : x)
        if (! std::isfinite (v))
            return false;
    return true;
}
} // namespace velvra::test
