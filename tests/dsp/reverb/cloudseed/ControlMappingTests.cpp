// The reverb engine builds the diffusion-network reverb with buffers sized to what its styles and
// controls can reach: a render through those buffers must equal, sample for sample, a render
// through the full-length ones, whatever the style, the controls and the sample rate.
#include "dsp/reverb/cloudseed/ControlMapping.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <vector>

namespace
{
using velvra::ReverbControls;
using velvra::ReverbStyle;

// Noise bursts between silences, one channel louder than the other.
std::vector<float> burstyNoise (int length, juce::Random& random)
{
    std::vector<float> x (static_cast<size_t> (length), 0.0f);
    for (int i = 0; i < length; ++i)
        if ((i / 2000) % 3 == 0)
            x[static_cast<size_t> (i)] = random.nextFloat() - 0.5f;
    return x;
}
} // namespace

TEST (CloudSeedCapacity, SizedBuffersRenderExactlyAsFullOnes)
{
    // The longest settings every style reaches, with a style change on the way so that settings
    // of two styles meet while the second one is applied.
    ReverbControls longest;
    longest.size = 1.0f;
    longest.decaySeconds = 20.0f;
    longest.diffusion = 1.0f;
    longest.preDelayMs = 150.0f;
    longest.lowCutHz = 200.0f;
    longest.highCutHz = 9000.0f;

    for (int rate : { 22050, 48000, 96000, 192000 })
    {
        const auto sized = velvra::cloudSeedCapacity (rate);
        const auto full = CloudSeed::Capacity::Full (rate);
        EXPECT_LT (sized.allpassLength, full.allpassLength) << rate;
        EXPECT_LT (sized.lineDelayLength, full.lineDelayLength) << rate;

        juce::Random phasesA (11), phasesB (11), noise (5);
        CloudSeed::ReverbController a (rate, phasesA, full), b (rate, phasesB, sized);
        const int block = 1024;
        const auto left = burstyNoise (block, noise), right = burstyNoise (block, noise);
        std::vector<float> outA (2 * block), outB (2 * block);

        for (auto style : { ReverbStyle::hall, ReverbStyle::chamber, ReverbStyle::gated, ReverbStyle::plate2, ReverbStyle::hall })
        {
            auto controls = longest;
            controls.style = style;
            velvra::applyCloudSeedControls (a, controls);
            velvra::applyCloudSeedControls (b, controls);

            // Long enough for the longest line delay to come round more than once.
            for (int k = 0; k < rate / block; ++k)
            {
                a.Process (left.data(), right.data(), outA.data(), outA.data() + block, block);
                b.Process (left.data(), right.data(), outB.data(), outB.data() + block, block);
                ASSERT_EQ (outA, outB) << "rate " << rate << ", style " << static_cast<int> (style) << ", block " << k;
            }
        }
    }
}
