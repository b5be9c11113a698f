// The editor's tooltip card: a child of the editor, always on top, hidden until it shows a card,
// letting every mouse click pass through. Every 100 ms it looks at the control under the mouse;
// after the pointer rested 1.5 s on a control with a tooltip ("Title|Body") it shows a white
// card 50 pixels below the editor's top edge, near its right edge. Moving to another control
// within 800 ms of a card replaces it at once. It works in the editor's own coordinates;
// `ownerComponent` is the editor whose descendants carry the tooltip strings. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CustomTooltipWindow : public juce::Component,
                            public juce::Timer
{
public:
    CustomTooltipWindow()
    {
        setAlwaysOnTop (true);
        setInterceptsMouseClicks (false, false);
        setVisible (false);
    }

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    // Splits `tipText`, sizes and places the card in the owner and shows it.
    void showCurrentTooltip();

    static constexpr int kTickMs = 100;
    static constexpr int kShowAfterMs = 1400;   // hover time before the tick that shows the card
    static constexpr juce::int64 kReshowWithinMs = 800;
    static constexpr int kMaxContentWidth = 184, kPadding = 8, kLineHeight = 12, kCardY = 50;

    juce::Component* ownerComponent = nullptr; // not owned; the editor

private:
    friend struct CustomTooltipProbe;

    // One tick with the mouse state read: the component under the main mouse (null when none),
    // whether a button is down, and the clock in milliseconds.
    void tick (juce::Component* under, bool buttonDown, juce::int64 nowMs);

    // The control under the mouse with a tooltip (walking up to, not including, the owner).
    juce::Component* findTooltipClient (juce::Component* under, juce::String& text) const;
    void hideTip (juce::int64 nowMs);

    juce::Component* hoveredClient = nullptr; // not owned
    juce::String tipText;
    int hoverMillis = 0;
    juce::String titleText, bodyText;
    bool isShowingTip = false;
    juce::int64 lastHideTime = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomTooltipWindow)
};
