// The module chain's routing: what each order does with the modules switched on and off,
// checked through relations between seeded renders rather than fixed numbers.
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

using velvra::test::ProcessorHarness;

namespace
{
using Settings = std::vector<std::pair<const char*, float>>;

// A phrase-like input: a tone with a noise burst, then a gap, in stereo (not antiphase,
// so the delay's mono feed hears it).
juce::AudioBuffer<float> phrase (int numSamples)
{
    juce::AudioBuffer<float> b (2, numSamples);
    juce::Random random (11);
    for (int i = 0; i < numSamples; ++i)
    {
        const bool singing = i < numSamples / 2;
        const float tone = 0.3f * std::sin (0.0577f * float (i)) + (i % 4000 < 400 ? 0.2f * (random.nextFloat() - 0.5f) : 0.0f);
        b.setSample (0, i, singing ? tone : 0.0f);
        b.setSample (1, i, singing ? 0.8f * tone : 0.0f);
    }
    return b;
}

// Every module off, no ducking, fully wet; then the given settings.
juce::AudioBuffer<float> render (const Settings& settings)
{
    ProcessorHarness h (48000.0, 256);
    h.processor.seedRandomSources (21);
    h.set ("delay_bypass", 0.0f);
    h.set ("reverb_bypass", 0.0f);
    h.set ("motion_bypass", 0.0f);
    h.set ("ducker_amount", 0.0f);
    h.set ("wet_dry", 1.0f);
    for (const auto& [id, value] : settings)
        h.set (id, value);

    auto audio = phrase (48000 / 2);
    for (int start = 0; start < audio.getNumSamples(); start += 256)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, std::min (256, audio.getNumSamples() - start));
        h.process (block);
    }
    return audio;
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float d = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            d = std::max (d, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return d;
}
} // namespace

TEST (ModuleChain, ParallelOrdersAreIdentical)
{
    auto withRouting = [] (float routing)
    {
        return render ({ { "delay_bypass", 1.0f }, { "reverb_bypass", 1.0f }, { "motion_bypass", 1.0f },
                         { "reverb_style", 2.0f }, { "routing_mode", routing } });
    };
    const auto last = withRouting (2.0f), first = withRouting (3.0f), series = withRouting (0.0f);
    EXPECT_EQ (maxDifference (last, first), 0.0f);
    EXPECT_GT (maxDifference (last, series), 1e-3f); // the routing does change the sound
}

TEST (ModuleChain, AllModulesOff)
{
    // Parallel with nothing on clears the effect: silent fully wet, half the dry input at 0.5.
    const auto silent = render ({ { "routing_mode", 2.0f } });
    EXPECT_EQ (silent.getMagnitude (0, silent.getNumSamples()), 0.0f);

    const auto half = render ({ { "routing_mode", 3.0f }, { "wet_dry", 0.5f } });
    const auto input = phrase (24000);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < input.getNumSamples(); i += 13)
            ASSERT_FLOAT_EQ (half.getSample (ch, i), 0.5f * input.getSample (ch, i));

    // Series with nothing on passes what the pre-delay and detune left, which is what the
    // reverb stage also returns at SPACE 0.
    const auto seriesOff = render ({ { "routing_mode", 0.0f } });
    const auto reverbDry = render ({ { "routing_mode", 0.0f }, { "reverb_bypass", 1.0f }, { "macro_space", 0.0f } });
    EXPECT_EQ (maxDifference (seriesOff, reverbDry), 0.0f);
    EXPECT_GT (seriesOff.getMagnitude (0, seriesOff.getNumSamples()), 0.1f);
}

TEST (ModuleChain, DelayMixZeroRemovesTheEchoes)
{
    const auto delayed = render ({ { "delay_bypass", 1.0f }, { "delay_mix", 0.0f }, { "macro_feedback", 0.8f } });
    const auto off = render ({});
    EXPECT_EQ (maxDifference (delayed, off), 0.0f);

    const auto echoes = render ({ { "delay_bypass", 1.0f }, { "delay_mix", 1.0f }, { "macro_feedback", 0.8f } });
    EXPECT_GT (maxDifference (echoes, off), 1e-2f);
}

TEST (ModuleChain, SpaceBlendsReverbWithItsInput)
{
    for (float routing : { 0.0f, 1.0f, 2.0f })
    {
        const auto wet = render ({ { "reverb_bypass", 1.0f }, { "macro_space", 100.0f }, { "routing_mode", routing } });
        const auto dry = render ({ { "reverb_bypass", 1.0f }, { "macro_space", 0.0f }, { "routing_mode", routing } });
        const auto half = render ({ { "reverb_bypass", 1.0f }, { "macro_space", 50.0f }, { "routing_mode", routing } });
        float worst = 0.0f;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < half.getNumSamples(); ++i)
                worst = std::max (worst, std::abs (half.getSample (ch, i) - 0.5f * (wet.getSample (ch, i) + dry.getSample (ch, i))));
        EXPECT_LT (worst, 1e-5f) << "routing " << routing;
        EXPECT_GT (maxDifference (wet, dry), 1e-2f);
    }
}

