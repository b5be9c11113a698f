// The factory bank applied to the product's real parameter tree: every preset sets the 70
// parameters a preset owns to its table values from any prior state, leaves the two it does not
// own alone, and preset 0 replaces the layout defaults where the two differ.
#include "presets/FactoryPresets.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

namespace
{
using velvra::kFactoryPresets;
using velvra::kNumFactoryPresets;

// Copies at most size() characters, so the bank's ids need not be null-terminated.
juce::String toString (std::string_view s)
{
    return juce::String (s.data(), s.size());
}

// Looks up a parameter of the product tree by a bank id. An unknown id is reported as a test
// failure naming that id.
juce::RangedAudioParameter& parameter (MoravelAudioProcessor& p, std::string_view id)
{
    auto* param = p.parameterTree.getParameter (toString (id));
    EXPECT_NE (param, nullptr) << id;
    return *param;
}

float rawValue (MoravelAudioProcessor& p, const juce::String& id)
{
    // Reads the value in the parameter's own units, not normalised 0..1. These are the units the
    // bank's table values use, so the two compare directly.
    return p.parameterTree.getRawParameterValue (id)->load();
}

// Snapping rounds to the nearest legal value, so a set value lands within half a step of it.
float halfStep (const juce::RangedAudioParameter& param)
{
    // The tolerance is half an interval plus one percent, so a value that snapping left exactly
    // half a step away still passes. For example, interval 1 gives 0.505. A continuous parameter
    // has interval 0, so its tolerance is 0 and its value must match exactly.
    return 0.505f * param.getNormalisableRange().interval;
}

juce::String idOf (juce::AudioProcessorParameter* param)
{
    // Assumes every parameter of the processor is a RangedAudioParameter. The reference cast
    // throws std::bad_cast otherwise.
    return dynamic_cast<juce::RangedAudioParameter&> (*param).getParameterID();
}

void randomise (MoravelAudioProcessor& p, juce::Random& rng)
{
    // nextFloat draws a normalised value in [0, 1) for every parameter, master_bypass and
    // gui_enabled included. A preset is therefore applied over an arbitrary prior state.
    for (auto* param : p.getParameters())
        param->setValueNotifyingHost (rng.nextFloat());
}

std::map<juce::String, float> rawSnapshot (MoravelAudioProcessor& p)
{
    // Keyed by parameter id, so two snapshots compare equal only when every parameter's raw value
    // matches exactly.
    std::map<juce::String, float> values;
    for (auto* param : p.getParameters())
        values[idOf (param)] = rawValue (p, idOf (param));
    return values;
}

// A processor whose tree holds only two of the bank's parameters and one it does not know.
struct PartialTreeProcessor : juce::AudioProcessor
{
    // Building the tree from the layout registers its three parameters with this processor. No
    // undo manager is used.
    PartialTreeProcessor() : tree (*this, nullptr, "Parameters", layout()) {}

    static juce::AudioProcessorValueTreeState::ParameterLayout layout()
    {
        juce::AudioProcessorValueTreeState::ParameterLayout l;
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "wet_dry", 0 }, "Wet/Dry", 0.0f, 1.0f, 1.0f));
        // Defaults to index 2, while preset 2 sets index 1 (DUAL), so a changed value proves the
        // entry was applied.
        l.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "delay_mode", 0 }, "Delay Mode",
                                                             juce::StringArray { "SINGLE", "DUAL", "PING PONG" }, 2));
        // This id is absent from every preset table. Its default of 0.25 must survive applying a
        // preset.
        l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "not_in_bank", 0 }, "Other", 0.0f, 1.0f, 0.25f));
        return l;
    }

    // These are the minimal overrides AudioProcessor requires; the tests use only the tree.
    const juce::String getName() const override { return "Partial"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    juce::AudioProcessorValueTreeState tree;
};
} // namespace

