#include "dsp/pitch/StereoPitchDetune.h"
#include "processor/PluginProcessor.h"
#include "support/AllocationCounter.h"
#include "support/HostBlockSequences.h"
#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

namespace
{
constexpr double kRate = 48000;
constexpr float kSingle = 0.0f, kDual = 1.0f;

struct Stereo
{
    std::vector<float> left, right;
};

Stereo noise (int length)
{
    Stereo s { std::vector<float> (static_cast<size_t> (length)), std::vector<float> (static_cast<size_t> (length)) };
    juce::Random random (11);
    for (int n = 0; n < length; ++n)
    {
        s.left[static_cast<size_t> (n)] = random.nextFloat() - 0.5f;
        s.right[static_cast<size_t> (n)] = random.nextFloat() - 0.5f;
    }
    return s;
}

// A detune stage bound to a processor's parameters, written as raw values.
struct Rig
{
    MoravelAudioProcessor proc;
    std::atomic<float>& cents = *proc.parameterTree.getRawParameterValue ("detune_cents");
    std::atomic<float>& mode = *proc.parameterTree.getRawParameterValue ("delay_mode");
    velvra::StereoPitchDetune stage;

    Rig (int maxBlock, float detune = 0.0f, float delayMode = kDual)
    {
        cents = detune;
        mode = delayMode;
        stage.bind (proc.parameterTree);
        stage.prepare (kRate, maxBlock);
    }

    // Streams input through the stage in host blocks of blockSize samples.
    Stereo run (const Stereo& input, int blockSize) { return run (input, std::vector<int> { blockSize }); }

    // Streams input through the stage in host blocks of the given sizes, repeated in turn.
    Stereo run (const Stereo& input, const std::vector<int>& blockSizes)
    {
        Stereo out = input;
        juce::AudioBuffer<float> buffer (2, *std::max_element (blockSizes.begin(), blockSizes.end()));
        size_t start = 0;
        for (size_t b = 0; start < input.left.size(); ++b)
        {
            const auto size = static_cast<size_t> (blockSizes[b % blockSizes.size()]);
            const int n = static_cast<int> (std::min (size, input.left.size() - start));
            buffer.copyFrom (0, 0, input.left.data() + start, n);
            buffer.copyFrom (1, 0, input.right.data() + start, n);
            stage.process (buffer, n);
            std::copy_n (buffer.getReadPointer (0), n, out.left.data() + start);
            std::copy_n (buffer.getReadPointer (1), n, out.right.data() + start);
            start += static_cast<size_t> (n);
        }
        return out;
    }
};
} // namespace

TEST (StereoPitchDetune, PreparationSizesFollowRateAndBlockSize)
{
    struct Case
    {
        double rate;
        int block, fifo, ring;
    };
    const Case cases[] = { { 48000, 256, 4096, 1024 }, { 44100, 1024, 8192, 1024 }, { 96000, 64, 4096, 2048 } };

    for (const auto& c : cases)
    {
        velvra::StereoPitchDetune stage; // unbound: 0 cents, SINGLE mode
        EXPECT_FALSE (stage.isPrepared());
        stage.prepare (c.rate, c.block);
        EXPECT_TRUE (stage.isPrepared());
        EXPECT_EQ (stage.getFifoCapacity(), c.fifo);
        EXPECT_EQ (stage.getRightRingSize(), c.ring);
        EXPECT_GT (stage.getStartDelay(), 0);
    }
}

