// The host-facing parameter set: every ID, name, kind, range, step, skew, default and choice
// list in creation order, checked against the product's published table written out again here.
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Selects which branch of the switch in ParametersMatchTheTableInOrder checks a row. F rows must
// cast to AudioParameterFloat and have their interval and skew compared. B rows must cast to
// AudioParameterBool. C rows must cast to AudioParameterChoice and carry the same choice list in
// the same order.
enum Kind
{
    F,
    B,
    C
};

// One row of the table per host parameter, filled by brace initialisation, so the field order
// below is the order every row literal follows.
struct Expected
{
    std::string id;
    std::string name;
    Kind kind;
    // Range bounds, step and default are in plain units. The default is compared after converting
    // the parameter's normalised default back through its range. Step and skew are only checked
    // for F rows.
    float start, end, step, skew, def;
    // Defaults to empty so that float and bool rows can leave it out; only C rows are compared
    // against it.
    std::vector<const char*> choices {};
};

// Shared choice lists: kStyles serves both delay style rows, and kMods serves both tap rows and
// the rotator's division modifier. They are matched as exact strings in this order.
const std::vector<const char*> kStyles { "Digital", "Studio Tape", "Old Tape", "Tube", "Lo-Fi" };
const std::vector<const char*> kMods { "Dot", "Note", "Trip" };
const std::vector<const char*> kWaves { "sine", "tri", "random" };

