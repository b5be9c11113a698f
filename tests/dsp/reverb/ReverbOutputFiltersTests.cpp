// The reverb module's output high-pass and low-pass, measured with sines against the
// Butterworth response they are designed for.
#include "dsp/reverb/ReverbOutputFilters.h"

#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
using velvra::ReverbOutputFilters;
using velvra::test::sine;

// Second-order Butterworth through the bilinear transform, warped to meet the cutoff exactly.
double butterworthGain (double hz, double cutoffHz, double rate, bool highPass)
{
    // The ratio compares the prewarped probe and cutoff frequencies, tan(πf/fs) over tan(πfc/fs),
    // so it is exactly 1 at the cutoff at any rate; the high-pass mirrors it by taking the
    // reciprocal.
    const double ratio = std::tan (std::numbers::pi * hz / rate) / std::tan (std::numbers::pi * cutoffHz / rate);
    const double r4 = std::pow (highPass ? 1.0 / ratio : ratio, 4.0);
    // 1/√(1 + r⁴) is the second-order Butterworth magnitude: a 1000 Hz high-pass probed at 100 Hz
    // gives ratio ≈ 0.0999, r⁴ ≈ 10040 and a gain of about 0.00998, near -40 dB.
    return 1.0 / std::sqrt (1.0 + r4);
}

TEST (ReverbOutputFilters, CutsFollowTheButterworthResponse)
{
    struct Case
    {
        float lowCut, highCut;
        double probeHz;
        double expectedGain;
    };
    constexpr double rate = 48000.0;
    // Cuts at 20 Hz and 20000 Hz expect unity gain. The last case sets the low cut above the high
    // cut and expects a 2000 Hz high-pass times a 500 Hz low-pass.
    const Case cases[] {
        { 20.0f, 20000.0f, 50.0, 1.0 },    // both off
        { 20.0f, 20000.0f, 15000.0, 1.0 },
        { 1000.0f, 20000.0f, 100.0, butterworthGain (100.0, 1000.0, rate, true) },
        { 1000.0f, 20000.0f, 1000.0, std::sqrt (0.5) },
        { 1000.0f, 20000.0f, 8000.0, butterworthGain (8000.0, 1000.0, rate, true) },
        { 20.0f, 2000.0f, 8000.0, butterworthGain (8000.0, 2000.0, rate, false) },
        { 20.0f, 2000.0f, 2000.0, std::sqrt (0.5) },
        { 5000.0f, 100.0f, 300.0, butterworthGain (300.0, 2000.0, rate, true) * butterworthGain (300.0, 500.0, rate, false) },
    };

    for (const auto& c : cases)
    {
        const int n = 48000;
        auto left = sine (c.probeHz, rate, n);
        // The right channel gets the same sine so the test can check that both channels are
        // filtered identically.
        auto right = left;
        const auto in = left;

        ReverbOutputFilters filters;
        filters.prepare (rate);
        filters.process (left.data(), right.data(), n, c.lowCut, c.highCut);

        // The bounds 9600 and 38400 cover 0.2 s to 0.8 s at this rate, so the measurement leaves
        // out the start of the signal.
        const double gain = std::abs (velvra::test::responseAt (in, left, c.probeHz, rate, 9600, 38400));
        // Comparing in decibels makes the 0.1 dB tolerance relative, so a -40 dB stopband case is
        // held as tightly as a unity one.
        EXPECT_NEAR (20.0 * std::log10 (gain), 20.0 * std::log10 (c.expectedGain), 0.1)
            << c.lowCut << " / " << c.highCut << " Hz at " << c.probeHz;
        EXPECT_EQ (left, right);
    }
}

TEST (ReverbOutputFilters, EndsOfTheRangesLeaveTheSignalBitExact)
{
    auto left = sine (30.0, 44100.0, 4096), right = sine (19000.0, 44100.0, 4096);
    const auto inLeft = left, inRight = right;

    ReverbOutputFilters filters;
    filters.prepare (44100.0);
    // Cuts of 21 Hz and 19999 Hz sit just inside the ends of the ranges, yet the output must still
    // equal the input bit for bit.
    filters.process (left.data(), right.data(), 4096, 21.0f, 19999.0f);

    EXPECT_EQ (left, inLeft);
    EXPECT_EQ (right, inRight);
}
} // namespace
