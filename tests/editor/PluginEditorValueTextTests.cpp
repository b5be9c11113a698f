// The value text a knob's label shows while dragged, the typed value box (display, parsing,
// division names), the division labels' click cycling, the delay style names and the tap times
// written when the delay SYNC is switched off.
#include "support/EditorProbe.h"

#include <gtest/gtest.h>

namespace
{
using velvra::test::plain;
using velvra::test::setPlain;

constexpr int kSingle = 0, kDual = 1; // delay_mode choice index

// Members initialise in declaration order, and that order is load-bearing. The processor exists
// first, then the flag is set, then the editor is built, so the editor never sees a processor
// without a preset identity. The probe comes last because it wraps the finished editor.
struct Fixture
{
    explicit Fixture (int delayMode = kSingle)
    {
        setPlain (processor, "delay_mode", static_cast<float> (delayMode));
        // The editor was built before this body ran, so the delay mode written here only reaches
        // its controls through this sync.
        editor.syncUIToState();
    }

    MoravelAudioProcessor processor;
    // As if restored by its host: no start-up preset, whose 500 ms the switches would wait out.
    bool restoredByHost = (processor.hasPresetIdentity = true);
    MoravelAudioProcessorEditor editor { processor };
    MoravelEditorProbe probe { editor };
};

// Work the editor posts to the message queue only runs once it is dispatched. This includes
// closing or opening the value box. Running the loop for 20 ms lets it happen before the next
// check.
void runMessageLoop()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}
} // namespace

// The count is of bound controls, not labels. Each division shares the label of its time or rate
// knob, so two controls can point at the same label.
TEST (ValueText, BindsAllThirtyFiveControlsWithTheirCaptions)
{
    Fixture f;
    EXPECT_EQ (f.probe.numValuePairs(), 35u);
    EXPECT_EQ (&f.probe.labelOf ("tap1_division"), &f.probe.labelOf ("tap1_time_ms"));
    EXPECT_EQ (&f.probe.labelOf ("rotator2_division"), &f.probe.labelOf ("rotator2_rate"));

    // A drag shows the value, its end the caption again.
    setPlain (f.processor, "reverb_decay", 2.5f);
    // While dragging, the label shows the formatted value; dragEnd puts the caption back.
    f.probe.dragStart ("reverb_decay");
    EXPECT_EQ (f.probe.labelOf ("reverb_decay").getText(), "2.5 s");
    f.probe.dragEnd ("reverb_decay");
    EXPECT_EQ (f.probe.labelOf ("reverb_decay").getText(), "DECAY");
}

// The expected strings keep each control's own spacing ("12.5 ms" but "1.50Hz"). Width depends on
// the delay mode: 67 reads "67%" in single mode but "100%" in dual, and 100 reads "150%", a factor
// of 1.5. Output gain reads MUTE at -22.2 and below but shows dB at -22.1.
TEST (ValueText, TextByControl)
{
    struct Case
    {
        const char* id;
        float value;
        int delayMode;
        const char* expected;
    };
    const Case cases[] {
        { "tap1_division", 4.0f, kSingle, "1/4" },
        { "rotator2_division", 8.0f, kSingle, "4/1" },
        { "reverb_output_gain", -22.2f, kSingle, "MUTE" },
        { "reverb_output_gain", -24.0f, kSingle, "MUTE" },
        { "reverb_output_gain", -22.1f, kSingle, "-22.1 dB" },
        { "reverb_output_gain", 0.0f, kSingle, "+0.0 dB" },
        { "input_gain", -24.0f, kSingle, "-24.0 dB" },
        { "output_gain", 6.5f, kSingle, "+6.5 dB" },
        { "tap1_time_ms", 375.4f, kSingle, "375 ms" },
        { "reverb_predelay", 12.5f, kSingle, "12.5 ms" },
        { "rotator_rate", 1.5f, kSingle, "1.50Hz" },
        { "rotator_secondary_rate", 0.25f, kSingle, "0.25Hz" },
        { "tap1_level", -6.0f, kSingle, "-6.0dB" },
        { "reverb_highcut", 8387.0f, kSingle, "8.4kHz" },
        { "reverb_lowcut", 250.0f, kSingle, "250Hz" },
        { "delay_tone", -0.25f, kSingle, "-0.25" },
        { "rotator_depth", 0.5f, kSingle, "50%" },
        { "reverb_size", 0.3f, kSingle, "30%" },
        { "macro_space", 40.0f, kSingle, "40%" },
        { "macro_width", 67.0f, kSingle, "67%" },
        { "macro_width", 67.0f, kDual, "100%" },
        { "macro_width", 100.0f, kDual, "150%" },
        { "delay_mix", 0.25f, kSingle, "25%" },
        { "reverb_damping", 0.4f, kSingle, "40%" },
    };

    for (const auto& c : cases)
    {
        // A new fixture per case keeps one case's values and mode from leaking into the next.
        Fixture f (c.delayMode);
        setPlain (f.processor, c.id, c.value);
        EXPECT_EQ (f.probe.valueText (c.id), c.expected) << c.id << " at " << c.value;
    }
}

