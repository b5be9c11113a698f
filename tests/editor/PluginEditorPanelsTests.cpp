// The module panels and the routing: `routing_mode` index = 2 × parallel + (1 when the reverb
// panel is on the left) is shown by the panel order and the routing switch, and written back by
// the switch and by dragging a panel by its title strip and dropping it across content x 445.
#include "support/EditorProbe.h"

#include <gtest/gtest.h>

namespace
{
using velvra::test::plain;
using velvra::test::setPlain;

struct Fixture
{
    explicit Fixture (int routingIndex)
    {
        setPlain (processor, "routing_mode", float (routingIndex));
        editor.syncUIToState();
    }

    int routingIndex() { return juce::roundToInt (plain (processor, "routing_mode")); }

    MoravelAudioProcessor processor;
    MoravelAudioProcessorEditor editor { processor };
    MoravelEditorProbe probe { editor };
};

TEST (EditorRouting, ParameterToScreenAndBack)
{
    struct Case
    {
        int index;
        bool reverbFirst, parallel;
        int delayX, motionX, reverbX, beamX, routingButtonX;
    };
    const Case cases[] {
        { 0, false, false, 8, 306, 604, 294, 553 },
        { 1, true, false, 306, 604, 8, 592, 255 },
        { 2, false, true, 8, 306, 604, 294, 553 },
        { 3, true, true, 306, 604, 8, 592, 255 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("routing_mode " + juce::String (c.index));
        Fixture f (c.index);

        EXPECT_EQ (f.probe.reverbFirst(), c.reverbFirst);
        EXPECT_EQ (f.probe.parallel(), c.parallel);
        EXPECT_EQ (f.probe.routingButton().getToggleState(), c.parallel);
        EXPECT_EQ (f.probe.delayPanel().getBounds(), juce::Rectangle<int> (c.delayX, 50, 286, 470));
        EXPECT_EQ (f.probe.motionPanel().getBounds(), juce::Rectangle<int> (c.motionX, 50, 286, 470));
        EXPECT_EQ (f.probe.reverbPanel().getBounds(), juce::Rectangle<int> (c.reverbX, 50, 286, 470));
        EXPECT_EQ (f.probe.energyBeam().getBounds(), juce::Rectangle<int> (c.beamX, 50, 12, 470));
        EXPECT_EQ (f.probe.routingButton().getBounds(), juce::Rectangle<int> (c.routingButtonX, 528, 90, 24));

        // The routing switch flips the parallel half and keeps the order.
        f.probe.routingButton().setToggleState (! c.parallel, juce::sendNotificationSync);
        EXPECT_EQ (f.routingIndex(), c.index ^ 2);
        EXPECT_EQ (f.probe.reverbFirst(), c.reverbFirst);
    }
}

// A drop at content x ≥ 445 puts the delay-and-motion pair on the right (reverb left); a drop of
// the reverb at x < 445 puts it on the left. The parallel half is kept.
TEST (EditorPanelDrag, DropThresholdsForBothDrags)
{
    struct Case
    {
        int startIndex;
        bool dragReverb;
        float releaseX;
        int expectedIndex;
    };
    const Case cases[] {
        { 0, true, 444.0f, 1 },  { 0, true, 445.0f, 0 },
        { 0, false, 445.0f, 1 }, { 0, false, 444.0f, 0 },
        { 1, true, 445.0f, 0 },  { 1, true, 444.0f, 1 },
        { 1, false, 444.0f, 0 }, { 1, false, 445.0f, 1 },
        { 2, true, 444.0f, 3 },  { 3, false, 444.0f, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.dragReverb ? "reverb" : "pair") + " from " + juce::String (c.startIndex)
                      + " released at x " + juce::String (c.releaseX));
        Fixture f (c.startIndex);
        auto& grabbed = c.dragReverb ? f.probe.reverbPanel() : f.probe.motionPanel();

        f.probe.dragPanel (grabbed, { c.releaseX, 300.0f });
        MoravelEditorProbe::finishAnimations();

        EXPECT_EQ (f.routingIndex(), c.expectedIndex);
        const bool reverbLeft = (c.expectedIndex & 1) != 0;
        EXPECT_EQ (f.probe.reverbPanel().getX(), reverbLeft ? 8 : 604);
        EXPECT_EQ (f.probe.delayPanel().getX(), reverbLeft ? 306 : 8);
        EXPECT_EQ (f.probe.motionPanel().getX(), reverbLeft ? 604 : 306);
        EXPECT_EQ (f.probe.routingButton().getX(), reverbLeft ? 255 : 553);
    }
}

// Dropping a panel back on its own side writes nothing; the ghosted panels slide back into their
// slots at full opacity.
TEST (EditorPanelDrag, DropThatKeepsTheOrderWritesNothing)
{
    for (const bool dragReverb : { true, false })
    {
        SCOPED_TRACE (dragReverb ? "reverb" : "pair");
        Fixture f (0);
        velvra::test::ParameterWriteCounter counter (f.processor);
        auto& grabbed = dragReverb ? f.probe.reverbPanel() : f.probe.delayPanel();

        f.probe.dragPanel (grabbed, { dragReverb ? 700.0f : 100.0f, 300.0f });
        MoravelEditorProbe::finishAnimations();

        EXPECT_EQ (counter.writes, 0);
        EXPECT_EQ (f.routingIndex(), 0);
        for (auto* panel : { &f.probe.delayPanel(), &f.probe.motionPanel(), &f.probe.reverbPanel(), &f.probe.energyBeam() })
            EXPECT_EQ (panel->getAlpha(), 1.0f);
        EXPECT_EQ (f.probe.delayPanel().getX(), 8);
        EXPECT_EQ (f.probe.reverbPanel().getX(), 604);
    }
}
} // namespace