// Builds the rows in creation order: 19 fixed rows, then 9 rows for each of the two taps, then 35
// more, which gives the 72 the test asserts.
std::vector<Expected> expectedTable()
{
    std::vector<Expected> rows {
        { "macro_width", "WIDTH", F, 0, 100, 0.01f, 1, 67 },
        { "macro_space", "SPACE", F, 0, 100, 0.01f, 1, 100 },
        { "delay_tone", "Delay Tone", F, -1, 1, 0.001f, 1, 0 },
        { "macro_feedback", "FEEDBACK", F, 0, 1, 0.001f, 1, 0.3f },
        { "feedback_locked", "Feedback Locked", B, 0, 1, 1, 1, 1 },
        { "tap2_feedback_independent", "Tap 2 Feedback (Independent)", F, 0, 0.95f, 0.001f, 1, 0.5f },
        { "wet_dry", "Wet/Dry", F, 0, 1, 0.001f, 1, 1 },
        { "input_gain", "Input Gain", F, -24, 24, 0.1f, 1, 0 },
        { "output_gain", "Output Gain", F, -24, 24, 0.1f, 1, 0 },
        { "routing_mode", "Routing Mode", C, 0, 3, 1, 1, 0, { "Throw->Vrb", "Vrb->Throw", "Parallel reverbLast", "Parallel reverbFirst" } },
        { "delay_bypass", "Delay Active", B, 0, 1, 1, 1, 1 },
        { "reverb_bypass", "Reverb Active", B, 0, 1, 1, 1, 1 },
        { "motion_bypass", "Motion Active", B, 0, 1, 1, 1, 1 },
        { "master_bypass", "Master Bypass", B, 0, 1, 1, 1, 0 },
        { "gui_enabled", "Visuals Enabled", B, 0, 1, 1, 1, 1 },
        { "predelay_ms", "Pre-Delay Time", F, 0, 50, 0.1f, 1, 0 },
        { "predelay_sync", "Pre-Delay Sync", B, 0, 1, 1, 1, 0 },
        { "predelay_division", "Pre-Delay Division", C, 0, 2, 1, 1, 1, { "1/32", "1/16", "1/8" } },
        { "detune_cents", "Detune (cents)", F, 0, 3, 0.01f, 1, 0 },
    };

    // Tap 1's nine rows all come before any of tap 2's, so the host order groups by tap rather
    // than interleaving.
    for (int n = 1; n <= 2; ++n)
    {
        // For example, n = 2 with "_lpf" gives "tap2_lpf", and name gives "Tap 2 LPF".
        auto id = [n] (const char* suffix) { return "tap" + std::to_string (n) + suffix; };
        auto name = [n] (const char* word) { return "Tap " + std::to_string (n) + " " + word; };
        // The default time scales with the tap number: 250 ms for tap 1 and 500 ms for tap 2.
        rows.push_back ({ id ("_time_ms"), name ("Time"), F, 0, 1000, 0.1f, 1, 250.0f * float (n) });
        rows.push_back ({ id ("_sync"), name ("Sync"), B, 0, 1, 1, 1, 1 });
        // Division is a whole-step float rather than a choice, which
        // DivisionFloatsSnapToWholeSteps relies on.
        rows.push_back ({ id ("_division"), name ("Division"), F, 0, 8, 1, 1, 3 });
        rows.push_back ({ id ("_division_modifier"), name ("Division Modifier"), C, 0, 2, 1, 1, 1, kMods });
        rows.push_back ({ id ("_pan"), name ("Pan"), F, -1, 1, 0.01f, 1, 0 });
        rows.push_back ({ id ("_level"), name ("Level"), F, -24, 12, 0.1f, 1, 0 });
        rows.push_back ({ id ("_feedback"), name ("Feedback"), F, 0, 0.95f, 0.001f, 1, 0.3f });
        // A skew of 0.3 on both filter rows gives the lower frequencies more of the control's
        // travel (see SkewedRangesFollowTheFrameworkRule).
        rows.push_back ({ id ("_hpf"), name ("HPF"), F, 20, 2000, 1, 0.3f, 20 });
        rows.push_back ({ id ("_lpf"), name ("LPF"), F, 1000, 20000, 1, 0.3f, 20000 });
    }

    std::vector<Expected> after {
        { "pingpong_mode", "Ping-Pong Mode", B, 0, 1, 1, 1, 0 },
        { "spread_amount", "Spread Amount", F, 0, 100, 0.01f, 1, 0 },
        { "delay_mode", "Delay Mode", C, 0, 2, 1, 1, 1, { "SINGLE", "DUAL", "PING PONG" } },
        { "delay_mix", "Delay Mix", F, 0, 1, 0.001f, 1, 1 },
        { "delay_style", "Delay Style", C, 0, 4, 1, 1, 0, kStyles },
        { "delay_style_2", "Delay 2 Style", C, 0, 4, 1, 1, 0, kStyles },
        { "delay_saturation", "Saturation", F, 0, 1, 0.01f, 1, 0 },
        { "reverb_size", "Reverb Size", F, 0, 1, 0.001f, 1, 0.5f },
        { "reverb_decay", "Reverb Decay", F, 0.1f, 20, 0.01f, 0.4f, 4 },
        { "reverb_diffusion", "Reverb Diffusion", F, 0, 1, 0.001f, 1, 0.7f },
        { "reverb_damping", "Reverb Damping", F, 0, 1, 0.001f, 1, 0 },
        { "reverb_output_gain", "Reverb Output Gain", F, -24, 12, 0.1f, 1, 0 },
        { "reverb_predelay", "Reverb Pre-Delay", F, 0, 150, 0.1f, 1, 0 },
        { "reverb_lowcut", "Reverb Low Cut", F, 20, 2000, 1, 0.3f, 20 },
        { "reverb_highcut", "Reverb High Cut", F, 500, 20000, 1, 0.3f, 20000 },
        { "reverb_style", "Reverb Style", C, 0, 4, 1, 1, 0, { "Plate", "Plate 2", "Hall", "Chamber", "Gated" } },
        { "rotator_rate", "Rotator Rate", F, 0.01f, 4, 0.01f, 0.5f, 0.3f },
        { "rotator_division", "Rotator Division", F, 0, 8, 1, 1, 4 },
        { "rotator_division_modifier", "Rotator Division Modifier", C, 0, 2, 1, 1, 1, kMods },
        { "rotator_depth", "Rotator Depth", F, 0, 1, 0.001f, 1, 0.5f },
        { "rotator_chaos", "Rotator Chaos", F, 0, 1, 0.001f, 1, 0 },
        { "rotator_waveform", "Rotator Waveform", C, 0, 2, 1, 1, 0, kWaves },
        { "rotator_sync", "Rotator Sync", B, 0, 1, 1, 1, 0 },
        { "rotator_secondary_rate", "Rotator Secondary Rate", F, 0.01f, 2, 0.01f, 0.5f, 0.15f },
        { "rotator_secondary_depth", "Rotator Secondary Depth", F, 0, 0.5f, 0.001f, 1, 0 },
        { "rotator_smoothness", "Rotator Smoothness", F, 0, 1, 0.001f, 1, 1 },
        { "ducker_amount", "Ducker Amount", F, 0, 1, 0.001f, 1, 0 },
        { "motion_symmetric", "Motion Symmetric", B, 0, 1, 1, 1, 1 },
        { "rotator2_rate", "Rotator 2 Rate", F, 0.01f, 4, 0.01f, 0.5f, 0.3f },
        { "rotator2_division", "Rotator 2 Division", F, 0, 8, 1, 1, 4 },
        { "rotator2_depth", "Rotator 2 Depth", F, 0, 1, 0.001f, 1, 0.5f },
        { "rotator2_chaos", "Rotator 2 Chaos", F, 0, 1, 0.001f, 1, 0 },
        { "rotator2_waveform", "Rotator 2 Waveform", C, 0, 2, 1, 1, 0, kWaves },
        { "rotator2_sync", "Rotator 2 Sync", B, 0, 1, 1, 1, 0 },
        { "rotator2_smoothness", "Rotator 2 Smoothness", F, 0, 1, 0.001f, 1, 1 },
    };
    // Appended after the tap rows, so expected[i] lines up with the processor's i-th parameter.
    rows.insert (rows.end(), after.begin(), after.end());
    return rows;
}