TEST (ValueText, DivisionSuffixFollowsTheModifier)
{
    Fixture f;
    setPlain (f.processor, "tap1_division", 3.0f);
    // With division 3 ("1/8"), modifier 0 appends " d", 1 appends nothing and 2 appends " t".
    for (auto [modifier, expected] : { std::pair { 0, "1/8 d" }, std::pair { 1, "1/8" }, std::pair { 2, "1/8 t" } })
    {
        setPlain (f.processor, "tap1_division_modifier", static_cast<float> (modifier));
        EXPECT_EQ (f.probe.valueText ("tap1_division"), expected);
    }
}

// The entry box shows the value in the control's own unit. Highcut 8387 becomes kHz with two
// decimals, "8.39". Size 0.42 becomes the percent "42". Width 67 in dual mode shows the scaled
// "100".
TEST (ValueEntry, InitialTextInTheControlsUnits)
{
    Fixture f (kDual);
    setPlain (f.processor, "reverb_highcut", 8387.0f);
    setPlain (f.processor, "reverb_lowcut", 120.0f);
    setPlain (f.processor, "macro_width", 67.0f);
    setPlain (f.processor, "reverb_size", 0.42f);
    setPlain (f.processor, "reverb_decay", 3.0f);
    EXPECT_EQ (f.probe.entryText ("reverb_highcut"), "8.39");
    EXPECT_EQ (f.probe.entryText ("reverb_lowcut"), "120");
    EXPECT_EQ (f.probe.entryText ("macro_width"), "100");
    EXPECT_EQ (f.probe.entryText ("reverb_size"), "42");
    EXPECT_EQ (f.probe.entryText ("reverb_decay"), "3.00");
}

TEST (ValueEntry, TypedNumbersSetTheParameter)
{
    struct Case
    {
        const char* id;
        const char* typed;
        int delayMode;
        float expected;
    };
    // "8.4" for highcut is read as kHz (8400) while "500" stays Hz. Dual-mode width undoes the 1.5
    // factor, so "100" gives 67. Values past the range clamp: "150" gives 100 for width and 1.0
    // for mix. Text that is not a number, like "abc", gives 0.
    const Case cases[] {
        { "reverb_highcut", "8.4", kSingle, 8400.0f },
        { "reverb_highcut", "12khz", kSingle, 12000.0f },
        { "reverb_highcut", "500", kSingle, 500.0f },
        { "macro_width", "150", kDual, 100.0f },
        { "macro_width", "100", kDual, 67.0f },
        { "macro_width", "150", kSingle, 100.0f },
        { "delay_mix", "50", kSingle, 0.5f },
        { "delay_mix", "150", kSingle, 1.0f },
        { "delay_mix", "abc", kSingle, 0.0f },
        { "reverb_decay", "2.5", kSingle, 2.5f },
    };

    for (const auto& c : cases)
    {
        Fixture f (c.delayMode);
        f.probe.typeAndReturn (c.id, c.typed);
        // After Return the parameter is set, the box is gone and the label is shown again; all
        // three are checked for every case.
        EXPECT_NEAR (plain (f.processor, c.id), c.expected, 1.0e-3f) << c.id << " typed " << c.typed;
        EXPECT_EQ (f.probe.valueEditor(), nullptr);
        EXPECT_TRUE (f.probe.labelOf (c.id).isVisible());
    }
}

