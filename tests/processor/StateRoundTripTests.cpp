// The save/restore check of strict validators, with audio running between the steps as in a
// session: save, move every parameter and state extra somewhere random, restore; every value
// must come back within its parameter's step, and saving again must give the same bytes, in
// the same instance and in a fresh one that loads the block (a project reopened).
#include "support/BlockDriver.h"
#include "support/ProcessorHarness.h"
#include "support/TestAudio.h"

#include <gtest/gtest.h>

#include <map>

using namespace velvra::test;

namespace
{
juce::MemoryBlock save (MoravelAudioProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void restore (MoravelAudioProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), int (block.getSize()));
}

// The audio thread writes these raw values itself every block, without telling the host
// (the feedback macro drives both tap feedbacks; the detune amount is reset), so the host's
// own copy of them is not part of the round trip; their raw values are.
bool writtenByTheAudioThread (const juce::String& id)
{
    return id == "tap1_feedback" || id == "tap2_feedback" || id == "detune_cents";
}

struct Snapshot
{
    std::map<juce::String, float> raw, host; // plain values: the processor's and the host's view
};

Snapshot snapshot (MoravelAudioProcessor& p)
{
    Snapshot s;
    for (auto* parameter : p.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto id = ranged->getParameterID();
        s.raw[id] = p.parameterTree.getRawParameterValue (id)->load();
        s.host[id] = ranged->convertFrom0to1 (ranged->getValue());
    }
    return s;
}

// A value is back when it is within one step of its parameter (a millionth of the range for
// continuous ones).
juce::StringArray differences (MoravelAudioProcessor& p, const Snapshot& expected, const Snapshot& actual)
{
    juce::StringArray wrong;
    for (const auto& [id, value] : expected.raw)
    {
        const auto range = p.parameterTree.getParameterRange (id);
        const float tolerance = juce::jmax (range.interval, 1.0e-6f * (range.end - range.start));
        if (std::abs (actual.raw.at (id) - value) > tolerance)
            wrong.add (id + " reads " + juce::String (actual.raw.at (id)) + ", saved " + juce::String (value));
        if (! writtenByTheAudioThread (id) && std::abs (actual.host.at (id) - expected.host.at (id)) > tolerance)
            wrong.add (id + " shows the host " + juce::String (actual.host.at (id)) + ", saved "
                       + juce::String (expected.host.at (id)));
    }
    return wrong;
}

void randomise (MoravelAudioProcessor& p, juce::Random& random)
{
    for (auto* parameter : p.getParameters())
        parameter->setValueNotifyingHost (random.nextFloat());

    p.setSavedPresetIdentity ({ random.nextBool(), random.nextInt (15),
                                "/home/singer/Presets/User/Throw " + juce::String (random.nextInt (1000)) + " \xc3\xbc\"&<>.mrp" });
    p.storedAdvancedOpen = random.nextBool();
    p.storedWindowWidth = 600 + random.nextInt (1200);
    p.storedWindowHeight = 400 + random.nextInt (800);
}
} // namespace

TEST (StateRoundTrip, RandomisedRoundTripsWithAudioBetweenTheSteps)
{
    ProcessorHarness h (48000.0, 256);
    BlockDriver audio (h.processor, 256);
    const auto noise = whiteNoise (48000.0, 256.0 / 48000.0, 0.5f, 5);
    juce::Random random (2024);

    for (int round = 0; round < 25; ++round)
    {
        randomise (h.processor, random);
        audio.run (noise, 256);
        const auto saved = save (h.processor);
        const auto expected = snapshot (h.processor);

        randomise (h.processor, random);
        audio.run (noise, 256);
        restore (h.processor, saved);

        const auto wrong = differences (h.processor, expected, snapshot (h.processor));
        EXPECT_TRUE (wrong.isEmpty()) << "round " << round << ": " << wrong.joinIntoString ("; ");
        EXPECT_EQ (save (h.processor), saved) << "round " << round << ": the second save differs";

        MoravelAudioProcessor reopened;
        restore (reopened, saved);
        EXPECT_EQ (save (reopened), saved) << "round " << round << ": a fresh instance saves other bytes";
        EXPECT_EQ (reopened.storedWindowWidth.load(), h.processor.storedWindowWidth.load());

        audio.run (noise, 256);
    }

    EXPECT_TRUE (audio.stats.clean (loudestOutputAllowed (h.processor, 0.5f))) << audio.stats.describe();
}

TEST (StateRoundTrip, NonFiniteSavedValuesAreIgnored)
{
    // A damaged project: numbers that are no numbers. The parameters they name keep their
    // values, the others are restored, and the audio stays finite.
    for (const auto* text : { "nan", "inf", "-inf", "1e999" })
    {
        ProcessorHarness h (48000.0, 256);
        h.set ("reverb_decay", 5.0f);
        const auto xml = juce::String ("<Parameters><PARAM id=\"wet_dry\" value=\"") + text
                         + "\"/><PARAM id=\"reverb_decay\" value=\"" + text
                         + "\"/><PARAM id=\"delay_mix\" value=\"0.25\"/></Parameters>";
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xml), block);
        restore (h.processor, block);

        EXPECT_EQ (h.get ("wet_dry"), 1.0f) << text;
        EXPECT_EQ (h.get ("reverb_decay"), 5.0f) << text;
        EXPECT_NEAR (h.get ("delay_mix"), 0.25f, 1e-6f) << text;

        BlockDriver audio (h.processor, 256);
        audio.run (whiteNoise (48000.0, 0.1, 0.5f, 9), 256);
        EXPECT_TRUE (audio.stats.clean (4.0f)) << text << ": " << audio.stats.describe();
    }
}
