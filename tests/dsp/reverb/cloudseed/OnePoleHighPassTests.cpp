/*
 * Checks a one-pole high-pass at 48 kHz with a 20 Hz cutoff. Its impulse response must show
 * near-zero gain at DC and about unity gain at 5 kHz. ClearBuffers must leave no state that still
 * sounds once silence follows.
 */
#include "dsp/reverb/cloudseed/OnePoleHighPass.h"

#include "dsp/reverb/ReverbTestTools.h"

#include <gtest/gtest.h>

TEST (AudioLibOnePoleHighPass, BlocksDcAndPassesHighFrequencies)
{
    AudioLib::OnePoleHighPass filter (48000.0, 20.0);
    // The 2^17-sample response is long enough for the 20 Hz pole's tail to fade before the
    // spectrum is read.
    const auto ir = velvra::test::impulseResponse (1 << 17, [&] (double* b, int n) { filter.Process (b, b, n); });
    EXPECT_NEAR (velvra::test::magnitudeAt (ir, 0.0, 48000.0), 0.0, 1e-6);
    EXPECT_NEAR (velvra::test::magnitudeAt (ir, 5000.0, 48000.0), 1.0, 2e-3);
}

TEST (AudioLibOnePoleHighPass, ClearedFilterFedSilenceIsSilent)
{
    AudioLib::OnePoleHighPass filter (48000.0, 20.0);
    std::vector<double> buffer (4800, 0.5); // a DC step charges the inner low-pass
    filter.Process (buffer.data(), buffer.data(), 4800);

    filter.ClearBuffers();
    std::fill (buffer.begin(), buffer.end(), 0.0);
    filter.Process (buffer.data(), buffer.data(), 4800);
    EXPECT_TRUE (std::all_of (buffer.begin(), buffer.end(), velvra::test::isSilent));
}
