// Golden renders: every factory preset, seeded, over a fixed vocal-like phrase at 48 kHz in
// 256-sample blocks, must give the output stored in tests/fixtures/golden/. The fixture keeps
// per block the RMS of each channel and two samples of each channel at full float precision, so
// a speed-up that changes any stage's output fails here; a reordering of floating-point
// arithmetic is allowed to move a value by at most 1e-6.
//
// Rewrite the fixtures (only after a deliberate change of sound) with
//     VELVRA_WRITE_GOLDEN=1 build/release/bin/velvra_tests --gtest_filter='GoldenRender*'
#include "presets/FactoryPresets.h"
#include "support/ProcessorHarness.h"
#include "support/VocalLikeSignal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlockSize = 256;
constexpr int kNumBlocks = 150; // 0.8 s: the phrase, then its echoes and tail
constexpr double kTempo = 120.0;
constexpr juce::int64 kSeed = 7;
constexpr int kProbeOffsets[] { 0, 128 }; // stored samples within each block
constexpr double kTolerance = 1.0e-6;

// One row per block: RMS left, RMS right, then left and right at each probe offset.
using Rows = std::vector<std::vector<double>>;

Rows renderPreset (int preset)
{
    MoravelAudioProcessor processor;
    velvra::test::FixedPlayHead playHead;
    playHead.bpm = kTempo;

    velvra::applyFactoryPresetEntries (processor.parameterTree, preset);
    processor.seedRandomSources (kSeed);
    processor.setPlayConfigDetails (2, 2, kSampleRate, kBlockSize);
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (kSampleRate, kBlockSize);

    const auto input = velvra::test::vocalLikePhrase (kSampleRate, kNumBlocks * kBlockSize);
    juce::AudioBuffer<float> block (2, kBlockSize);
    juce::MidiBuffer midi;
    Rows rows;

    for (int b = 0; b < kNumBlocks; ++b)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, input, ch, b * kBlockSize, kBlockSize);

        processor.processBlock (block, midi);

        std::vector<double> row { block.getRMSLevel (0, 0, kBlockSize), block.getRMSLevel (1, 0, kBlockSize) };
        for (int offset : kProbeOffsets)
            for (int ch = 0; ch < 2; ++ch)
                row.push_back (block.getSample (ch, offset));
        rows.push_back (std::move (row));
    }

    processor.setPlayHead (nullptr);
    return rows;
}

// The fixtures live beside the tests in the source tree. The compiler may see this file by a
// path relative to the build directory (ccache rewrites paths so clones share a cache); the test
// binary sits in that directory's bin/.
juce::File fixtureFile (int preset)
{
    const juce::String thisFile (__FILE__);
    const auto source = juce::File::isAbsolutePath (thisFile)
                            ? juce::File (thisFile)
                            : juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                                  .getParentDirectory()
                                  .getParentDirectory()
                                  .getChildFile (thisFile);
    const auto name = juce::String (velvra::kFactoryPresetNames[preset]).toLowerCase().replaceCharacter (' ', '-');
    return source.getParentDirectory().getSiblingFile ("fixtures/golden")
        .getChildFile (juce::String (preset).paddedLeft ('0', 2) + "-" + name + ".txt");
}

juce::String toText (int preset, const Rows& rows)
{
    juce::String text;
    text << "# Velvra golden render: factory preset " << preset << " \"" << velvra::kFactoryPresetNames[preset] << "\", "
         << kSampleRate << " Hz, blocks of " << kBlockSize << ", seed " << kSeed << ", " << kTempo << " BPM\n"
         << "# per block: rmsL rmsR L[0] R[0] L[128] R[128]\n";
    for (const auto& row : rows)
    {
        juce::StringArray fields;
        for (double v : row)
            fields.add (juce::String (v, 9, true));
        text << fields.joinIntoString (" ") << "\n";
    }
    return text;
}

Rows fromText (const juce::String& text)
{
    Rows rows;
    for (const auto& line : juce::StringArray::fromLines (text))
    {
        if (line.startsWith ("#") || line.trim().isEmpty())
            continue;
        std::vector<double> row;
        for (const auto& field : juce::StringArray::fromTokens (line, " ", {}))
            row.push_back (field.getDoubleValue());
        rows.push_back (std::move (row));
    }
    return rows;
}

bool allFinite (const Rows& rows)
{
    for (const auto& row : rows)
        for (double v : row)
            if (! std::isfinite (v))
                return false;
    return true;
}
} // namespace

TEST (GoldenRender, EveryFactoryPresetMatchesItsStoredRender)
{
    const bool write = std::getenv ("VELVRA_WRITE_GOLDEN") != nullptr;

    for (int preset = 0; preset < velvra::kNumFactoryPresets; ++preset)
    {
        SCOPED_TRACE (velvra::kFactoryPresetNames[preset]);
        const auto rows = renderPreset (preset);
        ASSERT_TRUE (allFinite (rows));
        const auto file = fixtureFile (preset);

        if (write)
        {
            ASSERT_TRUE (file.getParentDirectory().createDirectory());
            ASSERT_TRUE (file.replaceWithText (toText (preset, rows)));
            continue;
        }

        ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
        const auto expected = fromText (file.loadFileAsString());
        ASSERT_EQ (expected.size(), rows.size());

        int mismatches = 0;
        for (size_t b = 0; b < rows.size() && mismatches < 5; ++b)
        {
            ASSERT_EQ (expected[b].size(), rows[b].size());
            for (size_t k = 0; k < rows[b].size(); ++k)
                if (std::abs (rows[b][k] - expected[b][k]) > kTolerance)
                {
                    ADD_FAILURE() << "block " << b << " field " << k << ": " << rows[b][k] << ", stored " << expected[b][k];
                    ++mismatches;
                }
        }
    }
}

TEST (GoldenRender, RendersAreReproducible)
{
    // The fixtures are only worth keeping if a seeded render repeats exactly, including the
    // pitch shifters and the reverb's modulators.
    for (int preset : { 10, 13 })
        EXPECT_EQ (renderPreset (preset), renderPreset (preset)) << velvra::kFactoryPresetNames[preset];
}
