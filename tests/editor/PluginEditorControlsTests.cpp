// The editor's own controls driven as a user and a host would: the feedback knob's tap-2 ring
// (drag, Alt-click, inactive while locked), the feedback lock's copy on unlocking and its
// silence during a preset or a restore, the power icon's halo, and the title's bypass click.
#include "support/EditorProbe.h"

#include <gtest/gtest.h>

namespace
{
using velvra::test::mouseEventOn;
using velvra::test::plain;
using velvra::test::setPlain;

// The feedback knob is 64 × 64: its ring band spans 25 to 35 units from the centre (32, 32).
constexpr juce::Point<float> kOnRing { 32.0f, 3.0f }, kCentre { 32.0f, 32.0f };

struct Fixture
{
    explicit Fixture (bool locked)
    {
        setPlain (processor, "feedback_locked", locked ? 1.0f : 0.0f);
        editor.syncUIToState();
    }

    // Presses at `down`, moves by `upwards` units up, releases.
    void drag (juce::Point<float> down, float upwards, int modifiers = 0)
    {
        auto& knob = probe.feedbackKnob();
        const auto to = down.translated (0.0f, -upwards);
        knob.mouseDown (mouseEventOn (knob, down, down, modifiers));
        knob.mouseDrag (mouseEventOn (knob, to, down, modifiers));
        knob.mouseUp (mouseEventOn (knob, to, down, modifiers));
    }

    // Brightness (red channel) of the knob's picture where the ring's 270° point lies.
    int ringPixelRed()
    {
        const auto picture = probe.feedbackKnob().createComponentSnapshot (probe.feedbackKnob().getLocalBounds(), true, 1.0f);
        return picture.getPixelAt (3, 32).getRed();
    }