TEST (FactoryPresets, NamesAndLookupByIndexOrName)
{
    // Display names in bank order: entry i must equal kFactoryPresetNames[i].
    const char* expectedNames[] { "Just a Delay", "Nice Eighth Note Vocal Delay", "Nice Analog Delay",
                                  "Big Edge GTR Delay", "Wide Tape Slap", "Snare Slap", "Choppy Delay",
                                  "Circle Delay", "Just a Panner", "Just a Vocal Reverb",
                                  "Vocal Delay AND Reverb", "Basic Ducked Delay Insert", "BIG Throw",
                                  "Usable Vocal Chaos", "Less Usable Vocal Chaos" };
    ASSERT_EQ (std::size (expectedNames), size_t (kNumFactoryPresets));

    for (int i = 0; i < kNumFactoryPresets; ++i)
    {
        EXPECT_STREQ (velvra::kFactoryPresetNames[i], expectedNames[i]);
        // Upper-casing the name shows that name lookup ignores letter case.
        EXPECT_EQ (velvra::findFactoryPresetByName (juce::String (expectedNames[i]).toUpperCase()), i);
        // juce::String (i) is the decimal index, so the general lookup also accepts an index typed
        // as text.
        EXPECT_EQ (velvra::findFactoryPreset (juce::String (i)), i);
    }

    // Mixed case and surrounding spaces still find a name. An index must lie in 0..14 for the 15
    // presets, so "15" and "-1" find nothing. A bare prefix of a name and the empty string also
    // find nothing.
    const struct
    {
        const char* text;
        std::optional<int> index;
    } cases[] {
        { "just a panner", 8 },
        { "  BIG throw ", 12 },
        { "14", 14 },
        { "15", std::nullopt },
        { "-1", std::nullopt },
        { "Just a", std::nullopt },
        { "", std::nullopt },
    };

    for (const auto& c : cases)
        EXPECT_EQ (velvra::findFactoryPreset (c.text), c.index) << c.text;
}

TEST (FactoryPresets, EveryPresetSetsTheSeventyOwnedParametersWithinRange)
{
    MoravelAudioProcessor p;

    // Owned means every parameter except master_bypass and gui_enabled. The count of 70 fixes how
    // many entries each preset's table must cover.
    std::set<juce::String> owned;
    for (auto* param : p.getParameters())
        if (idOf (param) != "master_bypass" && idOf (param) != "gui_enabled")
            owned.insert (idOf (param));
    ASSERT_EQ (owned.size(), 70u);

    for (int i = 0; i < kNumFactoryPresets; ++i)
    {
        std::set<juce::String> listed;

        for (const auto& entry : kFactoryPresets[i])
        {
            listed.insert (toString (entry.id));
            // Each table entry must name a parameter of the tree and lie within its range.
            const auto range = parameter (p, entry.id).getNormalisableRange();
            EXPECT_GE (entry.value, range.start) << i << " " << entry.id;
            EXPECT_LE (entry.value, range.end) << i << " " << entry.id;

            // Parameters stepped in whole units need integral table values, for example 2.0 for a
            // choice index.
            if (range.interval >= 1.0f) // switches, choices, divisions, cutoffs in whole hertz
            {
                EXPECT_EQ (entry.value, std::round (entry.value)) << i << " " << entry.id;
            }
        }

        // The listed set must equal the owned set exactly: no owned parameter is missing and no
        // extra id, such as master_bypass, appears.
        EXPECT_EQ (listed, owned) << "preset " << i;
    }
}

TEST (FactoryPresets, ApplyingOverAnyStateGivesTheTableValuesAndKeepsBypassAndVisuals)
{
    MoravelAudioProcessor p;
    // Seed 8 makes the random prior states the same on every run.
    juce::Random rng (8);

    for (int i = 0; i < kNumFactoryPresets; ++i)
    {
        // Each preset starts from fresh random values. The two unowned values are recorded first
        // so they can be checked after applying.
        randomise (p, rng);
        const auto masterBypass = rawValue (p, "master_bypass");
        const auto visuals = rawValue (p, "gui_enabled");

        velvra::applyFactoryPresetEntries (p.parameterTree, i);

        for (const auto& entry : kFactoryPresets[i])
            EXPECT_NEAR (rawValue (p, toString (entry.id)), entry.value, halfStep (parameter (p, entry.id)))
                << velvra::kFactoryPresetNames[i] << " " << entry.id;

        EXPECT_EQ (rawValue (p, "master_bypass"), masterBypass);
        EXPECT_EQ (rawValue (p, "gui_enabled"), visuals);

        // The same preset again, after another one, lands on exactly the same values.
        const auto first = rawSnapshot (p);
        // (i + 7) % 15 never equals i; for example, i = 8 gives 0. The repeat therefore always
        // starts from a different preset's state.
        velvra::applyFactoryPresetEntries (p.parameterTree, (i + 7) % kNumFactoryPresets);
        velvra::applyFactoryPresetEntries (p.parameterTree, i);
        // Exact equality over every parameter shows that the result does not depend on which
        // preset was applied before.
        EXPECT_EQ (rawSnapshot (p), first) << velvra::kFactoryPresetNames[i];
    }
}

