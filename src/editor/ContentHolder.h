// Parent of everything visible in the editor except the tooltip window and the resizer; carries
// the content transform (900 × 560 content units scaled into the window). Draws the bypass
// dimming, the drag preview and the level meters over its children, from the editor's state; the
// editor's tick advances the routing lights' phases kept here. Thread: message thread only; it
// must not outlive its editor.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MoravelAudioProcessorEditor;

namespace velvra
{
class ContentHolder : public juce::Component
{
public:
    explicit ContentHolder (MoravelAudioProcessorEditor& owner) : editor (&owner) {}
    void paintOverChildren (juce::Graphics&) override;

    MoravelAudioProcessorEditor* editor;
    float seriesFlowPhase = 0.0f; // 0..1, one pass of the series light
    float parallelPhase = 0.0f;   // radians, the breathing of the parallel glow
    float parallelGlow = 0.0f;

private:
    void paintDragPreview (juce::Graphics&) const;
};
} // namespace velvra
