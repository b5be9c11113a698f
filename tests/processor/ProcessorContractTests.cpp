// What the processor tells a host, which bus layouts it takes, and what preparation sizes.
#include "processor/PluginProcessor.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// Builds a layout with the buses in the order given, so index 0 of each list is the main bus and
// input index 1 is the sidechain, as isBusesLayoutSupported sees them.
juce::AudioProcessor::BusesLayout layout (std::vector<Set> inputs, std::vector<Set> outputs)
{
    juce::AudioProcessor::BusesLayout l;
    for (auto& s : inputs)
        l.inputBuses.add (s);
    for (auto& s : outputs)
        l.outputBuses.add (s);
    return l;
}
} // namespace

TEST (ProcessorContract, BusLayouts)
{
    MoravelAudioProcessor p;
    struct Case
    {
        const char* what;
        juce::AudioProcessor::BusesLayout l;
        bool ok;
    };
    const Case cases[] {
        { "stereo, no sidechain", layout ({ Set::stereo() }, { Set::stereo() }), true },
        { "stereo, sidechain disabled", layout ({ Set::stereo(), Set::disabled() }, { Set::stereo() }), true },
        { "stereo, mono sidechain", layout ({ Set::stereo(), Set::mono() }, { Set::stereo() }), true },
        { "stereo, stereo sidechain", layout ({ Set::stereo(), Set::stereo() }, { Set::stereo() }), true },
        { "5.1 sidechain", layout ({ Set::stereo(), Set::create5point1() }, { Set::stereo() }), false },
        { "mono main input", layout ({ Set::mono() }, { Set::stereo() }), false },
        { "mono main output", layout ({ Set::stereo() }, { Set::mono() }), false },
        { "no output bus", layout ({ Set::stereo() }, {}), false },
        { "no input bus", layout ({}, { Set::stereo() }), false },
    };
    // Each case runs against the same instance, and the case's text is attached to any failure so
    // a wrong answer names its layout.
    for (const auto& c : cases)
        EXPECT_EQ (p.isBusesLayoutSupported (c.l), c.ok) << c.what;

    // Declared buses: "Input" and "Output" on, "Sidechain" off, all stereo.
    ASSERT_EQ (p.getBusCount (true), 2);
    // Input bus 1 is the sidechain, so the layout cases above with two inputs test this bus.
    EXPECT_EQ (p.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p.getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (p.getBus (false, 0)->getName(), "Output");
    EXPECT_TRUE (p.getBus (true, 0)->isEnabled());
    // The sidechain starts off even though its default layout is stereo, so a host has to turn it
    // on before any sidechain signal arrives.
    EXPECT_FALSE (p.getBus (true, 1)->isEnabled());
    EXPECT_EQ (p.getBus (true, 1)->getDefaultLayout(), Set::stereo());
}

TEST (ProcessorContract, HostAnswersAndStateExtras)
{
    MoravelAudioProcessor p;
    EXPECT_EQ (p.getName(), "Velvra");
    // Hosts use the tail length to keep calling processBlock after the input stops, so the echoes
    // and the reverb can ring out for up to 30 seconds.
    EXPECT_DOUBLE_EQ (p.getTailLengthSeconds(), 30.0);
    EXPECT_FALSE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getNumPrograms(), 1);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    // Outside LV2 there is one program, so asking for program 3 leaves the current program at 0.
    p.setCurrentProgram (3);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_TRUE (p.getProgramName (0).isEmpty());
    EXPECT_EQ (p.parameterTree.state.getType().toString(), "Parameters");

    // A fresh instance names factory preset 0 as its saved identity, with no user path, while
    // hasPresetIdentity below stays false until an identity is set.
    EXPECT_TRUE (p.getSavedPresetIdentity().isFactory);
    EXPECT_EQ (p.getSavedPresetIdentity().factoryIndex, 0);
    EXPECT_TRUE (p.getSavedPresetIdentity().userPath.isEmpty());
    EXPECT_FALSE (p.storedAdvancedOpen.load());
    // These are the default window size and panel state the editor gets from a processor that has
    // not restored any state.
    EXPECT_EQ (p.storedWindowWidth.load(), 900);
    EXPECT_EQ (p.storedWindowHeight.load(), 560);
    EXPECT_FALSE (p.hasPresetIdentity.load());
    EXPECT_FALSE (p.restoringState.load());
    // hostBpm stays 0 until the host reports a tempo.
    EXPECT_FLOAT_EQ (p.hostBpm.load(), 0.0f);
}

TEST (ProcessorContract, StartsFromJustADelayNotTheLayoutDefaults)
{
    // "Just a Delay" turns the reverb and motion modules off, which the layout has on.
    MoravelAudioProcessor p;
    // Reads the processor's live plain value, which shows the starting preset after construction.
    auto raw = [&p] (const char* id) { return p.parameterTree.getRawParameterValue (id)->load(); };
    auto layoutDefault = [&p] (const char* id)
    {
        auto* param = p.parameterTree.getParameter (id);
        // The parameter's default, turned from its normalised form into a plain value, is the
        // default that the parameter layout declares.
        return param->convertFrom0to1 (param->getDefaultValue());
    };
    // Bypass flags read 1 when a module is on: the layout default turns the reverb on, but the
    // live value of 0 shows the starting preset has turned it off.
    EXPECT_EQ (layoutDefault ("reverb_bypass"), 1.0f);
    EXPECT_EQ (raw ("reverb_bypass"), 0.0f);
    EXPECT_EQ (layoutDefault ("motion_bypass"), 1.0f);
    EXPECT_EQ (raw ("motion_bypass"), 0.0f);
    // Of the four modules, only the delay is on after construction.
    EXPECT_EQ (raw ("delay_bypass"), 1.0f);
    EXPECT_EQ (raw ("master_bypass"), 0.0f);
}