TEST (ValueEntry, TypedDivisionsSetDivisionAndModifier)
{
    struct Case
    {
        const char* typed;
        float division, modifier; // modifier 0 Dot, 1 Note, 2 Trip
    };
    // Division indices as the cases use them: 1/16 is 2, 1/8 is 3, 1/4 is 4, 2 bars is 7. A bare
    // "7" is taken as index 7, and "12" clamps to 8. "Q" gives the quarter with the Note modifier.
    const Case cases[] { { "1/8 dotted", 3, 0 }, { "1/8dot", 3, 0 }, { "1/8d", 3, 0 }, { "1/4t", 4, 2 },
                         { "1/16 Triplet", 2, 2 }, { "2 bars", 7, 1 }, { "7", 7, 1 }, { "12", 8, 1 },
                         { "Q", 4, 1 }, { "1/3", 5, 2 } }; // 1/3 matches nothing: the start values stay

    for (const auto& c : cases)
    {
        Fixture f;
        setPlain (f.processor, "tap1_sync", 1.0f);
        // The start values 5 and 2 are chosen so that a text matching nothing shows as unchanged
        // values.
        setPlain (f.processor, "tap1_division", 5.0f);
        setPlain (f.processor, "tap1_division_modifier", 2.0f);
        f.editor.syncUIToState();

        f.probe.typeAndReturn ("tap1_division", c.typed);
        EXPECT_FLOAT_EQ (plain (f.processor, "tap1_division"), c.division) << c.typed;
        EXPECT_FLOAT_EQ (plain (f.processor, "tap1_division_modifier"), c.modifier) << c.typed;
    }

    // The lookup returns -1 for empty or unmatched text and the index otherwise; "4bars" matches
    // without a space.
    EXPECT_EQ (MoravelEditorProbe::lookupDivisionName (""), -1);
    EXPECT_EQ (MoravelEditorProbe::lookupDivisionName ("1/3"), -1);
    EXPECT_EQ (MoravelEditorProbe::lookupDivisionName ("4bars"), 8);
}

// A double click on a shared label edits the knob on screen; a press elsewhere cancels.
TEST (ValueEntry, SharedLabelEditsTheVisibleKnobAndAClickElsewhereCancels)
{
    Fixture f;
    // With sync off, the shared label belongs to the time knob, so the double click edits
    // tap1_time_ms rather than the division.
    setPlain (f.processor, "tap1_sync", 0.0f);
    f.editor.syncUIToState();
    f.probe.doubleClickLabel (f.probe.labelOf ("tap1_time_ms"));
    ASSERT_NE (f.probe.valueEditor(), nullptr);
    EXPECT_EQ (f.probe.valueEditorSlider(), &f.probe.slider ("tap1_time_ms"));
    EXPECT_FALSE (f.probe.labelOf ("tap1_time_ms").isVisible());

    // The value is set while the box is open, so the check at the end shows that cancelling wrote
    // nothing from the box back over it.
    setPlain (f.processor, "tap1_time_ms", 300.0f);
    auto& elsewhere = f.probe.slider ("delay_mix");
    static_cast<juce::Component&> (f.editor).mouseDown (velvra::test::mouseEventOn (elsewhere, { 5.0f, 5.0f }, { 5.0f, 5.0f }));
    // The box closes through the message queue, so the loop must run before it can be seen gone.
    runMessageLoop();
    EXPECT_EQ (f.probe.valueEditor(), nullptr);
    EXPECT_TRUE (f.probe.labelOf ("tap1_time_ms").isVisible());
    EXPECT_FLOAT_EQ (plain (f.processor, "tap1_time_ms"), 300.0f);
}

