// The reverb module as the processor drives it: controls as raw parameter values, stereo
// blocks in place, a SPACE amount per block. Impulses, noise bursts and sines go in; tails,
// crossfades, the gate, the trim and the SPACE blend are measured on what comes out.
#include "dsp/reverb/ReverbEngine.h"

#include "support/AllocationCounter.h"
#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace
{
using velvra::ReverbEngine;
using velvra::ReverbStyle;

struct Stereo
{
    std::vector<float> left, right;

    explicit Stereo (int n) : left ((size_t) n, 0.0f), right ((size_t) n, 0.0f) {}
    int size() const { return (int) left.size(); }
};

// A unit impulse at sample `at`. The CloudSeed reverb takes its settings in the first block
// and its delays follow at their next update, so the impulse comes a little later.
Stereo impulse (int n, int at)
{
    Stereo s (n);
    s.left[(size_t) at] = s.right[(size_t) at] = 1.0f;
    return s;
}

Stereo noiseBurst (int burst, int n, juce::int64 seed = 3)
{
    juce::Random random (seed);
    Stereo s (n);
    for (int i = 0; i < burst; ++i)
    {
        s.left[(size_t) i] = 0.5f * (random.nextFloat() * 2.0f - 1.0f);
        s.right[(size_t) i] = 0.5f * (random.nextFloat() * 2.0f - 1.0f);
    }
    return s;
}

double energy (const std::vector<float>& x, int from, int to)
{
    double sum = 0.0;
    for (int i = from; i < to; ++i)
        sum += double (x[(size_t) i]) * double (x[(size_t) i]);
    return sum;
}

bool isClean (float x)
{
    return std::fpclassify (x) == FP_ZERO || std::isnormal (x);
}

// The engine with its own parameter values, bound as the processor binds the tree's.
struct Rig
{
    std::atomic<float> size { 0.5f }, decay { 2.0f }, diffusion { 0.7f }, damping { 0.0f }, preDelay { 0.0f },
        lowCut { 20.0f }, highCut { 20000.0f }, style { 0.0f }, outputGain { 0.0f };
    ReverbEngine engine;
    double rate;
    int block;

    Rig (ReverbStyle s, double sampleRate = 48000.0, int blockSize = 512) : rate (sampleRate), block (blockSize)
    {
        style = float (s);
        engine.setSeed (11);
        bindAndPrepare();
    }

    void bindAndPrepare()
    {
        velvra::ReverbParameterPointers p;
        p.size = &size;
        p.decay = &decay;
        p.diffusion = &diffusion;
        p.damping = &damping;
        p.preDelay = &preDelay;
        p.lowCut = &lowCut;
        p.highCut = &highCut;
        p.style = &style;
        p.outputGain = &outputGain;
        engine.bind (p);
        engine.prepare (rate, block);
    }

    // Processes the signal in place in blocks; beforeBlock (start sample) may change controls.
    Stereo render (Stereo s, float space = 1.0f, const std::function<void (int)>& beforeBlock = {})
    {
        juce::AudioBuffer<float> buffer (2, block);
        for (int start = 0; start < s.size(); start += block)
        {
            const int n = std::min (block, s.size() - start);
            if (beforeBlock)
                beforeBlock (start);

            juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, n);
            view.copyFrom (0, 0, s.left.data() + start, n);
            view.copyFrom (1, 0, s.right.data() + start, n);
            engine.process (view, space);
            std::copy (view.getReadPointer (0), view.getReadPointer (0) + n, s.left.begin() + start);
            std::copy (view.getReadPointer (1), view.getReadPointer (1) + n, s.right.begin() + start);
        }
        return s;
    }

    int ms (double milliseconds) const { return static_cast<int> (milliseconds * rate / 1000.0); }
};

constexpr ReverbStyle kStyles[] { ReverbStyle::plate, ReverbStyle::plate2, ReverbStyle::hall, ReverbStyle::chamber,
                                  ReverbStyle::gated };

