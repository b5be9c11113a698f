// The per-block frame: master bypass, dry path, trims, the feedback macro written into the
// tap feedbacks, the detune reset, tempo from the play head, meters and published values.
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using velvra::test::ProcessorHarness;

TEST (BlockFrame, MasterBypassIsBitExactAndZeroesTheMeters)
{
    ProcessorHarness h;
    auto warmUp = h.sine (-6.0f);
    h.process (warmUp);
    ASSERT_GT (h.processor.inputMeter.load(), 0.0f);

    h.set ("master_bypass", 1.0f);
    h.set ("input_gain", 12.0f);
    h.set ("output_gain", -12.0f);
    h.set ("wet_dry", 0.3f);
    auto in = h.sine (-3.0f);
    in.setSample (0, 5, 1.0e-30f); // a denormal-sized value must survive untouched too
    auto out = in;
    h.process (out);

    for (int ch = 0; ch < 2; ++ch)
        EXPECT_EQ (std::memcmp (in.getReadPointer (ch), out.getReadPointer (ch), sizeof (float) * size_t (in.getNumSamples())), 0);

    auto& p = h.processor;
    for (auto* v : { &p.inputMeter, &p.outputMeter, &p.visualEnergy, &p.visualMotionDepth, &p.visualMotionOn,
                     &p.visualSpace, &p.visualMotionRate, &p.visualReverbAmount })
        EXPECT_EQ (v->load(), 0.0f);
}

TEST (BlockFrame, FeedbackMacroAndDetuneAreWrittenEveryBlock)
{
    struct Case
    {
        float macro;
        bool locked;
        float independent;
        float tap1, tap2;
    };
    const Case cases[] {
        { 0.99f, true, 0.5f, 0.95f, 0.95f },
        { 0.4f, true, 0.2f, 0.4f, 0.4f },
        { 0.4f, false, 0.2f, 0.4f, 0.2f },
        { 1.0f, false, 0.9f, 0.95f, 0.9f },
    };
    for (const auto& c : cases)
    {
        ProcessorHarness h;
        h.set ("macro_feedback", c.macro);
        h.set ("feedback_locked", c.locked ? 1.0f : 0.0f);
        h.set ("tap2_feedback_independent", c.independent);
        h.set ("detune_cents", 2.0f);
        auto b = h.sine (-20.0f);
        h.process (b);
        EXPECT_NEAR (h.get ("tap1_feedback"), c.tap1, 1e-6);
        EXPECT_NEAR (h.get ("tap2_feedback"), c.tap2, 1e-6);
        EXPECT_EQ (h.get ("detune_cents"), 0.0f);
    }
}

TEST (BlockFrame, InputGainDoesNotReachTheDryPath)
{
    ProcessorHarness h;
    h.set ("input_gain", 6.0f);
    h.set ("wet_dry", 0.0f);
    auto in = h.sine (-12.0f);
    auto out = in;
    h.process (out);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < in.getNumSamples(); ++i)
            ASSERT_FLOAT_EQ (out.getSample (ch, i), in.getSample (ch, i));
}

TEST (BlockFrame, OutputTrimAndMasterMixActOnTheProcessedPart)
{
    // Three instances with the same seed and settings but for the trim and the mix: the
    // output trim scales the processed signal only, and the mix blends it with the dry input.
    auto render = [] (float outputDb, float wetDry)
    {
        ProcessorHarness h;
        h.processor.seedRandomSources (7);
        h.set ("output_gain", outputDb);
        h.set ("wet_dry", wetDry);
        std::vector<juce::AudioBuffer<float>> blocks;
        for (int i = 0; i < 8; ++i)
        {
            auto b = h.sine (-12.0f);
            h.process (b);
            blocks.push_back (b);
        }
        return blocks;
    };
    const auto reference = render (0.0f, 1.0f);
    const auto trimmed = render (-12.0f, 1.0f);
    const auto mixed = render (0.0f, 0.25f);

    ProcessorHarness signal; // the same input the renders saw
    const float g = std::pow (10.0f, -12.0f / 20.0f);
    for (size_t b = 0; b < reference.size(); ++b)
    {
        const auto in = signal.sine (-12.0f);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < in.getNumSamples(); i += 7)
            {
                const float wet = reference[b].getSample (ch, i);
                ASSERT_NEAR (trimmed[b].getSample (ch, i), wet * g, 1e-6f);
                ASSERT_NEAR (mixed[b].getSample (ch, i), 0.25f * wet + 0.75f * in.getSample (ch, i), 1e-6f);
            }
    }
}

TEST (BlockFrame, MetersApproachTheirTargetsAndFallByAFifthPerBlock)
{
    // With the mix fully dry the output is the input, so both meters see a known signal.
    ProcessorHarness h;
    h.set ("wet_dry", 0.0f);
    for (int i = 0; i < 60; ++i)
    {
        auto b = h.sine (-2.0f); // above -3 dB: the meter target is exactly 1
        h.process (b);
    }
    EXPECT_NEAR (h.processor.outputMeter.load(), 1.0f, 1e-3f);
    EXPECT_NEAR (h.processor.inputMeter.load(), 1.0f, 1e-3f);
    EXPECT_NEAR (h.processor.visualEnergy.load(), 0.615f + (-2.0f + 15.0f) * 0.385f / 12.0f, 0.01f);

    const float before = h.processor.outputMeter.load();
    juce::AudioBuffer<float> silent (2, h.blockSize);
    silent.clear();
    h.process (silent);
    EXPECT_NEAR (h.processor.outputMeter.load(), before * 0.8f, 1e-5f);
    EXPECT_NEAR (h.processor.inputMeter.load(), before * 0.8f, 1e-5f);

    // A -26.5 dB sine sits halfway up the meter scale: (-26.5 + 50) / 47 = 0.5.
    ProcessorHarness mid;
    mid.set ("wet_dry", 0.0f);
    for (int i = 0; i < 80; ++i)
    {
        auto b = mid.sine (-26.5f, 1000.0);
        mid.process (b);
    }
    EXPECT_NEAR (mid.processor.outputMeter.load(), 0.5f, 0.01f);
    EXPECT_NEAR (mid.processor.visualEnergy.load(), (-26.5f + 50.0f) * 0.615f / 35.0f, 0.01f);
}

