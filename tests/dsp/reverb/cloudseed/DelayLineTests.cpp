/*
 * Feeds an impulse through the delay line chunk by chunk. With feedback, it checks the timing and
 * scaling of each echo. With the late-stage tap, it checks that the output matches a standalone
 * all-pass diffuser built with the same seed and settings.
 */
#include "dsp/reverb/cloudseed/DelayLine.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <vector>

namespace
{
// Runs the line over an impulse in chunks of chunkSize and returns its output.
std::vector<double> lineImpulse (CloudSeed::DelayLine& line, int chunkSize, int length)
{
    std::vector<double> out;
    std::vector<double> input (static_cast<size_t> (chunkSize), 0.0);
    input[0] = 1.0;

    // Whole chunks are appended, so the result can run past length up to the next chunk boundary.
    while (out.size() < static_cast<size_t> (length))
    {
        line.Process (input.data(), chunkSize);
        out.insert (out.end(), line.GetOutput(), line.GetOutput() + chunkSize);
        input[0] = 0.0;
    }

    return out;
}
} // namespace

TEST (CloudSeedDelayLine, EchoesRecurEveryDelayPlusTheChunkLength)
{
    // The loop is closed one chunk late: echo k leaves at k × delay + (k - 1) × chunk, each
    // scaled once more by the feedback.
    for (int chunk : { 64, 512 })
    {
        juce::Random phases (7);
        CloudSeed::DelayLine line (48000, phases);
        line.SetDelay (3000, 0.0, 0.0);
        line.SetFeedback (0.5);

        // The length reaches one sample past the fourth echo at 4 × 3000 + 3 × chunk.
        const auto out = lineImpulse (line, chunk, 4 * 3000 + 3 * chunk + 1);
        std::vector<double> expected (out.size(), 0.0);

        for (int k = 1; k <= 4; ++k)
            expected[static_cast<size_t> (k * 3000 + (k - 1) * chunk)] = std::pow (0.5, k - 1);

        for (size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ (out[i], expected[i]) << "chunk " << chunk << " sample " << i;
    }
}

TEST (CloudSeedDelayLine, WithoutFeedbackTheLateStageTapOutputsTheDiffusedInput)
{
    juce::Random phases (8);
    CloudSeed::DelayLine line (48000, phases);
    line.SetDiffuserSeed (501, 0.5);
    line.GetDiffuser().SetDelay (2400);
    line.GetDiffuser().SetStageCount (3);
    line.GetDiffuser().SetFeedback (0.6);
    line.SetDiffuserEnabled (true);
    line.SetLateStageTap (true);
    line.SetDelay (700, 0.0, 0.0);

    CloudSeed::AllpassDiffuser reference (48000, phases);
    reference.SetSeed (501);
    // The reference gets the same cross seed of 0.5 as SetDiffuserSeed, so both generate the same
    // stage delays.
    reference.SetCrossSeed (0.5);
    reference.SetDelay (2400);
    reference.SetStageCount (3);
    reference.SetFeedback (0.6);

    const auto out = lineImpulse (line, 256, 8192);

    std::vector<double> input (256, 0.0);
    input[0] = 1.0;

    // The reference runs in the same 256-sample chunks, so its output lines up with each of the
    // line's 32 chunks.
    for (size_t start = 0; start < out.size(); start += 256)
    {
        reference.Process (input.data(), 256);
        input[0] = 0.0;

        for (size_t i = 0; i < 256; ++i)
            ASSERT_EQ (out[start + i], reference.GetOutput()[i]) << start + i;
    }
}