// Each series order is its two stages one after the other: the chain's output equals the first
// stage's (the chain with only that module on) run through the second stage alone, taken from
// a twin instance. The Gated reverb's gate hears a different level in each order, so the two
// orders give different sounds and a swap of the orders shows.
TEST (ModuleChain, SeriesOrdersRunTheirStagesInTheirOrder)
{
    constexpr int kBlock = 256;
    constexpr float kFeedback = 0.4f, kDelayMix = 0.6f, kSpace = 70.0f;
    const Settings clean { { "delay_bypass", 1.0f }, { "reverb_bypass", 1.0f }, { "reverb_style", 4.0f },
                           { "delay_style", 0.0f }, { "delay_style_2", 0.0f }, { "delay_saturation", 0.0f },
                           { "macro_width", 0.0f }, { "macro_feedback", kFeedback }, { "delay_mix", kDelayMix },
                           { "macro_space", kSpace }, { "tap1_time_ms", 90.0f }, { "tap2_time_ms", 140.0f } };

    juce::AudioBuffer<float> clicks (2, kBlock * 188); // about a second, whole blocks
    clicks.clear();
    for (const int at : { 100, 9000 })
        for (int ch = 0; ch < 2; ++ch)
            clicks.setSample (ch, at, 0.8f);

    auto configured = [&] (const Settings& extra)
    {
        auto h = std::make_unique<ProcessorHarness> (48000.0, kBlock);
        h->playHead.bpm = 120.0;
        h->processor.seedRandomSources (21);
        for (const auto& settings : { Settings { { "motion_bypass", 0.0f }, { "ducker_amount", 0.0f }, { "wet_dry", 1.0f } }, clean, extra })
            for (const auto& [id, value] : settings)
                h->set (id, value);
        return h;
    };
    auto runChain = [&] (const Settings& extra)
    {
        auto h = configured (extra);
        auto audio = clicks;
        for (int start = 0; start < audio.getNumSamples(); start += kBlock)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, kBlock);
            h->process (block);
        }
        return audio;
    };
    // The second stage alone, block by block, on a twin instance that has run nothing yet.
    auto runStageAlone = [&] (juce::AudioBuffer<float> audio, bool delayStage)
    {
        auto h = configured ({});
        auto& p = h->processor;
        *p.parameterTree.getRawParameterValue ("tap1_feedback") = kFeedback; // as the block frame writes them
        *p.parameterTree.getRawParameterValue ("tap2_feedback") = kFeedback;
        juce::AudioBuffer<float> effectInput (2, kBlock);
        for (int start = 0; start < audio.getNumSamples(); start += kBlock)
        {
            juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start, kBlock);
            p.delayTone.updateDelayTone (h->get ("delay_tone"), 48000.0);
            if (! delayStage)
            {
                p.reverbEngine.process (block, 0.01f * kSpace);
                continue;
            }
            effectInput.makeCopyOf (block, true);
            p.multiTapDelay.setTempo (120.0);
            p.multiTapDelay.process (block);
            p.delayTone.applyDelayTone (block);
            for (int ch = 0; ch < 2; ++ch)
            {
                juce::FloatVectorOperations::multiply (block.getWritePointer (ch), kDelayMix, kBlock);
                juce::FloatVectorOperations::addWithMultiply (block.getWritePointer (ch), effectInput.getReadPointer (ch), 1.0f - kDelayMix, kBlock);
            }
        }
        return audio;
    };

    const auto delayThenReverb = runChain ({ { "routing_mode", 0.0f } });
    const auto reverbThenDelay = runChain ({ { "routing_mode", 1.0f } });
    const auto delayAlone = runChain ({ { "routing_mode", 0.0f }, { "reverb_bypass", 0.0f } });
    const auto reverbAlone = runChain ({ { "routing_mode", 1.0f }, { "delay_bypass", 0.0f } });

    EXPECT_LT (maxDifference (delayThenReverb, runStageAlone (delayAlone, false)), 1e-6f);
    EXPECT_LT (maxDifference (reverbThenDelay, runStageAlone (reverbAlone, true)), 1e-6f);
    EXPECT_GT (maxDifference (delayThenReverb, reverbThenDelay), 1e-3f); // far above the tolerance above
}