TEST (FactoryPresets, JustADelayReplacesTheLayoutDefaultsWhereTheyDiffer)
{
    MoravelAudioProcessor p;

    std::set<juce::String> differing;
    for (const auto& entry : kFactoryPresets[0])
    {
        auto& param = parameter (p, entry.id);
        // getDefaultValue is normalised; convertFrom0to1 brings it into the table's units before
        // comparing.
        const auto layoutDefault = param.convertFrom0to1 (param.getDefaultValue());
        // Differences within half a step count as equal, so snapping alone never lists an id.
        if (std::abs (layoutDefault - entry.value) > halfStep (param))
            differing.insert (toString (entry.id));
    }

    // These are the seventeen ids where preset 0 departs from the layout defaults. Every other
    // owned parameter already defaults to its preset 0 value.
    const std::set<juce::String> expected { "delay_mode", "delay_saturation", "delay_style", "delay_style_2",
                                            "motion_bypass", "reverb_bypass", "reverb_style", "rotator2_chaos",
                                            "rotator2_depth", "rotator2_rate", "rotator2_smoothness",
                                            "rotator2_waveform", "rotator_chaos", "rotator_depth",
                                            "tap1_division", "tap2_division", "tap2_feedback_independent" };
    EXPECT_EQ (differing, expected);
}

TEST (FactoryPresets, PresetsSelectTheChoicesAndSwitchesTheirNamesPromise)
{
    // Each case compares the displayed text of a choice or switch after a preset, so a table value
    // one index off shows up as the wrong name.
    const struct
    {
        int preset;
        const char* id;
        const char* text;
    } cases[] {
        { 0, "delay_mode", "PING PONG" },
        { 0, "delay_style", "Studio Tape" },
        { 0, "delay_style_2", "Old Tape" },
        { 0, "reverb_style", "Hall" },
        { 0, "rotator2_waveform", "random" },
        { 0, "predelay_division", "1/16" },
        { 5, "reverb_style", "Gated" },
        { 5, "tap1_sync", "Off" },
        { 8, "delay_bypass", "Off" },
        { 8, "motion_bypass", "On" },
        { 8, "delay_style_2", "Lo-Fi" },
        { 9, "delay_bypass", "Off" },
        { 9, "reverb_bypass", "On" },
        { 10, "routing_mode", "Parallel reverbLast" },
        { 13, "feedback_locked", "Off" },
        { 14, "delay_style", "Tube" },
    };

    // One processor serves every case. Since each preset sets all owned parameters, earlier cases
    // leave nothing behind that affects later ones.
    MoravelAudioProcessor p;

    for (const auto& c : cases)
    {
        velvra::applyFactoryPresetEntries (p.parameterTree, c.preset);
        EXPECT_EQ (parameter (p, c.id).getCurrentValueAsText(), juce::String (c.text)) << c.preset << " " << c.id;
    }
}

TEST (FactoryPresets, IdsTheTreeDoesNotKnowAreSkipped)
{
    PartialTreeProcessor p;

    velvra::applyFactoryPresetEntries (p.tree, 2); // "Nice Analog Delay": wet 0.24, "DUAL"

    // Known ids take their table values; the float parameter is compared within rounding error.
    EXPECT_NEAR (p.tree.getRawParameterValue ("wet_dry")->load(), 0.24f, 1e-6f);
    // Index 1 of the three choices, which is DUAL.
    EXPECT_EQ (p.tree.getRawParameterValue ("delay_mode")->load(), 1.0f);
    // Applying succeeds even though the bank lists ids this tree lacks. The parameter outside the
    // bank keeps its default.
    EXPECT_EQ (p.tree.getRawParameterValue ("not_in_bank")->load(), 0.25f);
}