TEST (ProcessorContract, PreparationSizesBuffersAndReportsNoLatency)
{
    MoravelAudioProcessor p;
    struct Case
    {
        double rate;
        int block;
        int preDelayLine, preDelayRamp, detuneFifo, rightRing;
    };
    // In each row the ramp is 50 ms of samples (48000 × 0.05 = 2400, 44100 × 0.05 = 2205) and the
    // line is four samples longer; the block of 7 checks that an odd, tiny host block still sizes
    // every buffer.
    const Case cases[] {
        { 48000.0, 256, 2404, 2400, 4096, 1024 },
        { 44100.0, 1024, 2209, 2205, 8192, 1024 },
        { 96000.0, 7, 4804, 4800, 4096, 2048 },
    };
    // All three cases prepare the same instance again, so every size must follow the newest rate
    // and block, not the first one.
    for (const auto& c : cases)
    {
        const int block = c.block;
        // A nonzero latency is set first, so the check below proves that prepareToPlay sets the
        // latency to 0 itself.
        p.setLatencySamples (123);
        p.prepareToPlay (c.rate, block);
        EXPECT_EQ (p.getLatencySamples(), 0);
        EXPECT_EQ (p.preDelay.getLineLength(), c.preDelayLine);
        EXPECT_EQ (p.preDelay.getRampLength(), c.preDelayRamp);
        EXPECT_EQ (p.pitchDetune.getFifoCapacity(), c.detuneFifo);
        EXPECT_EQ (p.pitchDetune.getRightRingSize(), c.rightRing);
        // The working buffers are stereo and exactly one host block long, so processBlock can use
        // them without growing them.
        for (auto* b : { &p.effectInputBuffer, &p.dryBuffer, &p.scratchBufferA, &p.scratchBufferB })
        {
            EXPECT_EQ (b->getNumChannels(), 2);
            EXPECT_EQ (b->getNumSamples(), block);
        }
        // The parameter pointers must be bound once preparation ends.
        EXPECT_NE (p.processorParams().masterBypass, nullptr);
        EXPECT_NE (p.processorParams().delayMix, nullptr);
    }
    p.releaseResources();
    // releaseResources leaves the buffers at the last prepared size, here the block of 7.
    EXPECT_EQ (p.dryBuffer.getNumSamples(), 7);
}

// JUCE's LV2 client publishes the programs as the bundle's presets and loads one through
// setCurrentProgram: as an LV2 the processor offers the factory bank there, and loading one
// is loading that factory preset. (Other wrappers keep the one unnamed program, above.)
TEST (ProcessorContract, AsAnLv2TheProgramsAreTheFactoryBank)
{
    // JUCE gives the wrapper type to the next processor it builds, so only this instance is an
    // LV2; the reset right after makes the reference instance below an ordinary one.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_LV2);
    MoravelAudioProcessor lv2;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    ASSERT_EQ (lv2.wrapperType, juce::AudioProcessor::wrapperType_LV2);

    // As an LV2, each factory preset is a program, and the program names follow the bank's order.
    ASSERT_EQ (lv2.getNumPrograms(), velvra::kNumFactoryPresets);
    for (int i = 0; i < velvra::kNumFactoryPresets; ++i)
        EXPECT_EQ (lv2.getProgramName (i), velvra::kFactoryPresetNames[i]);
    // An index past the bank gives an empty name and no error.
    EXPECT_TRUE (lv2.getProgramName (velvra::kNumFactoryPresets).isEmpty());

    // Coming from a user preset: the host's choice replaces it.
    lv2.setSavedPresetIdentity ({ false, -1, "/presets/mine.mrp" });

    constexpr int kBigThrow = 12;
    // Loading a program as an LV2 applies factory preset 12 and replaces the user preset identity
    // set above.
    lv2.setCurrentProgram (kBigThrow);

    const auto rawValues = [] (MoravelAudioProcessor& p)
    {
        std::vector<float> values;
        // Every parameter must be a RangedAudioParameter, or the reference cast throws; values are
        // gathered in the processor's order so two instances can be compared one for one.
        for (auto* param : p.getParameters())
            values.push_back (p.parameterTree.getRawParameterValue (dynamic_cast<juce::RangedAudioParameter&> (*param).getParameterID())->load());
        return values;
    };
    MoravelAudioProcessor reference;
    // The reference gets the preset entries straight from the bank, with no setCurrentProgram, so
    // it shows what loading the program has to produce.
    velvra::applyFactoryPresetEntries (reference.parameterTree, kBigThrow);
    EXPECT_EQ (rawValues (lv2), rawValues (reference));
    EXPECT_TRUE (lv2.getSavedPresetIdentity().isFactory);
    EXPECT_EQ (lv2.getSavedPresetIdentity().factoryIndex, kBigThrow);
    EXPECT_TRUE (lv2.getSavedPresetIdentity().userPath.isEmpty());
    EXPECT_TRUE (lv2.hasPresetIdentity.load());
    EXPECT_EQ (lv2.getCurrentProgram(), kBigThrow);

    // A program the bank does not have changes nothing.
    lv2.setCurrentProgram (velvra::kNumFactoryPresets);
    // Indices equal to the bank size and below zero are both ignored, so the program index and
    // every value keep what program 12 set.
    lv2.setCurrentProgram (-1);
    EXPECT_EQ (lv2.getCurrentProgram(), kBigThrow);
    EXPECT_EQ (rawValues (lv2), rawValues (reference));
}