// Whatever block sizes the host sends, in any sequence, the stage produces the same stream: its
// delay is one constant (the shifters' start delay plus one shifter block less a sample), the
// output is silent only for that long and never drops out after. At pitch scale 1 that stream is
// the input, late by the whole delay.
TEST (StereoPitchDetune, AnySequenceOfHostBlocksGivesTheSameStreamWithOneConstantDelay)
{
    const int length = 48000;
    const auto input = noise (length);

    Rig reference (512);
    const auto expected = reference.run (input, 512);
    ASSERT_TRUE (velvra::test::allFinite (expected.left) && velvra::test::allFinite (expected.right));
    EXPECT_EQ (reference.stage.getQueueDelay(), 767);

    for (const auto& c : velvra::test::hostBlockSequences())
    {
        Rig rig (c.prepared);
        const auto out = rig.run (input, c.blocks);
        const auto what = "prepared " + juce::String (c.prepared) + ", first block " + juce::String (c.blocks.front());
        EXPECT_EQ (out.left, expected.left) << what;
        EXPECT_EQ (out.right, expected.right) << what;
    }

    // The whole delay: the best match of input and output lies at the start delay plus the
    // queueing delay, and nothing comes out before it.
    const int delay = reference.stage.getStartDelay() + reference.stage.getQueueDelay();
    for (int n = 0; n < reference.stage.getQueueDelay(); ++n)
        ASSERT_EQ (expected.left[static_cast<size_t> (n)], 0.0f) << n;
    auto correlationAt = [&] (int lag)
    {
        double sum = 0;
        for (int n = 8000; n < 40000; ++n)
            sum += static_cast<double> (expected.left[(size_t) (n + lag)]) * input.left[static_cast<size_t> (n)];
        return sum;
    };
    const double atDelay = correlationAt (delay);
    for (int lag = delay - 600; lag <= delay + 600; ++lag)
    {
        if (lag != delay)
        {
            ASSERT_LT (correlationAt (lag), atDelay) << "lag " << lag;
        }
    }

    // At pitch scale 1 the stage passes the input, late by the start delay: strongly correlated
    // and at the same level within 1 dB (white noise is the hardest case for the resynthesis).
    double inEnergy = 0, outEnergy = 0;
    for (int n = 8000; n < 40000; ++n)
    {
        inEnergy += static_cast<double> (input.left[(size_t) n]) * input.left[static_cast<size_t> (n)];
        outEnergy += static_cast<double> (expected.left[(size_t) (n + delay)]) * expected.left[static_cast<size_t> (n + delay)];
    }
    EXPECT_GT (atDelay / std::sqrt (inEnergy * outEnergy), 0.9);
    EXPECT_NEAR (10 * std::log10 (outEnergy / inEnergy), 0.0, 1.0);
}

// A shifter run is the costliest work of the plug-in: with host blocks of up to half a shifter
// block, no block carries both runs, and each shifter still runs once per 512 samples.
TEST (StereoPitchDetune, TheTwoShiftersNeverRunInTheSameSmallHostBlock)
{
    for (const int block : { 1, 32, 64, 100, 128, 256 })
    {
        Rig rig (block);
        juce::AudioBuffer<float> buffer (2, block);
        int runs = 0;
        const int blocks = 48000 / block;
        for (int b = 0; b < blocks; ++b)
        {
            buffer.clear();
            rig.stage.process (buffer, block);
            ASSERT_LT (rig.stage.getShifterRunsInLastBlock(), 2) << "block " << block << ", host block " << b;
            runs += rig.stage.getShifterRunsInLastBlock();
        }
        EXPECT_NEAR (runs, 2 * blocks * block / 512, 2) << "block " << block;
    }
}

// Left goes up and right goes down by detune_cents; the fold-down to mono does not cancel.
TEST (StereoPitchDetune, SineMovesByTheDetuneInCentsAndStaysMonoCompatible)
{
    for (float cents : { 0.0f, 1.5f, 3.0f })
    {
        Rig rig (512, cents);
        const int length = 3 * 48000;
        const auto tone = velvra::test::sine (1000, kRate, length);
        const auto out = rig.run ({ tone, tone }, 512);
        ASSERT_TRUE (velvra::test::allFinite (out.left) && velvra::test::allFinite (out.right));

        const int start = 12000, span = length - start;
        EXPECT_NEAR (velvra::test::centsBetween (velvra::test::toneFrequency (out.left, kRate, start, span), 1000), cents, 0.2);
        EXPECT_NEAR (velvra::test::centsBetween (velvra::test::toneFrequency (out.right, kRate, start, span), 1000), -cents, 0.2);

        double sideEnergy = 0, monoEnergy = 0;
        for (int n = start; n < length; ++n)
        {
            const double l = out.left[static_cast<size_t> (n)], r = out.right[static_cast<size_t> (n)];
            sideEnergy += l * l;
            monoEnergy += 0.25 * (l + r) * (l + r);
        }
        EXPECT_GT (monoEnergy / sideEnergy, 0.45) << "cents " << cents;
        if (juce::exactlyEqual (cents, 0.0f))
        {
            EXPECT_EQ (out.left, out.right) << "identical channels stay identical without detune";
        }
    }
}