TEST (ReverbEngineStyles, EveryStyleRingsAndDecaysFromAnImpulse)
{
    for (const auto style : kStyles)
    {
        SCOPED_TRACE (int (style));
        Rig rig (style);
        rig.decay = 1.0f;
        const auto out = rig.render (impulse (rig.ms (4000), rig.ms (100)));

        const double early = energy (out.left, rig.ms (100), rig.ms (600)) + energy (out.right, rig.ms (100), rig.ms (600));
        const double late = energy (out.left, rig.ms (3000), rig.ms (4000)) + energy (out.right, rig.ms (3000), rig.ms (4000));
        EXPECT_GT (early, 1.0e-3);
        EXPECT_LT (late, early * 1.0e-5);
        EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), isClean));
        EXPECT_TRUE (std::all_of (out.right.begin(), out.right.end(), isClean));
        EXPECT_NE (out.left, out.right); // a stereo tail from a centred impulse
    }
}

TEST (ReverbEngineStyles, StaysCleanAcrossRatesBlockSizesAndStyleChanges)
{
    for (const double rate : { 44100.0, 96000.0 })
        for (const int block : { 1, 64, 4096 })
        {
            SCOPED_TRACE (std::to_string (rate) + " Hz, block " + std::to_string (block));
            Rig rig (ReverbStyle::plate, rate, block);
            rig.decay = 0.5f;
            const int stylePeriod = rig.ms (400);
            const auto out = rig.render (noiseBurst (rig.ms (100), rig.ms (3000)), 1.0f,
                                         [&] (int start) { rig.style = float ((start / stylePeriod) % 5); });

            EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), isClean));
            EXPECT_TRUE (std::all_of (out.right.begin(), out.right.end(), isClean));
            EXPECT_LT (*std::max_element (out.left.begin(), out.left.end()), 4.0f);
        }
}

TEST (ReverbEngineStyles, HallDoublesThePreDelay)
{
    // Onset of the wet signal with and without 75 ms of pre-delay: Hall moves it by 150 ms,
    // Chamber by 75 ms.
    const auto onset = [] (ReverbStyle style, float preDelayMs)
    {
        Rig rig (style);
        rig.preDelay = preDelayMs;
        const auto out = rig.render (impulse (rig.ms (700), rig.ms (100)));
        const auto it = std::find_if (out.left.begin(), out.left.end(), [] (float x) { return std::abs (x) > 1.0e-4f; });
        return static_cast<int> (it - out.left.begin());
    };

    const Rig reference (ReverbStyle::plate);
    EXPECT_NEAR (onset (ReverbStyle::hall, 75.0f) - onset (ReverbStyle::hall, 0.0f), reference.ms (150), 16);
    EXPECT_NEAR (onset (ReverbStyle::chamber, 75.0f) - onset (ReverbStyle::chamber, 0.0f), reference.ms (75), 16);
}

TEST (ReverbEngineCrossfade, PlateAndCloudSeedFadeLinearlyOverFiftyMilliseconds)
{
    // The outgoing tail, measured against the same style left alone, falls linearly to zero
    // over 50 ms (2400 samples): no step anywhere. The input is silent from the switch on, so
    // the incoming style adds nothing and the outgoing one is heard alone.
    struct Case
    {
        ReverbStyle from, to;
    };
    for (const auto c : { Case { ReverbStyle::plate, ReverbStyle::hall }, Case { ReverbStyle::hall, ReverbStyle::plate },
                          Case { ReverbStyle::chamber, ReverbStyle::plate }, Case { ReverbStyle::plate, ReverbStyle::plate2 } })
    {
        SCOPED_TRACE (std::to_string (int (c.from)) + " to " + std::to_string (int (c.to)));
        Rig alone (c.from), switching (c.from);
        const int switchAt = 48 * 512, fade = 2400;
        const auto input = noiseBurst (switchAt, switchAt + 2 * fade);

        const auto reference = alone.render (input);
        const auto out = switching.render (input, 1.0f, [&] (int start) {
            if (start == switchAt) switching.style = float (c.to);
        });

        for (int k = 0; k < fade; ++k)
        {
            const float gain = 1.0f - float (k) / float (fade);
            ASSERT_NEAR (out.left[size_t (switchAt + k)], reference.left[size_t (switchAt + k)] * gain, 1.0e-6f) << k;
            ASSERT_NEAR (out.right[size_t (switchAt + k)], reference.right[size_t (switchAt + k)] * gain, 1.0e-6f) << k;
        }
        EXPECT_GT (energy (reference.left, switchAt, switchAt + fade), 1.0e-3);
        EXPECT_LT (energy (out.left, switchAt + fade, switchAt + 2 * fade), 1.0e-20);
    }
}

