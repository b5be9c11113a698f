// The tooltip card: its title/body split, its size and place, and the tick's timing (15 ticks of
// rest, immediate replacement, the 800 ms re-show window, hiding on a press or off the controls).
#include "editor/CustomTooltipWindow.h"

#include <gtest/gtest.h>

struct CustomTooltipProbe
{
    explicit CustomTooltipProbe (CustomTooltipWindow& w) : window (w) {}
    void tick (juce::Component* under, bool buttonDown = false) { window.tick (under, buttonDown, now += 100); }
    bool showing() const { return window.isShowingTip; }
    const juce::String& title() const { return window.titleText; }
    const juce::String& body() const { return window.bodyText; }
    void show (const juce::String& tip)
    {
        window.tipText = tip;
        window.showCurrentTooltip();
    }

    CustomTooltipWindow& window;
    juce::int64 now = 1'000'000;
};

namespace
{
constexpr const char* kLongBody = "How far the signal sweeps across the stereo field. Higher values create more dramatic movement";

struct Fixture
{
    Fixture()
    {
        owner.setSize (600, 373);
        window.ownerComponent = &owner;
        owner.addChildComponent (window);
        for (auto* label : { &first, &second, &plainLabel })
            owner.addAndMakeVisible (label);
        first.setTooltip ("Decay|How long the tail lasts");
        second.setTooltip ("Size|Early against late");
    }

    // Ticks on `c` until the card shows; the number of ticks after the one that found it.
    int ticksUntilShown (juce::Component* c)
    {
        probe.tick (c);
        int ticks = 0;
        while (! probe.showing() && ticks < 100)
        {
            probe.tick (c);
            ++ticks;
        }
        return ticks;
    }

    juce::Component owner;
    juce::Label first, second, plainLabel;
    CustomTooltipWindow window;
    CustomTooltipProbe probe { window };
};
} // namespace

TEST (CustomTooltip, SplitsAtTheFirstBar)
{
    Fixture f;
    const std::tuple<const char*, const char*, const char*> cases[] {
        { "Motion Sync|Locks motion rate to host BPM", "Motion Sync", "Locks motion rate to host BPM" },
        { "A|b|c", "A", "b|c" },
        { "Title only", "Title only", "" },
    };
    for (auto [tip, title, body] : cases)
    {
        f.probe.show (tip);
        EXPECT_EQ (f.probe.title(), title);
        EXPECT_EQ (f.probe.body(), body);
    }
}

TEST (CustomTooltip, CardSizeAndPlace)
{
    Fixture f;
    f.probe.show ("Bypass");
    EXPECT_EQ (f.window.getHeight(), 11 + 12 + 16); // title line, one empty body line, padding
    EXPECT_LT (f.window.getWidth(), 200);

    f.probe.show (juce::String ("Motion Depth|") + kLongBody);
    EXPECT_EQ (f.window.getWidth(), 184 + 16);
    EXPECT_GE (f.window.getHeight(), 11 + 2 * 12 + 16);
    EXPECT_EQ (f.window.getX(), 600 - 200 - 8);
    EXPECT_EQ (f.window.getY(), 50);
    EXPECT_TRUE (f.window.isVisible());
}

TEST (CustomTooltip, ShowsAfterFifteenTicksOfRest)
{
    Fixture f;
    EXPECT_EQ (f.ticksUntilShown (&f.first), 15);
    EXPECT_EQ (f.probe.title(), "Decay");
    for (int i = 0; i < 50; ++i)
        f.probe.tick (&f.first);
    EXPECT_TRUE (f.probe.showing()); // no time-out

    // Straight onto another control: replaced on the next tick.
    f.probe.tick (&f.second);
    EXPECT_TRUE (f.probe.showing());
    EXPECT_EQ (f.probe.title(), "Size");
}

TEST (CustomTooltip, HidesOnAPressOrOffTheControlsAndReshowsSoonAfter)
{
    Fixture f;
    f.ticksUntilShown (&f.first);

    f.probe.tick (&f.first, true);
    EXPECT_FALSE (f.probe.showing());
    EXPECT_FALSE (f.window.isVisible());
    f.probe.tick (&f.first, true);
    EXPECT_FALSE (f.probe.showing()); // nothing while a button is held

    // Released: found again within 800 ms of hiding, so it shows at once.
    f.probe.tick (&f.first);
    EXPECT_TRUE (f.probe.showing());

    for (auto* away : std::initializer_list<juce::Component*> { &f.plainLabel, &f.owner, nullptr })
    {
        f.ticksUntilShown (&f.first);
        f.probe.tick (away);
        EXPECT_FALSE (f.probe.showing());
        for (int i = 0; i < 9; ++i)
            f.probe.tick (away); // beyond the 800 ms window
    }

    // Long after the last card, a new control waits the full rest again.
    EXPECT_EQ (f.ticksUntilShown (&f.second), 15);
}
