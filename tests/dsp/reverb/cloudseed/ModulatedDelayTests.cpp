/*
 * Checks a modulated delay line two ways. With no modulation, its output must be the input shifted
 * by exactly the set delay, with zeros before the first delayed sample. With modulation, a ramp
 * input reveals the delay at each sample, and the extremes of that delay must sit at the base
 * delay plus and minus the modulation amount.
 */
#include "dsp/reverb/cloudseed/ModulatedDelay.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

TEST (CloudSeedModulatedDelay, FixedDelaysShiftTheInputExactly)
{
    juce::Random phases (1);
    std::vector<double> input (2048);

    for (size_t i = 0; i < input.size(); ++i)
        input[i] = phases.nextDouble() - 0.5;

    for (int delay : { 0, 1, 37, 1500 })
    {
        CloudSeed::ModulatedDelay line (48000, delay, phases);
        // ASSERT_EQ below demands bit-exact copies, so an integer delay without modulation must
        // not interpolate, and delay 0 must pass the input straight through.
        line.Process (input.data(), 2048);

        for (int i = 0; i < 2048; ++i)
            ASSERT_EQ (line.GetOutput()[i], i >= delay ? input[static_cast<size_t> (i - delay)] : 0.0)
                << "delay " << delay << " sample " << i;
    }
}

TEST (CloudSeedModulatedDelay, SweepCoversTheModulationDepth)
{
    // A ramp input reads back as i - delay(i), which shows the swept, interpolated delay.
    juce::Random phases (2);
    CloudSeed::ModulatedDelay line (48000, 1000, phases);
    line.SetModAmount (50.0);
    line.SetModRate (1.0 / 4800.0);

    std::vector<double> ramp (2048);
    double lowest = 1e9, highest = -1e9;

    for (int chunk = 0; chunk < 6; ++chunk)
    {
        for (size_t i = 0; i < ramp.size(); ++i)
            ramp[i] = static_cast<double> (chunk * 2048 + static_cast<int> (i));

        line.Process (ramp.data(), 2048);

        // The first chunk is skipped because the line is still filling: the output is zero there,
        // so ramp minus output would read the ramp itself (up to 2047) rather than a delay.
        if (chunk == 0)
            continue;

        for (size_t i = 0; i < ramp.size(); ++i)
        {
            const double delay = ramp[i] - line.GetOutput()[i];
            lowest = std::min (lowest, delay);
            highest = std::max (highest, delay);
        }
    }

    EXPECT_NEAR (lowest, 950.0, 0.5);
    EXPECT_NEAR (highest, 1050.0, 0.5);
}