TEST (ReverbEngineCrossfade, FadeTimingAndWhatHappensAfter)
{
    const Stereo excitation = noiseBurst (4800, 48000 * 2);

    // Plate to Hall: after the 50 ms fade the plate is reset, so going back to Plate later
    // brings back no plate tail, only silence.
    {
        Rig rig (ReverbStyle::plate);
        rig.decay = 10.0f;
        const auto out = rig.render (excitation, 1.0f, [&] (int start) {
            if (start == 24064) rig.style = float (ReverbStyle::hall);
            if (start == 48128) rig.style = float (ReverbStyle::plate);
        });
        EXPECT_GT (energy (out.left, 20000, 24064), 1.0);
        const double afterReturn = energy (out.left, 48128 + rig.ms (60), 96000) + energy (out.right, 48128 + rig.ms (60), 96000);
        EXPECT_LT (afterReturn, 1.0e-12);
    }

    // Hall to Chamber switches at once; a second request within 50 ms of a switch waits for
    // the fade to finish. Compared with an engine that keeps its style.
    {
        Rig steady (ReverbStyle::hall), switching (ReverbStyle::hall);
        const auto a = steady.render (excitation);
        const auto b = switching.render (excitation, 1.0f, [&] (int start) {
            if (start == 9728) switching.style = float (ReverbStyle::chamber);
        });
        EXPECT_EQ (std::vector<float> (a.left.begin(), a.left.begin() + 9728), std::vector<float> (b.left.begin(), b.left.begin() + 9728));
        EXPECT_GT (energy (b.left, 9728, 9728 + 64) - 0.0, 0.0);
        double difference = 0.0;
        for (int i = 9728; i < 9728 + 64; ++i)
            difference += std::abs (a.left[(size_t) i] - b.left[(size_t) i]);
        EXPECT_GT (difference, 1.0e-3);
    }
    {
        Rig once (ReverbStyle::plate), twice (ReverbStyle::plate);
        const auto steadyNoise = noiseBurst (48000, 48000);
        const auto a = once.render (steadyNoise, 1.0f, [&] (int start) {
            if (start == 9728) once.style = float (ReverbStyle::hall);
        });
        const auto b = twice.render (steadyNoise, 1.0f, [&] (int start) {
            if (start == 9728) twice.style = float (ReverbStyle::hall);
            if (start == 10240) twice.style = float (ReverbStyle::chamber);
        });
        const int fadeEnd = 9728 + once.ms (50);
        const int nextBlock = (fadeEnd + 511) / 512 * 512;
        EXPECT_EQ (std::vector<float> (a.left.begin(), a.left.begin() + nextBlock), std::vector<float> (b.left.begin(), b.left.begin() + nextBlock));
        EXPECT_NE (std::vector<float> (a.left.begin() + nextBlock, a.left.begin() + nextBlock + 512),
                   std::vector<float> (b.left.begin() + nextBlock, b.left.begin() + nextBlock + 512));
    }
}

