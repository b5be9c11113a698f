// A caption under a tempo-synced knob pair (time and division share one label). While its sync
// is on it shows the division; a click cycles the modifier Dot → Note → Trip, a double click (two
// presses within 599 ms and 4 pixels) opens the value box instead. The editor sets the flags and
// the three handlers. Thread: message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace velvra
{
class DivisionClickLabel : public juce::Label
{
public:
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics&) override;

    bool clickable = false;      // its sync is on
    bool modifierActive = false; // the modifier is Dot or Trip
    juce::int64 lastClickMs = 0;
    juce::Point<int> lastClickPos;
    std::function<void()> onCycle, onCycleBack, onEdit;
};
} // namespace velvra
