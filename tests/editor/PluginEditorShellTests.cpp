// The editor's window and shell, driven as a host and a user would: opening it leaves every
// parameter alone, the window size comes from the processor and goes back to it, the content is
// scaled and centred, and the 33 ms tick dims a bypassed plug-in and slides the advanced strips.
#include "support/EditorProbe.h"

#include <gtest/gtest.h>

namespace
{
using velvra::test::plain;
using velvra::test::plainValues;
using velvra::test::setPlain;

// Opening the editor must leave every parameter as the host left it, whatever the controls
// and their handlers do while they are bound.
struct OpeningCase
{
    const char* name;
    std::function<void (MoravelAudioProcessor&)> prepare;
};

class EditorOpening : public ::testing::TestWithParam<OpeningCase>
{
};

TEST_P (EditorOpening, ChangesNoParameter)
{
    MoravelAudioProcessor processor;
    GetParam().prepare (processor);
    const auto before = plainValues (processor);

    for (int opening = 0; opening < 2; ++opening)
    {
        MoravelAudioProcessorEditor editor (processor);
        EXPECT_EQ (plainValues (processor), before) << "opening " << opening + 1;
    }
}

INSTANTIATE_TEST_SUITE_P (
    Cases, EditorOpening,
    ::testing::Values (
        OpeningCase { "FreshInstance", [] (MoravelAudioProcessor&) {} },
        // A host that automated away from the start-up preset before the first opening.
        OpeningCase { "HostAutomatedEverything",
                      [] (MoravelAudioProcessor& p)
                      {
                          juce::Random random (7);
                          for (auto* parameter : p.getParameters())
                              parameter->setValueNotifyingHost (random.nextFloat());
                      } },
        // States that the mode and sync handlers would rewrite if they ran: a width that is
        // not the mode's own, and taps synced differently.
        OpeningCase { "SingleModeWithOddWidthAndMixedSync",
                      [] (MoravelAudioProcessor& p)
                      {
                          setPlain (p, "delay_mode", 0.0f);
                          setPlain (p, "macro_width", 33.0f);
                          setPlain (p, "tap1_sync", 1.0f);
                          setPlain (p, "tap2_sync", 0.0f);
                          setPlain (p, "rotator_sync", 1.0f);
                          setPlain (p, "routing_mode", 3.0f);
                      } }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

struct SizeCase
{
    int storedWidth, storedHeight, expectedWidth, expectedHeight;
};

class EditorInitialSize : public ::testing::TestWithParam<SizeCase>
{
};

TEST_P (EditorInitialSize, ComesFromTheStoredSizeWithinTheLimits)
{
    const auto c = GetParam();
    MoravelAudioProcessor processor;
    processor.storedWindowWidth = c.storedWidth;
    processor.storedWindowHeight = c.storedHeight;

    MoravelAudioProcessorEditor editor (processor);
    EXPECT_EQ (editor.getWidth(), c.expectedWidth);
    EXPECT_EQ (editor.getHeight(), c.expectedHeight);
}

INSTANTIATE_TEST_SUITE_P (Sizes, EditorInitialSize,
                          ::testing::Values (SizeCase { 900, 560, 900, 560 },    // the defaults
                                             SizeCase { 2000, 100, 1350, 373 },  // each side clamped
                                             SizeCase { 10, 5000, 600, 840 },
                                             SizeCase { 1000, 700, 1000, 700 },  // inside: kept as stored
                                             SizeCase { 600, 373, 600, 373 },
                                             SizeCase { 1350, 840, 1350, 840 }));

// The content (900 × 560 units) is scaled by min(w / 900, h / 560) and centred.
TEST (EditorWindow, ScalesAndCentresTheContent)
{
    struct Case
    {
        int width, height;
        float scale, offsetX, offsetY;
    };
    const Case cases[] {
        { 900, 560, 1.0f, 0.0f, 0.0f },
        { 1350, 840, 1.5f, 0.0f, 0.0f },
        { 600, 373, 373.0f / 560.0f, (600.0f - 900.0f * 373.0f / 560.0f) / 2.0f, 0.0f },
        { 1350, 600, 600.0f / 560.0f, (1350.0f - 900.0f * 600.0f / 560.0f) / 2.0f, 0.0f },
        { 700, 840, 700.0f / 900.0f, 0.0f, (840.0f - 560.0f * 700.0f / 900.0f) / 2.0f },
    };

    MoravelAudioProcessor processor;
    MoravelAudioProcessorEditor editor (processor);
    MoravelEditorProbe probe (editor);

    for (const auto& c : cases)
    {
        editor.setSize (c.width, c.height);
        const auto t = probe.contentTransform();
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        EXPECT_FLOAT_EQ (t.mat00, c.scale);
        EXPECT_FLOAT_EQ (t.mat11, c.scale);
        EXPECT_NEAR (t.mat02, c.offsetX, 1e-4f);
        EXPECT_NEAR (t.mat12, c.offsetY, 1e-4f);
        EXPECT_EQ (probe.content().getBounds(), juce::Rectangle<int> (0, 0, 900, 560));
        EXPECT_EQ (probe.resizer().getBounds(), juce::Rectangle<int> (c.width - 10, c.height - 10, 10, 10));
    }
}

TEST (EditorWindow, StoresEveryResize)
{
    MoravelAudioProcessor processor;
    MoravelAudioProcessorEditor editor (processor);
    MoravelEditorProbe probe (editor);

    // Resizes by the host.
    for (auto [w, h] : { std::pair { 1350, 840 }, std::pair { 600, 373 }, std::pair { 1111, 691 } })
    {
        editor.setSize (w, h);
        EXPECT_EQ (processor.storedWindowWidth.load(), w);
        EXPECT_EQ (processor.storedWindowHeight.load(), h);
    }

    // A drag of the corner grip by (+90, +40): the aspect ratio holds and the result is stored.
    editor.setSize (900, 560);
    auto& grip = probe.resizer();
    const juce::Point<float> down { 5.0f, 5.0f }, up { 95.0f, 45.0f };
    grip.mouseDown (velvra::test::mouseEventOn (grip, down, down));
    grip.mouseDrag (velvra::test::mouseEventOn (grip, up, down));
    grip.mouseUp (velvra::test::mouseEventOn (grip, up, down));

    EXPECT_GT (editor.getWidth(), 900);
    EXPECT_NEAR (double (editor.getWidth()) / double (editor.getHeight()), 900.0 / 560.0, 0.01);
    EXPECT_EQ (processor.storedWindowWidth.load(), editor.getWidth());
    EXPECT_EQ (processor.storedWindowHeight.load(), editor.getHeight());

    // A state saved now reopens at that size.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    MoravelAudioProcessor reopened;
    reopened.setStateInformation (state.getData(), int (state.getSize()));
    MoravelAudioProcessorEditor reopenedEditor (reopened);
    EXPECT_EQ (reopenedEditor.getBounds(), editor.getLocalBounds());
}

// The dimming follows dim += (target − dim) × 0.2 and snaps once within 0.002 of the target:
// 0.6 · 0.8^25 ≈ 0.0023 is not yet within, 0.6 · 0.8^26 ≈ 0.0018 is.
TEST (EditorTimer, BypassDimsTheContentWithinTwentySixTicks)
{
    MoravelAudioProcessor processor;
    MoravelAudioProcessorEditor editor (processor);
    MoravelEditorProbe probe (editor);

    const float ticksUntilWithin = std::ceil (std::log (0.002f / 0.6f) / std::log (0.8f));
    ASSERT_EQ (ticksUntilWithin, 26.0f);

    for (const float bypass : { 1.0f, 0.0f })
    {
        setPlain (processor, "master_bypass", bypass);
        const float target = bypass > 0.5f ? 0.6f : 0.0f;
        probe.tick (25);
        EXPECT_GT (std::abs (probe.bypassDim() - target), 0.002f) << "bypass " << bypass;
        probe.tick (1);
        EXPECT_NEAR (probe.bypassDim(), target, 0.002f) << "bypass " << bypass;
        EXPECT_EQ (probe.bypassDim(), target) << "snapped";
    }
}

// The slide follows a += (target − a) × 0.5 and snaps within 0.005: 0.5^7 ≈ 0.0078 is not yet
// within, 0.5^8 ≈ 0.0039 is. Open, the strips sit 100 units above the bottom edge.
TEST (EditorTimer, AdvancedStripsSettleAfterEightTicks)
{
    MoravelAudioProcessor processor;
    MoravelAudioProcessorEditor editor (processor);
    MoravelEditorProbe probe (editor);

    for (const bool open : { true, false })
    {
        probe.advancedButton().onClick();
        EXPECT_EQ (processor.storedAdvancedOpen.load(), open);

        probe.tick (7);
        EXPECT_TRUE (probe.advancedAnimating());
        EXPECT_NEAR (probe.advancedAnim(), open ? 1.0f - std::pow (0.5f, 7.0f) : std::pow (0.5f, 7.0f), 1e-6f);

        probe.tick (1);
        EXPECT_FALSE (probe.advancedAnimating());
        EXPECT_EQ (probe.advancedAnim(), open ? 1.0f : 0.0f);
        EXPECT_EQ (probe.advancedStrip().isVisible(), open);
        EXPECT_EQ (probe.visualsButton().isVisible(), open);
        if (open)
        {
            EXPECT_EQ (probe.advancedStrip().getY(), 460);
            EXPECT_EQ (probe.visualsButton().getY(), 528);
        }
    }
}

// A host restores a saved state while the editor is open: the switches, the routing, the panel
// order and the advanced strips follow it, and no handler writes anything of its own (the mode
// handler would reset the width, the SYNC handler would sync both taps).
TEST (EditorStateRestore, MovesTheControlsWithoutAnyHandlerWriting)
{
    MoravelAudioProcessor processor;
    MoravelAudioProcessorEditor editor (processor);
    MoravelEditorProbe probe (editor);
    ASSERT_FALSE (probe.reverbFirst());
    ASSERT_FALSE (probe.parallel());
    ASSERT_FALSE (probe.advancedStrip().isVisible());

    // Every switch the other way round from the open editor, and a width foreign to the mode.
    const bool tapSync = ! probe.tapSyncToggle().getToggleState();
    const bool motionSync = ! probe.motionSyncToggle().getToggleState();
    MoravelAudioProcessor saved;
    setPlain (saved, "routing_mode", 3.0f);
    setPlain (saved, "tap1_sync", tapSync ? 1.0f : 0.0f);
    setPlain (saved, "tap2_sync", tapSync ? 0.0f : 1.0f);
    setPlain (saved, "rotator_sync", motionSync ? 1.0f : 0.0f);
    setPlain (saved, "delay_mode", plain (processor, "delay_mode") > 0.5f ? 0.0f : 1.0f);
    setPlain (saved, "macro_width", 33.0f);
    saved.storedAdvancedOpen = true;
    juce::MemoryBlock state;
    saved.getStateInformation (state);

    // The restore itself writes each parameter whose value differs once; anything more is a
    // handler reacting to the restore.
    const auto before = plainValues (processor), after = plainValues (saved);
    int restoredWrites = 0;
    for (size_t i = 0; i < before.size(); ++i)
        restoredWrites += juce::exactlyEqual (before[i], after[i]) ? 0 : 1;

    velvra::test::ParameterWriteCounter counter (processor);
    processor.setStateInformation (state.getData(), int (state.getSize()));
    editor.syncUIToState(); // posted by the processor after a restore
    probe.tick (3);

    EXPECT_EQ (counter.writes, restoredWrites);
    EXPECT_EQ (plainValues (processor), after);
    EXPECT_FLOAT_EQ (plain (processor, "macro_width"), 33.0f);

    EXPECT_EQ (probe.tapSyncToggle().getToggleState(), tapSync);
    EXPECT_EQ (probe.motionSyncToggle().getToggleState(), motionSync);
    EXPECT_TRUE (probe.routingButton().getToggleState());
    EXPECT_TRUE (probe.parallel());
    EXPECT_TRUE (probe.reverbFirst());
    EXPECT_EQ (probe.reverbPanel().getX(), 8);
    EXPECT_EQ (probe.delayPanel().getX(), 306);
    EXPECT_EQ (probe.motionPanel().getX(), 604);
    EXPECT_EQ (probe.advancedAnim(), 1.0f);
    EXPECT_TRUE (probe.advancedStrip().isVisible());
}
} // namespace