TEST (ReverbEngineRealtime, StyleAndControlChangesAllocateNothing)
{
    if (! velvra::test::ScopedAllocationCount::isAvailable())
        GTEST_SKIP() << "allocation counting needs glibc without a sanitizer";

    Rig rig (ReverbStyle::plate, 48000.0, 256);
    const Stereo input = noiseBurst (48000, 48000);
    juce::AudioBuffer<float> buffer (2, 256);
    juce::Random random (5);

    velvra::test::ScopedAllocationCount allocations;
    for (int b = 0; b < 180; ++b)
    {
        rig.style = float ((b / 12) % 5);
        rig.decay = 0.1f + 19.9f * random.nextFloat();
        rig.size = random.nextFloat();
        rig.diffusion = random.nextFloat();
        rig.damping = random.nextFloat();
        rig.preDelay = 150.0f * random.nextFloat();
        rig.lowCut = 20.0f + 1980.0f * random.nextFloat();
        rig.highCut = 500.0f + 19500.0f * random.nextFloat();
        rig.outputGain = -24.0f + 36.0f * random.nextFloat();
        buffer.copyFrom (0, 0, input.left.data() + (b % 180) * 256, 256);
        buffer.copyFrom (1, 0, input.right.data() + (b % 180) * 256, 256);
        rig.engine.process (buffer, random.nextFloat());
    }
    EXPECT_EQ (allocations.count(), 0);
}

TEST (ReverbEngineGate, GatedCutsAShortHitAfterTheHold)
{
    // A 5 ms hit at decay 0.1 s (hold 50 ms): the gated tail stops within hold + release of
    // the key falling silent (plus the key envelope's fall), while "Plate 2", which has the
    // same settings but no gate, still rings.
    Rig gated (ReverbStyle::gated), open (ReverbStyle::plate2);
    gated.decay = open.decay = 0.1f;
    gated.bindAndPrepare();
    open.bindAndPrepare();

    const auto hit = noiseBurst (gated.ms (5), gated.ms (1000));
    const auto g = gated.render (hit);
    const auto o = open.render (hit);

    const int lastSound = static_cast<int> (std::find_if (g.left.rbegin(), g.left.rend(), [] (float x) { return std::abs (x) > 0.0f; }).base()
                                            - g.left.begin());
    const double keyFallSeconds = std::log (0.01 / 0.5) / std::log (0.998) / 48000.0; // at most, from a 0.5 peak
    EXPECT_LT (lastSound, gated.ms (5 + 50 + 6 + 1000.0 * keyFallSeconds) + 2);
    EXPECT_GT (lastSound, gated.ms (50));
    EXPECT_GT (energy (o.left, gated.ms (150), gated.ms (300)), 1.0e-6);
    EXPECT_EQ (energy (g.left, gated.ms (150), gated.ms (1000)), 0.0);
}

TEST (ReverbEngineOutput, FiltersShapeTheWetSignal)
{
    // Noise through the plate: the low cut removes the lows, the high cut the highs, and the
    // ends of both ranges leave the output as it was.
    const auto bandEnergy = [] (const Stereo& s, double hz, double rate)
    {
        return std::norm (velvra::test::bin (s.left, hz, rate, 0, s.size()));
    };

    struct Case
    {
        float lowCut, highCut;
    };
    std::vector<Stereo> outs;
    for (const auto c : { Case { 20.0f, 20000.0f }, Case { 21.0f, 19999.0f }, Case { 1000.0f, 20000.0f }, Case { 20.0f, 1000.0f } })
    {
        Rig rig (ReverbStyle::plate);
        rig.lowCut = c.lowCut;
        rig.highCut = c.highCut;
        outs.push_back (rig.render (noiseBurst (48000, 48000)));
    }

    EXPECT_EQ (outs[0].left, outs[1].left);
    EXPECT_LT (bandEnergy (outs[2], 100.0, 48000.0), bandEnergy (outs[0], 100.0, 48000.0) * 0.01);
    EXPECT_LT (bandEnergy (outs[3], 8000.0, 48000.0), bandEnergy (outs[0], 8000.0, 48000.0) * 0.01);
}

