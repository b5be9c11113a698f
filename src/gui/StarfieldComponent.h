// The bottom layer of the editor's content (900 × 560 units). It keeps pointers to the
// processor's eight published visual values and the three module panel rectangles (content
// units) that the editor hands it, ignores mouse clicks, and fills the content with the window
// background. Message thread only; the pointed-to values are atomics the audio thread stores.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

class StarfieldComponent : public juce::Component
{
public:
    // The processor values the field reacts to; any may be null.
    struct Inputs
    {
        const std::atomic<float>* energy = nullptr;
        const std::atomic<float>* motionDepth = nullptr;
        const std::atomic<float>* space = nullptr;
        const std::atomic<float>* saturation = nullptr;
        const std::atomic<float>* motionOn = nullptr;
        const std::atomic<float>* motionRate = nullptr;
        const std::atomic<float>* reverbAmount = nullptr;
        const std::atomic<float>* active = nullptr;
    };

    StarfieldComponent();

    void setInputs (const Inputs& newInputs) { inputs = newInputs; }

    // Delay, reverb and motion panel bounds, in that order.
    void setPanelRects (const std::array<juce::Rectangle<float>, 3>& rects) { panelRects = rects; }
    const std::array<juce::Rectangle<float>, 3>& getPanelRects() const { return panelRects; }

    void paint (juce::Graphics&) override;

private:
    Inputs inputs;
    std::array<juce::Rectangle<float>, 3> panelRects;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StarfieldComponent)
};
