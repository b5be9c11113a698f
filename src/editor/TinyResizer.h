// The window's own bottom-right resize grip (10 × 10 window pixels). Dragging it resizes
// `window` (the editor) through `constrainer`, whose limits and aspect ratio the editor sets.
// Thread: message thread only; the grip must not outlive the window or the constrainer.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{
class TinyResizer : public juce::Component
{
public:
    TinyResizer (juce::ComponentBoundsConstrainer& c, juce::Component& windowToResize)
        : constrainer (&c), window (&windowToResize) {}

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics&) override;

private:
    juce::ComponentBoundsConstrainer* constrainer;
    juce::Component* window;
    bool dragging = false;
    juce::Rectangle<int> boundsAtMouseDown;
    juce::Point<int> screenPosAtMouseDown;
};
} // namespace velvra