// In SINGLE mode the right channel is further delayed by detune_cents / 3 × 12 ms; other modes
// leave it alone.
TEST (StereoPitchDetune, SingleModeDelaysTheRightChannel)
{
    struct Case
    {
        float cents;
        int delay; // samples at 48 kHz
    };
    const Case cases[] = { { 0.0f, 0 }, { 1.5f, 288 }, { 3.0f, 576 } };
    const auto input = noise (16384);

    for (const auto& c : cases)
    {
        Rig single (256, c.cents, kSingle), dual (256, c.cents, kDual);
        const auto a = single.run (input, 256);
        const auto b = dual.run (input, 256);
        EXPECT_EQ (a.left, b.left);
        for (int n = 0; n < static_cast<int> (input.left.size()); ++n)
            ASSERT_EQ (a.right[static_cast<size_t> (n)], n >= c.delay ? b.right[static_cast<size_t> (n - c.delay)] : 0.0f) << c.cents << " cents at " << n;
    }
}

// Release empties the queues (the next playback starts from silence again), re-sends the pitch
// scales, and what follows matches a freshly prepared stage.
TEST (StereoPitchDetune, ReleaseRestartsFromSilenceAndResendsThePitchScales)
{
    const auto input = noise (24000);
    Rig rig (256, 2.5f);
    EXPECT_DOUBLE_EQ (rig.stage.getPitchScaleLeft(), std::pow (2.0, 2.5 / 1200));
    EXPECT_DOUBLE_EQ (rig.stage.getPitchScaleRight(), std::pow (2.0, -2.5 / 1200));
    rig.run (input, 256);

    rig.cents = 0.0f;
    rig.stage.release();
    const auto afterRelease = rig.run (input, 256);
    EXPECT_EQ (rig.stage.getPitchScaleLeft(), 1.0);
    EXPECT_EQ (rig.stage.getPitchScaleRight(), 1.0);

    Rig fresh (256, 0.0f);
    const auto expected = fresh.run (input, 256);
    for (int n = 0; n < 256; ++n)
        ASSERT_EQ (afterRelease.left[static_cast<size_t> (n)], 0.0f);
    double error = 0, energy = 0;
    for (size_t n = 0; n < input.left.size(); ++n)
    {
        const double d = afterRelease.left[n] - expected.left[n];
        error += d * d;
        energy += static_cast<double> (expected.left[n]) * expected.left[n];
    }
    EXPECT_LT (error / energy, 1.0e-6);
}

// Once prepared, processing allocates nothing: not the first blocks, not a detune or mode change,
// not the first blocks after a release.
TEST (StereoPitchDetune, ProcessingNeverAllocates)
{
    if (! velvra::test::ScopedAllocationCount::isAvailable())
        GTEST_SKIP() << "allocation counting needs glibc without a sanitizer";

    Rig rig (256, 1.0f);
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    auto runBlocks = [&] (int count)
    {
        for (int b = 0; b < count; ++b)
        {
            buffer.setSample (0, 0, 0.5f);
            buffer.setSample (1, 0, -0.5f);
            rig.stage.process (buffer, b % 3 == 0 ? 256 : 100);
        }
    };

    {
        velvra::test::ScopedAllocationCount allocations;
        runBlocks (40);
        rig.cents = 3.0f;
        rig.mode = kSingle;
        runBlocks (40);
        EXPECT_EQ (allocations.count(), 0);
    }

    rig.stage.release();
    rig.cents = 0.5f;
    {
        velvra::test::ScopedAllocationCount allocations;
        runBlocks (40);
        EXPECT_EQ (allocations.count(), 0);
    }
}