TEST (ReverbEngineOutput, TrimScalesAndMutesAtTheBottomOfItsRange)
{
    struct Case
    {
        float db;
        double gain;
    };
    const Case cases[] { { 0.0f, 1.0 },        { 0.005f, 1.0 },   { -6.0f, std::pow (10.0, -6.0 / 20.0) },
                         { 12.0f, std::pow (10.0, 12.0 / 20.0) }, { 20.0f, std::pow (10.0, 12.0 / 20.0) },
                         { -22.1f, 0.0785 },   { -22.2f, 0.0 },   { -24.0f, 0.0 } };

    Rig reference (ReverbStyle::plate);
    const auto input = noiseBurst (4800, 9600);
    const auto unity = reference.render (input);

    for (const auto& c : cases)
    {
        Rig rig (ReverbStyle::plate);
        rig.outputGain = c.db;
        const auto out = rig.render (input);
        const double ratio = std::sqrt (energy (out.left, 0, 9600) / energy (unity.left, 0, 9600));
        EXPECT_NEAR (ratio, c.gain, c.gain * 1.0e-3 + 1.0e-4) << c.db << " dB";
    }
}

TEST (ReverbEngineOutput, SpaceBlendsTheReverbWithTheModuleInput)
{
    const auto input = noiseBurst (9600, 9600);

    Rig wetRig (ReverbStyle::hall), dryRig (ReverbStyle::hall), halfRig (ReverbStyle::hall);
    const auto wet = wetRig.render (input, 1.0f);
    const auto dry = dryRig.render (input, 0.0f);
    const auto half = halfRig.render (input, 0.5f);

    EXPECT_EQ (dry.left, input.left);
    EXPECT_EQ (dry.right, input.right);
    for (int i = 0; i < 9600; i += 97)
        EXPECT_NEAR (half.left[(size_t) i], 0.5f * wet.left[(size_t) i] + 0.5f * input.left[(size_t) i], 1.0e-6f);
}

TEST (ReverbEngineOutput, LongBlocksRunInSlicesAndMonoBlocksOnlyTrimAndBlend)
{
    // Prepared for 64 samples, handed 640: the same audio as ten blocks of 64.
    const auto input = noiseBurst (4800, 12800);
    Rig small (ReverbStyle::hall, 48000.0, 64), large (ReverbStyle::hall, 48000.0, 64);
    large.block = 640;
    EXPECT_EQ (large.render (input).left, small.render (input).left);

    // One channel: no reverb, the trimmed input blended with the input by SPACE.
    Rig mono (ReverbStyle::hall);
    mono.outputGain = -6.0f;
    juce::AudioBuffer<float> buffer (1, 512);
    buffer.copyFrom (0, 0, input.left.data(), 512);
    mono.engine.process (buffer, 0.25f);
    const float gain = 0.25f * std::pow (10.0f, -6.0f / 20.0f) + 0.75f;
    for (int i = 0; i < 512; i += 31)
        EXPECT_NEAR (buffer.getSample (0, i), input.left[(size_t) i] * gain, 1.0e-6f);
}

TEST (ReverbEngineOutput, SeededPreparationsRenderIdentically)
{
    const auto input = noiseBurst (4800, 24000);

    for (const auto style : kStyles)
    {
        Rig a (style), b (style);
        EXPECT_EQ (a.render (input).left, b.render (input).left) << int (style);
    }

    // A new preparation rebuilds the diffusion-network reverb from the same seed.
    Rig a (ReverbStyle::hall), b (ReverbStyle::hall);
    const auto first = a.render (input);
    b.render (noiseBurst (2000, 4000, 9));
    b.bindAndPrepare();
    EXPECT_EQ (b.render (input).left, first.left);

    // Seeding a prepared engine draws its phases again at once.
    Rig c (ReverbStyle::hall);
    c.engine.setSeed (12);
    const auto otherPhases = c.render (input);
    EXPECT_NE (otherPhases.left, first.left);
    c.bindAndPrepare();
    c.engine.setSeed (11);
    EXPECT_EQ (c.render (input).left, first.left);
}
} // namespace