TEST (BlockFrame, TempoComesFromThePlayHeadAndHostBpmKeepsTheLastOne)
{
    ProcessorHarness h;
    h.set ("rotator_sync", 1.0f);
    h.set ("rotator_division", 4.0f);
    h.set ("rotator_division_modifier", 1.0f);
    auto rateAt = [&h] (std::optional<double> bpm)
    {
        h.playHead.bpm = bpm;
        auto b = h.sine (-20.0f);
        h.process (b);
        return h.processor.visualMotionRate.load();
    };
    auto expected = [] (double hz) { return std::clamp ((std::log (hz) + std::log (100.0)) / std::log (400.0), 0.0, 1.0); };

    EXPECT_NEAR (rateAt (std::nullopt), expected (2.0), 1e-5); // 120 BPM quarter notes: 2 Hz
    EXPECT_EQ (h.processor.hostBpm.load(), 0.0f);
    EXPECT_NEAR (rateAt (90.0), expected (1.5), 1e-5);
    EXPECT_EQ (h.processor.hostBpm.load(), 90.0f);
    EXPECT_NEAR (rateAt (std::nullopt), expected (2.0), 1e-5);
    EXPECT_EQ (h.processor.hostBpm.load(), 90.0f); // never reset once reported
    EXPECT_NEAR (rateAt (0.0), expected (2.0), 1e-5);
}

TEST (BlockFrame, PublishedVisualValues)
{
    ProcessorHarness h;
    h.set ("macro_space", 40.0f);
    h.set ("rotator_depth", 0.7f);
    h.set ("delay_saturation", 0.25f);
    h.set ("motion_bypass", 0.0f);
    h.set ("reverb_bypass", 1.0f);
    auto b = h.sine (-20.0f);
    h.process (b);
    auto& p = h.processor;
    EXPECT_NEAR (p.visualSpace.load(), 0.4f, 1e-6f);
    EXPECT_NEAR (p.visualReverbAmount.load(), 0.4f, 1e-6f);
    EXPECT_NEAR (p.visualMotionDepth.load(), 0.7f, 1e-6f);
    EXPECT_NEAR (p.visualSaturation.load(), 0.25f, 1e-6f);
    EXPECT_EQ (p.visualMotionOn.load(), 0.0f);
    EXPECT_EQ (p.visualActive.load(), 1.0f);

    h.set ("reverb_bypass", 0.0f);
    h.process (b);
    EXPECT_EQ (p.visualReverbAmount.load(), 0.0f);

    // An empty block still runs the frame: the values follow the parameters, and the meters take
    // one smoothing step towards silence (an empty block measures as silent).
    h.set ("reverb_bypass", 1.0f);
    const float inputMeterBefore = p.inputMeter.load();
    ASSERT_GT (inputMeterBefore, 0.1f);
    juce::AudioBuffer<float> empty (2, 0);
    h.process (empty);
    EXPECT_NEAR (p.visualReverbAmount.load(), 0.4f, 1e-6f);
    EXPECT_NEAR (p.inputMeter.load(), 0.8f * inputMeterBefore, 1e-6f);
}

TEST (BlockFrame, NonFiniteInputIsSilenceAndTheOutputRecovers)
{
    // Every module on, with long feedback and reverb, so a NaN would otherwise circulate.
    ProcessorHarness h;
    h.processor.seedRandomSources (5);
    h.set ("reverb_bypass", 1.0f);
    h.set ("motion_bypass", 1.0f);
    h.set ("macro_feedback", 0.9f);
    h.set ("reverb_style", 2.0f);
    h.set ("ducker_amount", 0.0f);

    auto poisoned = h.sine (-12.0f);
    poisoned.setSample (0, 10, std::numeric_limits<float>::quiet_NaN());
    poisoned.setSample (1, 20, std::numeric_limits<float>::infinity());
    poisoned.setSample (1, 30, -std::numeric_limits<float>::infinity());
    h.process (poisoned);

    for (int i = 0; i < 200; ++i)
    {
        auto b = h.sine (-12.0f);
        b.copyFrom (1, 0, b, 0, 0, b.getNumSamples()); // in phase: the delay hears the mono sum
        h.process (b);
        for (int ch = 0; ch < 2; ++ch)
            for (int s = 0; s < b.getNumSamples(); ++s)
                ASSERT_TRUE (std::isfinite (b.getSample (ch, s))) << "block " << i;
    }
    EXPECT_GT (h.processor.outputMeter.load(), 0.0f);

    // The bypass stays a bit-exact copy, non-finite samples included.
    h.set ("master_bypass", 1.0f);
    auto raw = h.sine (-12.0f);
    raw.setSample (0, 3, std::numeric_limits<float>::quiet_NaN());
    h.process (raw);
    EXPECT_TRUE (std::isnan (raw.getSample (0, 3)));
}
