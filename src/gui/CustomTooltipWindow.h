// The editor's tooltip card: a child of the editor, always on top, hidden until it shows a card,
// letting every mouse click pass through. It works in the editor's own coordinates;
// `ownerComponent` is the editor whose descendants carry the tooltip strings. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class CustomTooltipWindow : public juce::Component
{
public:
    CustomTooltipWindow()
    {
        setAlwaysOnTop (true);
        setInterceptsMouseClicks (false, false);
        setVisible (false);
    }

    juce::Component* ownerComponent = nullptr; // not owned; the editor

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomTooltipWindow)
};