// Each test gets a fresh processor. processor is declared before parameters, so it is constructed
// first and the reference binds to a live array.
struct LayoutFixture : ::testing::Test
{
    MoravelAudioProcessor processor;
    const juce::Array<juce::AudioProcessorParameter*>& parameters = processor.getParameters();
};
} // namespace

TEST_F (LayoutFixture, ParametersMatchTheTableInOrder)
{
    const auto expected = expectedTable();
    // Both sizes are asserted before the loop so that expected[i] stays in range for every i.
    ASSERT_EQ (parameters.size(), 72);
    ASSERT_EQ (expected.size(), 72u);

    // Collecting IDs into a set catches duplicates: 72 inserts that leave 72 entries mean all IDs
    // differ.
    std::set<juce::String> ids;
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& e = expected[size_t (i)];
        SCOPED_TRACE (e.id);
        // The cast to RangedAudioParameter is needed to read the ID, range and plain-unit
        // conversions; a null result stops the test before they are used.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr);

        EXPECT_EQ (p->getParameterID(), juce::String (e.id));
        // A maximum length of 100 is far above the longest expected name, so no name is shortened
        // before comparison.
        EXPECT_EQ (p->getName (100), juce::String (e.name));
        EXPECT_TRUE (p->isAutomatable());
        EXPECT_FALSE (p->isMetaParameter());
        EXPECT_TRUE (p->getLabel().isEmpty());
        ids.insert (p->getParameterID());

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, e.start);
        EXPECT_FLOAT_EQ (range.end, e.end);
        EXPECT_FALSE (range.symmetricSkew);
        // Compared in plain units. For example, tap2_time_ms has a normalised default of 0.5 on
        // 0..1000, which converts back to 500.
        EXPECT_FLOAT_EQ (p->convertFrom0to1 (p->getDefaultValue()), e.def);

        // Only float rows have their interval and skew checked; bool and choice rows are checked
        // by kind and, for choices, by list.
        switch (e.kind)
        {
            case F:
                ASSERT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
                EXPECT_FLOAT_EQ (range.interval, e.step);
                EXPECT_FLOAT_EQ (range.skew, e.skew);
                break;
            case B:
                EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr);
                break;
            case C:
            {
                auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p);
                ASSERT_NE (choice, nullptr);
                // Asserted first so that e.choices[c] inside the loop cannot run past the expected
                // list.
                ASSERT_EQ (choice->choices.size(), int (e.choices.size()));
                for (int c = 0; c < choice->choices.size(); ++c)
                    EXPECT_EQ (choice->choices[c], juce::String (e.choices[size_t (c)]));
                break;
            }
        }
    }
    EXPECT_EQ (ids.size(), 72u);
}

TEST_F (LayoutFixture, SkewedRangesFollowTheFrameworkRule)
{
    // value = start + (end - start) * p^(1/skew)
    struct Case
    {
        const char* id;
        float position;
        float expected;
    };
    // Worked values: reverb_decay at 0.5 gives 0.1 + 19.9 × 0.177 ≈ 3.62. tap1_lpf gives 1000 +
    // 19000 × 0.0992 ≈ 2885. reverb_lowcut at 0.25 gives about 39.5. rotator2_rate, with skew 0.5,
    // gives 0.01 + 3.99 × 0.25 = 1.0075.
    const Case cases[] {
        { "reverb_decay", 0.5f, 0.1f + 19.9f * std::pow (0.5f, 1.0f / 0.4f) }, // about 3.62 s
        { "tap1_lpf", 0.5f, 1000.0f + 19000.0f * std::pow (0.5f, 1.0f / 0.3f) },
        { "reverb_lowcut", 0.25f, 20.0f + 1980.0f * std::pow (0.25f, 1.0f / 0.3f) },
        { "rotator2_rate", 0.5f, 0.01f + 3.99f * 0.25f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        auto* p = processor.parameterTree.getParameter (c.id);
        ASSERT_NE (p, nullptr);
        // Float ranges snap to their interval, so compare within one step.
        EXPECT_NEAR (p->convertFrom0to1 (c.position), c.expected, p->getNormalisableRange().interval);
    }
    // Pins the absolute number as well, so a change that moved both the formula and the range
    // together would still fail.
    EXPECT_NEAR (processor.parameterTree.getParameter ("reverb_decay")->convertFrom0to1 (0.5f), 3.62f, 0.01f);
}

TEST_F (LayoutFixture, DivisionFloatsSnapToWholeSteps)
{
    for (const char* id : { "tap1_division", "tap2_division", "rotator_division", "rotator2_division" })
    {
        auto* p = processor.parameterTree.getParameter (id);
        for (float x : { 0.0f, 0.3f, 0.49f, 0.77f, 1.0f })
        {
            const float v = p->convertFrom0to1 (x);
            EXPECT_FLOAT_EQ (v, std::round (v)) << id;
            EXPECT_GE (v, 0.0f);
            EXPECT_LE (v, 8.0f);
        }
    }
}