    MoravelAudioProcessor processor;
    MoravelAudioProcessorEditor editor { processor };
    MoravelEditorProbe probe { editor };
};

// 200 units of upward movement span the ring's whole range; it stops at 0 and 0.95.
TEST (FeedbackRing, DragSetsTap2Feedback)
{
    struct Case
    {
        float start, upwards, expected;
    };
    const Case cases[] { { 0.2f, 100.0f, 0.7f }, { 0.6f, 100.0f, 0.95f }, { 0.3f, -100.0f, 0.0f }, { 0.1f, 40.0f, 0.3f } };

    for (const auto& c : cases)
    {
        Fixture f (false);
        setPlain (f.processor, "macro_feedback", 0.5f);
        setPlain (f.processor, "tap2_feedback_independent", c.start);

        f.drag (kOnRing, c.upwards);
        SCOPED_TRACE (juce::String (c.start) + " moved up " + juce::String (c.upwards));
        EXPECT_NEAR (plain (f.processor, "tap2_feedback_independent"), c.expected, 1e-3f);
        EXPECT_FLOAT_EQ (plain (f.processor, "macro_feedback"), 0.5f) << "the knob itself stays";
    }
}

// An Alt-click on the ring copies the knob's value, at most 0.95, and leaves the knob where it
// is for the rest of that press, also right after an ordinary turn of it.
TEST (FeedbackRing, AltClickCopiesTheKnobValue)
{
    struct Case
    {
        float knob, expected;
    };
    for (const auto& c : { Case { 0.4f, 0.4f }, Case { 1.0f, 0.95f }, Case { 0.0f, 0.0f } })
    {
        Fixture f (false);
        f.drag (kCentre, 30.0f); // an ordinary turn first
        setPlain (f.processor, "macro_feedback", c.knob);
        setPlain (f.processor, "tap2_feedback_independent", 0.5f);

        f.drag (kOnRing, -60.0f, juce::ModifierKeys::altModifier);
        SCOPED_TRACE (juce::String (c.knob));
        EXPECT_NEAR (plain (f.processor, "tap2_feedback_independent"), c.expected, 1e-3f);
        EXPECT_FLOAT_EQ (plain (f.processor, "macro_feedback"), c.knob);
    }
}

// Locked, the ring is neither drawn nor active: a press in its band turns the knob.
TEST (FeedbackRing, LockedKnobIsAPlainKnob)
{
    for (const bool locked : { true, false })
    {
        Fixture f (locked);
        setPlain (f.processor, "macro_feedback", 0.3f);
        setPlain (f.processor, "tap2_feedback_independent", 0.95f);
        const int ringRed = f.ringPixelRed();

        f.drag (kOnRing, -100.0f);
        SCOPED_TRACE (locked ? "locked" : "unlocked");
        EXPECT_EQ (ringRed > 200, ! locked) << "the full ring passes through (3, 32)";
        EXPECT_EQ (plain (f.processor, "macro_feedback") < 0.3f, locked) << "the knob turned down";
        EXPECT_EQ (plain (f.processor, "tap2_feedback_independent") < 0.9f, ! locked) << "the ring moved down";
    }
}

// Unlocking starts tap 2 from the shared feedback (at most 0.95); locking again writes nothing;
// while a preset is applied or a saved state restored, unlocking writes nothing either.
struct UnlockCase
{
    const char* name;
    float feedback;
    bool byClick, duringPreset, duringRestore;
    float expectedTap2;
};

class FeedbackLock : public ::testing::TestWithParam<UnlockCase>
{
};

TEST_P (FeedbackLock, UnlockingCopiesTheFeedbackUnlessAPresetOrRestoreIsRunning)
{
    const auto& c = GetParam();
    Fixture f (true);
    setPlain (f.processor, "macro_feedback", c.feedback);
    setPlain (f.processor, "tap2_feedback_independent", 0.649f);

    const auto setLocked = [&] (bool locked)
    {
        if (c.byClick)
            f.probe.feedbackLockButton().setToggleState (locked, juce::sendNotificationSync);
        else
            setPlain (f.processor, "feedback_locked", locked ? 1.0f : 0.0f);
    };

    f.probe.setSuppressDirty (c.duringPreset);
    f.processor.restoringState = c.duringRestore;
    setLocked (false);
    f.probe.setSuppressDirty (false);
    f.processor.restoringState = false;

    EXPECT_EQ (plain (f.processor, "feedback_locked"), 0.0f);
    EXPECT_NEAR (plain (f.processor, "tap2_feedback_independent"), c.expectedTap2, 1e-3f);

    velvra::test::ParameterWriteCounter writes (f.processor);
    setLocked (true);
    EXPECT_EQ (writes.writes, 1) << "only the lock itself";
    EXPECT_NEAR (plain (f.processor, "tap2_feedback_independent"), c.expectedTap2, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P (
    Cases, FeedbackLock,
    ::testing::Values (UnlockCase { "UserClick", 0.42f, true, false, false, 0.42f },
                       UnlockCase { "HostAutomation", 0.42f, false, false, false, 0.42f },
                       UnlockCase { "FeedbackAboveTheRingRange", 1.0f, true, false, false, 0.95f },
                       UnlockCase { "DuringPreset", 0.42f, false, true, false, 0.649f },
                       UnlockCase { "DuringRestore", 0.42f, false, false, true, 0.649f }),
    [] (const auto& testInfo) { return std::string (testInfo.param.name); });

// The power icon of a 20 × 20 switch: arc radius 6.8 around (10, 10), halo out to 10.3 while
// the module runs. (10, 13) lies in the halo only; (10, 16) on the arc.
TEST (PowerButton, HaloOnlyWhileTheModuleRuns)
{
    MoravelAudioProcessor processor;
    MoravelAudioProcessorEditor editor (processor);
    MoravelEditorProbe probe (editor);
    auto& power = probe.delayPowerButton();
    ASSERT_EQ (power.getBounds().getWidth(), 20);

    for (const bool running : { true, false })
    {
        setPlain (processor, "delay_bypass", running ? 1.0f : 0.0f);
        const auto picture = power.createComponentSnapshot (power.getLocalBounds(), true, 1.0f);
        const auto halo = picture.getPixelAt (10, 13), arc = picture.getPixelAt (10, 16);

        SCOPED_TRACE (running ? "running" : "off");
        EXPECT_EQ (halo.getAlpha() > 0, running);
        EXPECT_EQ (arc.getRed() > arc.getBlue(), running) << "red while running, grey-blue when off";
    }
}

// A click on the wordmark toggles master bypass inside one host gesture.
TEST (TitleLabel, ClickTogglesBypassAsOneGesture)
{
    struct GestureCounter : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override { ++changes; }
        void parameterGestureChanged (int, bool starting) override
        {
            if (starting)
            {
                ++begins;
                changesAtBegin = changes;
            }
            else
            {
                ++ends;
                changesInsideGesture = changes - changesAtBegin;
            }
        }
        void reset() { begins = ends = changes = changesAtBegin = changesInsideGesture = 0; }

        int begins = 0, ends = 0, changes = 0, changesAtBegin = 0, changesInsideGesture = 0;
    };

    MoravelAudioProcessor processor;
    MoravelAudioProcessorEditor editor (processor);
    MoravelEditorProbe probe (editor);
    auto* bypass = processor.parameterTree.getParameter ("master_bypass");
    GestureCounter counter;
    bypass->addListener (&counter);

    auto& title = probe.titleLabel();
    for (const float expected : { 1.0f, 0.0f })
    {
        counter.reset();
        title.mouseDown (mouseEventOn (title, { 20.0f, 14.0f }, { 20.0f, 14.0f }));
        EXPECT_EQ (plain (processor, "master_bypass"), expected);
        EXPECT_EQ (counter.begins, 1);
        EXPECT_EQ (counter.ends, 1);
        EXPECT_EQ (counter.changes, 1);
        EXPECT_EQ (counter.changesInsideGesture, 1);
    }

    bypass->removeListener (&counter);
}
} // namespace
