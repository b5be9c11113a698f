// Which panel controls show for the delay mode and the sync switches, and the rule that Single
// delay mode always runs with locked feedback and symmetric motion, whoever changes the mode.
#include "support/EditorProbe.h"

#include <gtest/gtest.h>

namespace
{
using velvra::test::plain;
using velvra::test::setPlain;

enum DelayMode
{
    single,
    dual,
    pingPong
};

struct VisibilityCase
{
    const char* name;
    DelayMode mode;
    bool tapSync, motionSync, symmetric, motion2Sync;
    std::string visible;      // the switched controls that show, in switchedControls() order
    const char* rate2Caption; // only checked in the split layout
};

class PanelVisibility : public ::testing::TestWithParam<VisibilityCase>
{
};

TEST_P (PanelVisibility, FollowsTheModeAndTheSyncSwitches)
{
    const auto& c = GetParam();
    MoravelAudioProcessor processor;
    setPlain (processor, "delay_mode", float (c.mode));
    setPlain (processor, "tap1_sync", c.tapSync ? 1.0f : 0.0f);
    setPlain (processor, "rotator_sync", c.motionSync ? 1.0f : 0.0f);
    setPlain (processor, "motion_symmetric", c.symmetric ? 1.0f : 0.0f);
    setPlain (processor, "rotator2_sync", c.motion2Sync ? 1.0f : 0.0f);

    MoravelAudioProcessorEditor editor (processor);
    MoravelEditorProbe probe (editor);

    std::string shown;
    for (const auto& [name, component] : probe.switchedControls())
        if (component->isVisible())
            shown += (shown.empty() ? "" : " ") + name;

    // std::map orders the names; so does the expectation.
    juce::StringArray expected;
    expected.addTokens (c.visible, " ", {});
    expected.sort (false);
    EXPECT_EQ (shown, expected.joinIntoString (" ").toStdString());

    const bool split = c.mode != single && ! c.symmetric;
    EXPECT_EQ (probe.motionSplit(), split);
    if (split)
    {
        EXPECT_EQ (probe.rate2Label().getText(), c.rate2Caption);
    }
}

INSTANTIATE_TEST_SUITE_P (
    Cases, PanelVisibility,
    ::testing::Values (
        VisibilityCase { "SingleFree", single, false, false, true, false, "tap1Time rate", "" },
        VisibilityCase { "SingleSynced", single, true, true, true, true, "tap1Division rateDivision", "" },
        VisibilityCase { "DualSymmetric", dual, false, true, true, false,
                         "tap1Time tap2Time tap2Label tap2Level style2 lock symm rateDivision", "" },
        VisibilityCase { "PingPongSplitFree", pingPong, true, false, false, false,
                         "tap1Division tap2Division tap2Label tap2Level style2 lock symm rate depth2 rate2 sync2", "RATE" },
        VisibilityCase { "DualSplitTap2Synced", dual, false, true, false, true,
                         "tap1Time tap2Time tap2Label tap2Level style2 lock symm rateDivision depth2 rate2Division sync2",
                         "RATE DIV" }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// The SYMM switch and the tap-2 motion SYNC move the split layout while the editor is open.
TEST (PanelVisibility, SymmAndTap2SyncSwitchTheMotionLayout)
{
    MoravelAudioProcessor processor;
    processor.hasPresetIdentity = true; // restored by its host: no start-up preset, whose 500 ms the switches would wait out
    setPlain (processor, "delay_mode", float (dual));
    setPlain (processor, "rotator2_sync", 0.0f);
    MoravelAudioProcessorEditor editor (processor);
    MoravelEditorProbe probe (editor);
    ASSERT_TRUE (probe.symmButton().getToggleState());
    ASSERT_FALSE (probe.motionSplit());

    probe.symmButton().setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (plain (processor, "motion_symmetric"), 0.0f);
    EXPECT_TRUE (probe.motionSplit());
    EXPECT_EQ (probe.rate2Label().getText(), "RATE");

    probe.motionSync2Toggle().setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (plain (processor, "rotator2_sync"), 1.0f);
    EXPECT_EQ (probe.rate2Label().getText(), "RATE DIV");
    EXPECT_FALSE (probe.switchedControls()["rate2"]->isVisible());
    EXPECT_TRUE (probe.switchedControls()["rate2Division"]->isVisible());
}

// The SYMM switch and the tap-2 motion SYNC have no attachment: a state restored while the
// editor is open moves them all the same, and the motion panel splits to match.
TEST (PanelVisibility, HostRestoreMovesSymmAndTap2Sync)
{
    MoravelAudioProcessor processor;
    setPlain (processor, "delay_mode", float (pingPong));
    MoravelAudioProcessorEditor editor (processor);
    MoravelEditorProbe probe (editor);
    ASSERT_TRUE (probe.symmButton().getToggleState());
    ASSERT_FALSE (probe.motionSync2Toggle().getToggleState());

    MoravelAudioProcessor saved;
    setPlain (saved, "delay_mode", float (dual));
    setPlain (saved, "motion_symmetric", 0.0f);
    setPlain (saved, "rotator2_sync", 1.0f);
    juce::MemoryBlock state;
    saved.getStateInformation (state);

    processor.setStateInformation (state.getData(), int (state.getSize()));
    editor.syncUIToState(); // posted by the processor after a restore

    EXPECT_FALSE (probe.symmButton().getToggleState());
    EXPECT_TRUE (probe.motionSync2Toggle().getToggleState());
    EXPECT_TRUE (probe.motionSplit());
    EXPECT_EQ (probe.rate2Label().getText(), "RATE DIV");
    EXPECT_EQ (plain (processor, "motion_symmetric"), 0.0f);
}

// A preset moves the SYMM switch and tap 2's motion SYNC, which have no attachment, and the
// motion panel follows at once: "Nice Analog Delay" (2) is Dual with asymmetric motion, "Big
// Edge GTR Delay" (3) Dual with symmetric motion; neither syncs tap 2's motion.
TEST (PanelVisibility, PresetMovesSymmAndTap2Sync)
{
    struct Case
    {
        const char* name;
        DelayMode startMode;
        bool startSymmetric;
        int preset;
        bool split;
    };
    const Case cases[] {
        { "Single to asymmetric Dual", single, true, 2, true },
        { "split to asymmetric Dual", dual, false, 2, true },
        { "split to symmetric Dual", pingPong, false, 3, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MoravelAudioProcessor processor;
        processor.hasPresetIdentity = true;
        setPlain (processor, "delay_mode", float (c.startMode));
        setPlain (processor, "motion_symmetric", c.startSymmetric ? 1.0f : 0.0f);
        setPlain (processor, "rotator2_sync", 1.0f);
        MoravelAudioProcessorEditor editor (processor);
        MoravelEditorProbe probe (editor);

        editor.applyFactoryPreset (c.preset);

        EXPECT_EQ (plain (processor, "motion_symmetric"), c.split ? 0.0f : 1.0f);
        EXPECT_TRUE (probe.symmButton().isVisible());
        EXPECT_EQ (probe.symmButton().getToggleState(), ! c.split);
        EXPECT_EQ (probe.motionSplit(), c.split);
        EXPECT_FALSE (probe.motionSync2Toggle().getToggleState());
        EXPECT_EQ (probe.switchedControls()["depth2"]->isVisible(), c.split);
        EXPECT_EQ (probe.switchedControls()["rate2"]->isVisible(), c.split);
        EXPECT_FALSE (probe.switchedControls()["rate2Division"]->isVisible());
        if (c.split)
        {
            EXPECT_EQ (probe.rate2Label().getText(), "RATE");
        }
    }
}

// Single delay mode locks the feedback and makes the motion symmetric, also when the mode
// arrives from a preset (suppressDirty) or a host restore; going back to Dual keeps both on.
enum class ModeSource
{
    userChoosesInTheBox,
    presetApplies,
    hostRestores
};

class SingleModeRule : public ::testing::TestWithParam<ModeSource>
{
};

TEST_P (SingleModeRule, LocksFeedbackAndMakesMotionSymmetric)
{
    MoravelAudioProcessor processor;
    setPlain (processor, "delay_mode", float (dual));
    setPlain (processor, "feedback_locked", 0.0f);
    setPlain (processor, "motion_symmetric", 0.0f);
    MoravelAudioProcessorEditor editor (processor);
    MoravelEditorProbe probe (editor);
    ASSERT_TRUE (probe.motionSplit());

    const auto chooseMode = [&] (DelayMode mode)
    {
        switch (GetParam())
        {
            case ModeSource::userChoosesInTheBox:
                probe.delayModeBox().setSelectedId (int (mode) + 1, juce::sendNotificationSync);
                break;
            case ModeSource::presetApplies:
                probe.setSuppressDirty (true);
                setPlain (processor, "delay_mode", float (mode));
                probe.setSuppressDirty (false);
                break;
            case ModeSource::hostRestores:
                processor.restoringState = true;
                setPlain (processor, "delay_mode", float (mode));
                processor.restoringState = false;
                editor.syncUIToState();
                break;
        }
    };

    chooseMode (single);
    EXPECT_EQ (plain (processor, "feedback_locked"), 1.0f);
    EXPECT_EQ (plain (processor, "motion_symmetric"), 1.0f);
    EXPECT_TRUE (probe.feedbackLockButton().getToggleState());
    EXPECT_TRUE (probe.symmButton().getToggleState());
    EXPECT_FALSE (probe.motionSplit());

    chooseMode (dual);
    EXPECT_EQ (plain (processor, "feedback_locked"), 1.0f);
    EXPECT_EQ (plain (processor, "motion_symmetric"), 1.0f);
    EXPECT_FALSE (probe.motionSplit());
}

INSTANTIATE_TEST_SUITE_P (Sources, SingleModeRule,
                          ::testing::Values (ModeSource::userChoosesInTheBox, ModeSource::presetApplies,
                                             ModeSource::hostRestores));

// An open strip covers the bottom of its module panel: whatever lies under it (here plain white)
// does not show through. Between its two knobs the strip shows its own surface, 0xA61A2244 over
// the window background 0xFF0A0E1C.
TEST (AdvancedStrips, HideWhatTheyCover)
{
    MoravelAudioProcessor processor;
    MoravelAudioProcessorEditor editor (processor);
    MoravelEditorProbe probe (editor);
    probe.advancedButton().onClick();
    probe.tick (8);

    auto& strip = probe.advancedStrip();
    juce::Image picture (juce::Image::ARGB, strip.getWidth(), strip.getHeight(), true);
    {
        juce::Graphics g (picture);
        g.fillAll (juce::Colours::white);
        strip.paintEntireComponent (g, false);
    }

    const auto blend = [] (int surface, int background) { return (0xA6 * surface + (255 - 0xA6) * background) / 255; };
    const auto seen = picture.getPixelAt (143, 30);
    EXPECT_NEAR (seen.getRed(), blend (0x1A, 0x0A), 2);
    EXPECT_NEAR (seen.getGreen(), blend (0x22, 0x0E), 2);
    EXPECT_NEAR (seen.getBlue(), blend (0x44, 0x1C), 2);
}

// The strips' labels carry the display font at 11 until the strips are first laid out, then the
// monospaced face at 8.
TEST (AdvancedStrips, LabelsTakeTheMonospacedFontOnceShown)
{
    MoravelAudioProcessor processor;
    MoravelAudioProcessorEditor editor (processor);
    MoravelEditorProbe probe (editor);
    auto& label = probe.tap1LevelLabel();
    const auto mono = MoravelLookAndFeel::monoFont (8.0f);

    EXPECT_FLOAT_EQ (label.getFont().getHeight(), 11.0f);
    EXPECT_NE (label.getFont().getTypefaceName(), mono.getTypefaceName());

    probe.advancedButton().onClick();
    probe.tick (8);
    EXPECT_EQ (label.getFont(), mono);
}
} // namespace
