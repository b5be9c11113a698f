/*
 * Times an impulse through the seeded all-pass diffuser chain with no feedback or modulation. The
 * first non-zero output must come out exactly 1.0, after the stage delays summed from the same
 * seeded values the diffuser draws.
 */
#include "dsp/reverb/cloudseed/AllpassDiffuser.h"

#include "dsp/reverb/cloudseed/ShaRandom.h"

#include "dsp/reverb/ReverbTestTools.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>

TEST (CloudSeedAllpassDiffuser, StagesDelayBySeededSpreadOfTheDiffuserDelay)
{
    // Feedback 0 and no modulation: an impulse leaves the chain after the sum of the running
    // stages' delays, each int(10^v × 0.1 × delay) with v the stage's seeded value.
    struct Case { std::int64_t seed; double cross; int stages; };
    // Each case's cross value goes to both SetCrossSeed and Generate, so the expected delays use
    // the same random values as the diffuser.
    const Case cases[] { { 23456, 0.0, 1 }, { 23456, 0.0, 3 }, { 189, 0.5, 8 } };

    for (const auto& c : cases)
    {
        juce::Random phases (6);
        CloudSeed::AllpassDiffuser diffuser (48000, phases);
        diffuser.SetSeed (c.seed);
        diffuser.SetCrossSeed (c.cross);
        diffuser.SetDelay (2000);
        diffuser.SetStageCount (c.stages);

        std::array<double, 24> values;
        AudioLib::ShaRandom::Generate (c.seed, values, c.cross);
        int expectedDelay = 0;

        for (size_t i = 0; i < static_cast<size_t> (c.stages); ++i)
            expectedDelay += static_cast<int> (std::pow (10.0, values[i]) * 0.1 * 2000);

        std::vector<double> input (CloudSeed::kMaxChunkSize, 0.0);
        input[0] = 1.0;
        int found = -1;

        // Ten chunks are searched at most; if nothing appears, found stays -1 and the final check
        // fails.
        for (int chunk = 0; chunk < 10 && found < 0; ++chunk)
        {
            diffuser.Process (input.data(), CloudSeed::kMaxChunkSize);
            // The impulse is cleared after the first chunk, so only one impulse enters the chain.
            input[0] = 0.0;

            for (int i = 0; i < CloudSeed::kMaxChunkSize; ++i)
                if (! velvra::test::isSilent (diffuser.GetOutput()[i]))
                {
                    found = chunk * CloudSeed::kMaxChunkSize + i;
                    EXPECT_EQ (diffuser.GetOutput()[i], 1.0);
                    break;
                }
        }

        EXPECT_EQ (found, expectedDelay) << "seed " << c.seed << " stages " << c.stages;
    }
}