TEST (DivisionLabel, ClicksCycleTheModifierAndADoubleClickLeavesIt)
{
    Fixture f;
    setPlain (f.processor, "tap1_sync", 1.0f);
    setPlain (f.processor, "tap1_division", 4.0f);
    setPlain (f.processor, "tap1_division_modifier", 1.0f);
    f.editor.syncUIToState();

    auto& label = f.probe.tap1DivisionLabel();
    EXPECT_EQ (label.getText(), "1/4");
    // Each press is a fresh mouse-down at the same point; clicks cycle the modifier Note → Trip →
    // Dot.
    const auto press = [&label] { label.mouseDown (velvra::test::mouseEventOn (label, { 10.0f, 5.0f }, { 10.0f, 5.0f })); };

    press();
    EXPECT_EQ (label.getText(), "1/4 t");
    // Moving the previous click time back 700 ms puts the next press outside the double-click
    // window.
    label.lastClickMs -= 700; // the next press comes 700 ms later
    press();
    EXPECT_EQ (label.getText(), "1/4 d");
    EXPECT_TRUE (label.modifierActive);

    label.lastClickMs -= 700;
    press();
    // This second press is a double click. It leaves the modifier at Dot and asks for the value
    // box, which only opens after the loop runs.
    press(); // within 599 ms: a double click
    EXPECT_EQ (label.getText(), "1/4 d");
    EXPECT_FLOAT_EQ (plain (f.processor, "tap1_division_modifier"), 0.0f);
    runMessageLoop();
    ASSERT_NE (f.probe.valueEditor(), nullptr);
    EXPECT_EQ (f.probe.valueEditorSlider(), &f.probe.slider ("tap1_division"));
    EXPECT_EQ (f.probe.valueEditor()->getText(), "1/4 d");

    // Two quick presses 4 pixels apart are two clicks.
    press();
    label.mouseDown (velvra::test::mouseEventOn (label, { 14.0f, 5.0f }, { 14.0f, 5.0f }));
    EXPECT_EQ (label.getText(), "1/4 t");
}

TEST (DivisionLabel, SyncOffShowsTheCaptionAndIgnoresClicks)
{
    Fixture f;
    setPlain (f.processor, "tap1_sync", 0.0f);
    setPlain (f.processor, "tap1_division_modifier", 1.0f);
    f.editor.syncUIToState();

    auto& label = f.probe.tap1DivisionLabel();
    // With sync off, the label shows its caption and is not clickable, so a press leaves the
    // modifier at 1.
    EXPECT_EQ (label.getText(), "DLY 1");
    EXPECT_FALSE (label.clickable);
    label.mouseDown (velvra::test::mouseEventOn (label, { 10.0f, 5.0f }, { 10.0f, 5.0f }));
    EXPECT_FLOAT_EQ (plain (f.processor, "tap1_division_modifier"), 1.0f);
}

TEST (DelayStyleNames, AbbreviatedOutsideSingleModeWithoutChangingTheSelection)
{
    Fixture f;
    setPlain (f.processor, "delay_style", 1.0f);
    EXPECT_EQ (f.probe.delayStyleBox().getText(), "Studio Tape");

    // Switching the mode box away from single abbreviates the style names in both boxes. The
    // stored delay_style stays at 1, and switching back restores the full name.
    f.probe.delayModeBox().setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (f.probe.delayStyleBox().getText(), "STUDIO");
    EXPECT_EQ (f.probe.delayStyle2Box().getItemText (4), "LO-FI");
    EXPECT_FLOAT_EQ (plain (f.processor, "delay_style"), 1.0f);

    f.probe.delayModeBox().setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (f.probe.delayStyleBox().getText(), "Studio Tape");
}

// Off at 120 BPM: 60000 / 120 = 500 ms a beat, times the factor of the division.
TEST (DelaySyncOff, WritesTapTimesFromTheDivisions)
{
    Fixture f (kDual);
    setPlain (f.processor, "tap1_sync", 1.0f);
    setPlain (f.processor, "tap2_sync", 1.0f);
    setPlain (f.processor, "tap1_division", 4.0f);
    setPlain (f.processor, "tap2_division", 8.0f);
    // The tempo is set before the toggle because the tap times are computed from hostBpm at that
    // moment.
    f.processor.hostBpm = 120.0f;
    f.editor.syncUIToState();

    // One toggle clears the sync of both taps in dual mode. Tap 2's division 8 comes to 4 beats,
    // 2000 ms, which clamps to 1000.
    f.probe.tapSyncToggle().setToggleState (false, juce::sendNotificationSync);
    EXPECT_NEAR (plain (f.processor, "tap1_time_ms"), 500.0f * 0.75f, 0.05f);
    EXPECT_NEAR (plain (f.processor, "tap2_time_ms"), 1000.0f, 0.05f); // 4 beats, clamped to 1000
    EXPECT_FLOAT_EQ (plain (f.processor, "tap1_sync"), 0.0f);
    EXPECT_FLOAT_EQ (plain (f.processor, "tap2_sync"), 0.0f);
}
