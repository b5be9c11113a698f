// The panel glow repaints only where it draws: from one tick to the next, the title strips of
// the module panels change only inside the glow area before or after the tick (the whole strip
// in parallel routing, the series light's columns otherwise), also while a switched-off module's
// light fades out in place.
#include "support/EditorProbe.h"

#include <gtest/gtest.h>

namespace
{
using velvra::test::setPlain;

juce::Image titleStrip (juce::Component& panel)
{
    return panel.createComponentSnapshot ({ 0, 0, panel.getWidth(), 26 }, false);
}

// Columns of the strip where `before` and `after` differ.
std::vector<int> changedColumns (const juce::Image& before, const juce::Image& after)
{
    std::vector<int> columns;
    for (int x = 0; x < before.getWidth(); ++x)
        for (int y = 0; y < before.getHeight(); ++y)
            if (before.getPixelAt (x, y) != after.getPixelAt (x, y))
            {
                columns.push_back (x);
                break;
            }
    return columns;
}
} // namespace

TEST (EditorPanelGlow, StripsChangeOnlyInsideTheGlowArea)
{
    struct Case
    {
        const char* name;
        int routingIndex;
        int switchDelayOffAtTick; // -1: never
    };

    const Case cases[] {
        { "series", 0, -1 },
        { "series, reverb first", 1, -1 },
        { "series, delay switched off", 0, 12 },
        { "parallel", 2, -1 },
    };

    for (const auto& c : cases)
    {
        MoravelAudioProcessor processor;
        setPlain (processor, "routing_mode", float (c.routingIndex));
        MoravelAudioProcessorEditor editor { processor };
        editor.syncUIToState();
        MoravelEditorProbe probe { editor };

        int checkedChanges = 0;
        for (int tick = 0; tick < 60; ++tick)
        {
            if (tick == c.switchDelayOffAtTick)
                setPlain (processor, "delay_bypass", 0.0f);

            for (auto* panel : { &probe.delayPanel(), &probe.reverbPanel(), &probe.motionPanel() })
            {
                const auto areaBefore = probe.glowArea (*panel);
                const auto before = titleStrip (*panel);
                probe.tick();
                const auto after = titleStrip (*panel);

                // The tick that changes the chain repaints whole strips.
                if (tick == c.switchDelayOffAtTick)
                    continue;

                auto area = areaBefore;
                area.add (probe.glowArea (*panel));
                for (const int x : changedColumns (before, after))
                {
                    ++checkedChanges;
                    EXPECT_TRUE (area.containsPoint ({ x, 13 })) << c.name << ": tick " << tick << ", column " << x;
                }
            }
        }

        EXPECT_GT (checkedChanges, 100) << c.name;
    }
}
