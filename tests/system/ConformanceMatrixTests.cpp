// The matrix a strict plug-in validator runs: every sample rate a host offers × block sizes
// from a single sample to 4096 × every factory preset × every routing order. Each
// configuration is a fresh instance, prepared as a host does, fed white noise and then the
// demo vocal; every block must come back finite, free of subnormals and bounded, and
// processBlock must neither allocate nor lock. One test per rate and routing, so ctest can
// run them side by side.
#include "support/BlockDriver.h"
#include "support/ProcessorHarness.h"
#include "support/TestAudio.h"

#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

using namespace velvra::test;

namespace
{
constexpr double kSampleRates[] { 22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0 };
constexpr int kBlockSizes[] { 1, 7, 64, 512, 4096 };

// Each signal runs this long per configuration; a sanitizer build runs several times slower.
constexpr double kSignalSeconds = isSanitizedBuild() ? 0.05 : 0.25;

constexpr float kInputPeak = 0.5f; // -6 dBFS
// The factory presets add at most a few dB to a -6 dBFS input; +18 dB over it means a
// stage is running away.
constexpr float kPeakLimit = 4.0f;

struct Totals
{
    int configurations = 0;
    float peak = 0.0f;
    juce::StringArray failures;
};

void setPlain (MoravelAudioProcessor& p, const char* id, float plain)
{
    auto* parameter = p.parameterTree.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

void runConfiguration (double rate, int routing, int block, int preset, const juce::AudioBuffer<float>& noise,
                       const juce::AudioBuffer<float>& vocal, Totals& totals)
{
    FixedPlayHead playHead;
    playHead.bpm = 96.0;
    MoravelAudioProcessor p;
    p.setPlayConfigDetails (2, 2, rate, block);
    p.setPlayHead (&playHead);
    p.seedRandomSources (preset + 1);
    velvra::applyFactoryPresetEntries (p.parameterTree, preset);
    setPlain (p, "routing_mode", float (routing));
    p.prepareToPlay (rate, block);

    BlockDriver driver (p, block);
    driver.run (noise, block);
    driver.run (vocal, block);

    ++totals.configurations;
    totals.peak = juce::jmax (totals.peak, driver.stats.peak);
    if (! driver.stats.clean (kPeakLimit) || driver.allocations != 0 || driver.locks != 0)
        totals.failures.add ("block " + juce::String (block) + ", preset " + juce::String (preset) + " \""
                             + velvra::kFactoryPresetNames[preset] + "\": " + driver.stats.describe() + ", "
                             + juce::String (driver.allocations) + " allocations, " + juce::String (driver.locks)
                             + " locks");
}

class ConformanceMatrix : public ::testing::TestWithParam<std::tuple<double, int>>
{
};

TEST_P (ConformanceMatrix, EveryBlockSizeAndPresetGivesCleanOutput)
{
    const auto [rate, routing] = GetParam();
    const auto noise = whiteNoise (rate, kSignalSeconds, kInputPeak, 0x5eed);
    const auto vocal = demoVocalExcerpt (rate, kSignalSeconds);
    ASSERT_GT (vocal.getNumSamples(), 0) << "the demo vocal is missing: " << VELVRA_DEMO_VOCAL;

    Totals totals;
    for (const int block : kBlockSizes)
        for (int preset = 0; preset < velvra::kNumFactoryPresets; ++preset)
            runConfiguration (rate, routing, block, preset, noise, vocal, totals);

    EXPECT_EQ (totals.configurations, int (std::size (kBlockSizes)) * velvra::kNumFactoryPresets);
    EXPECT_TRUE (totals.failures.isEmpty()) << totals.failures.size() << " configurations failed:\n"
                                            << totals.failures.joinIntoString ("\n");
    RecordProperty ("configurations", totals.configurations);
    RecordProperty ("peak", juce::String (totals.peak, 3).toStdString());
}

std::string caseName (const ::testing::TestParamInfo<std::tuple<double, int>>& info)
{
    static constexpr const char* kRoutingNames[] { "ThrowThenReverb", "ReverbThenThrow", "ParallelReverbLast",
                                                   "ParallelReverbFirst" };
    return std::to_string (int (std::get<0> (info.param))) + "Hz_" + kRoutingNames[std::get<1> (info.param)];
}

INSTANTIATE_TEST_SUITE_P (RatesAndRoutings, ConformanceMatrix,
                          ::testing::Combine (::testing::ValuesIn (kSampleRates), ::testing::Range (0, 4)), caseName);
} // namespace
