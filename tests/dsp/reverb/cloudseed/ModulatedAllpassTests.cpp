/*
 * Tests one modulated all-pass stage on its own. The checks cover its pure delay without feedback,
 * energy preservation with feedback, and the range of its swept delay with and without
 * interpolation. A helper runs a buffer through the stage in chunks of at most kMaxChunkSize and
 * copies each chunk's output back in place.
 */
#include "dsp/reverb/cloudseed/ModulatedAllpass.h"

#include "dsp/reverb/ReverbTestTools.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <numeric>

namespace
{
std::vector<double> allpassImpulse (CloudSeed::ModulatedAllpass& stage, int length, bool modulated)
{
    return velvra::test::impulseResponse (length, [&] (double* b, int n)
                                          {
                                              for (int start = 0; start < n; start += CloudSeed::kMaxChunkSize)
                                              {
                                                  // The last chunk may be shorter than kMaxChunkSize
                                                  // when n is not a multiple of it.
                                                  const int count = std::min (CloudSeed::kMaxChunkSize, n - start);

                                                  if (modulated)
                                                      stage.ProcessWithMod (b + start, count);
                                                  else
                                                      stage.ProcessWithoutMod (b + start, count);

                                                  // The stage writes into its own output buffer, so
                                                  // the result is copied back over the input for the
                                                  // caller.
                                                  std::copy (stage.GetOutput(), stage.GetOutput() + count, b + start);
                                              }
                                          });
}
} // namespace

TEST (CloudSeedModulatedAllpass, WithoutFeedbackItDelaysByTheSampleDelay)
{
    juce::Random phases (3);

    for (int delay : { 1, 100, 3000 })
    {
        CloudSeed::ModulatedAllpass stage (phases);
        stage.SetSampleDelay (delay);
        const auto ir = allpassImpulse (stage, 4096, false);

        for (size_t i = 0; i < ir.size(); ++i)
            ASSERT_EQ (ir[i], static_cast<int> (i) == delay ? 1.0 : 0.0) << "delay " << delay << " sample " << i;
    }
}

TEST (CloudSeedModulatedAllpass, FeedbackKeepsItLossless)
{
    // An all-pass keeps the energy of an impulse: -g now, then (1 - g²) g^(k-1) every delay.
    juce::Random phases (4);
    CloudSeed::ModulatedAllpass stage (phases);
    stage.SetSampleDelay (100);
    stage.SetFeedback (0.7);
    const auto ir = allpassImpulse (stage, 8192, false);

    // With g = 0.7 the expected samples are -0.7 at 0, 0.51 at 100 and 0.357 at 200.
    EXPECT_NEAR (ir[0], -0.7, 1e-15);
    EXPECT_NEAR (ir[100], 1.0 - 0.49, 1e-15);
    EXPECT_NEAR (ir[200], (1.0 - 0.49) * 0.7, 1e-15);
    // The sum of squares is g² + (1 - g²)² / (1 - g²) = 0.49 + 0.51 = 1. The part of the tail past
    // 8192 samples, of order 0.49^81, is far below 1e-9.
    EXPECT_NEAR (std::inner_product (ir.begin(), ir.end(), ir.begin(), 0.0), 1.0, 1e-9);
}

TEST (CloudSeedModulatedAllpass, ModulatedDelaySweepsWithOrWithoutInterpolation)
{
    // Feedback 0 and a ramp input: the output reads back as i - delay(i). Without interpolation
    // the delay is the integer part of the sweep; with it, the fractional sweep itself.
    for (bool interpolate : { false, true })
    {
        juce::Random phases (5);
        CloudSeed::ModulatedAllpass stage (phases);
        stage.SetSampleDelay (500);
        // The bounds checked below expect the delay to stay within 500 ± 40 samples, so between
        // 460 and 540.
        stage.SetModAmount (40.0);
        stage.SetModRate (1.0 / 3000.0);
        stage.SetModulationEnabled (true);
        stage.SetInterpolationEnabled (interpolate);

        // A ramp input means each output value names the input index it came from, so the input
        // minus the output is the delay in use.
        std::vector<double> ramp (2048);
        double lowest = 1e9, highest = -1e9;
        bool fractional = false;

        for (int chunk = 0; chunk < 4; ++chunk)
        {
            for (size_t i = 0; i < ramp.size(); ++i)
                ramp[i] = static_cast<double> (chunk * 2048 + static_cast<int> (i));

            stage.ProcessWithMod (ramp.data(), 2048);

            // The first 600 samples of chunk 0 are skipped because, with delays up to 540, they
            // read from before the ramp began.
            for (size_t i = chunk == 0 ? 600 : 0; i < ramp.size(); ++i)
            {
                const double delay = ramp[i] - stage.GetOutput()[i];
                lowest = std::min (lowest, delay);
                highest = std::max (highest, delay);
                // A delay counts as fractional when it is more than 1e-9 away from the nearest
                // integer.
                fractional = fractional || std::abs (delay - std::round (delay)) > 1e-9;
            }
        }

        EXPECT_EQ (fractional, interpolate);
        EXPECT_GE (lowest, 460.0);
        EXPECT_LE (highest, 540.0);
        // These two checks require the sweep to come close to both ends of the ± 40 range, not
        // just stay inside it.
        EXPECT_LT (lowest, 462.0);
        // Without interpolation the delay is an integer part, which stays below the fractional
        // peak, so the upper threshold is one sample lower.
        EXPECT_GT (highest, interpolate ? 538.0 : 537.0);
    }
}
