// What the host's block sizes may and may not change. A block longer than prepared runs as
// slices of the prepared length, sample for sample like the same audio sent in such blocks; a
// block before any preparation comes out silent. The wet path's delay is one constant whatever
// sizes the host sends, so a clean delay renders identically at any block size and in any
// sequence of sizes, and a continuous tone's wet signal never drops out once it has started.
#include "presets/FactoryPresets.h"
#include "support/HostBlockSequences.h"
#include "support/ProcessorHarness.h"
#include "support/VocalLikeSignal.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using velvra::test::ProcessorHarness;

namespace
{
constexpr double kRate = 48000.0;

// A harness prepared for `preparedBlock` samples, its host at 104 BPM.
std::unique_ptr<ProcessorHarness> harnessFor (int preparedBlock)
{
    auto h = std::make_unique<ProcessorHarness> (kRate, preparedBlock);
    h->playHead.bpm = 104.0;
    return h;
}

// Runs `audio` through in place, in host blocks of the given sizes taken in turn.
void run (ProcessorHarness& h, juce::AudioBuffer<float>& audio, const std::vector<int>& blockSizes)
{
    for (int start = 0, b = 0; start < audio.getNumSamples(); ++b)
    {
        const int n = std::min (blockSizes[static_cast<size_t> (b) % blockSizes.size()], audio.getNumSamples() - start);
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, n);
        h.process (block);
        start += n;
    }
}

// The slices a processor prepared for `prepared` samples cuts a host block of `sent` into.
std::vector<int> slicesOf (int sent, int prepared)
{
    std::vector<int> slices;
    for (int start = 0; start < sent; start += prepared)
        slices.push_back (std::min (prepared, sent - start));
    return slices;
}

// A delay with nothing time-varying in it: Digital styles, no saturation, no width, motion,
// reverb, ducking or pre-delay; fully wet.
void setCleanDelay (ProcessorHarness& h)
{
    velvra::applyFactoryPresetEntries (h.processor.parameterTree, 0);
    for (const auto& [id, value] : { std::pair { "delay_mode", 1.0f }, { "delay_style", 0.0f }, { "delay_style_2", 0.0f },
                                     { "delay_saturation", 0.0f }, { "macro_width", 0.0f }, { "motion_bypass", 0.0f },
                                     { "reverb_bypass", 0.0f }, { "ducker_amount", 0.0f }, { "predelay_ms", 0.0f },
                                     { "wet_dry", 1.0f }, { "delay_mix", 0.5f } })
        h.set (id, value);
}

juce::AudioBuffer<float> tone (int numSamples)
{
    juce::AudioBuffer<float> b (2, numSamples);
    for (int i = 0; i < numSamples; ++i)
    {
        const auto v = 0.25f * static_cast<float> (std::sin (juce::MathConstants<double>::twoPi * 440.0 * i / kRate));
        b.setSample (0, i, v);
        b.setSample (1, i, v);
    }
    return b;
}
} // namespace

TEST (HostBlockSize, LongerBlocksThanPreparedRunAsPreparedSizeSlices)
{
    struct Case
    {
        int prepared, sent;
    };
    constexpr Case kCases[] { { 64, 65 }, { 64, 4096 }, { 512, 8192 }, { 1, 4096 }, { 256, 257 } };

    for (const auto& c : kCases)
    {
        const auto what = "prepared " + juce::String (c.prepared) + ", sent " + juce::String (c.sent);
        const auto input = velvra::test::vocalLikePhrase (kRate, 3 * c.sent);

        // "Vocal Delay AND Reverb": every module running, seeded.
        auto render = [&] (const std::vector<int>& blocks)
        {
            auto h = harnessFor (c.prepared);
            velvra::applyFactoryPresetEntries (h->processor.parameterTree, 10);
            h->processor.seedRandomSources (3);
            juce::AudioBuffer<float> audio (input);
            run (*h, audio, blocks);
            return audio;
        };

        const auto longBlocks = render ({ c.sent });
        const auto slices = render (slicesOf (c.sent, c.prepared));
        ASSERT_GT (longBlocks.getRMSLevel (0, 0, longBlocks.getNumSamples()), 1.0e-4f) << what;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < input.getNumSamples(); ++i)
                ASSERT_EQ (longBlocks.getSample (ch, i), slices.getSample (ch, i)) << what << ", channel " << ch << " at " << i;
    }
}

TEST (HostBlockSize, ABlockBeforeAnyPreparationComesOutSilent)
{
    MoravelAudioProcessor processor;
    juce::MidiBuffer midi;
    for (const int n : { 0, 1, 512, 8192 })
    {
        auto block = velvra::test::vocalLikePhrase (kRate, n);
        processor.processBlock (block, midi);
        EXPECT_EQ (block.getMagnitude (0, n), 0.0f) << n << " samples";
    }
}

TEST (HostBlockSize, TheWetPathsDelayIsOneConstantForAnyBlockSizes)
{
    const int length = static_cast<int> (kRate * 0.75);
    const auto input = tone (length);

    auto render = [&] (int prepared, const std::vector<int>& blocks)
    {
        auto h = harnessFor (prepared);
        setCleanDelay (*h);
        juce::AudioBuffer<float> audio (input);
        run (*h, audio, blocks);
        return audio;
    };

    const auto reference = render (512, { 512 });

    // The wet signal starts once and then never falls silent (the tone never does).
    const auto* left = reference.getReadPointer (0);
    const auto first = std::find_if (left, left + length, [] (float x) { return x != 0.0f; }) - left;
    ASSERT_LT (first, length / 4);
    for (auto i = first; i + 8 <= length; ++i)
        ASSERT_FALSE (std::all_of (left + i, left + i + 8, [] (float x) { return x == 0.0f; })) << "a gap at " << i;

    for (const auto& c : velvra::test::hostBlockSequences())
    {
        const auto out = render (c.prepared, c.blocks);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < length; ++i)
                ASSERT_EQ (out.getSample (ch, i), reference.getSample (ch, i))
                    << "prepared " << c.prepared << ", first block " << c.blocks.front() << ", channel " << ch << " at " << i;
    }
}
