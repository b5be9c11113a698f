// One of the three module panels (286 × 470 content units): its surface, title and grip, and the
// glow that follows the signal along its title strip. A press on the title strip starts the
// editor's panel drag, which reorders delay and reverb. The editor's tick sets the flow and glow
// fields below. Thread: message thread only; it must not outlive its editor.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MoravelAudioProcessorEditor;

namespace velvra
{
class ModulePanel : public juce::Component
{
public:
    ModulePanel (int panelIndex, MoravelAudioProcessorEditor& owner) : index (panelIndex), editor (&owner) {}

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    static constexpr const char* kTitles[] { "DELAY", "REVERB", "MOTION" };
    static constexpr float kTitleStripHeight = 26.0f;
    static constexpr float kCorner = 6.0f; // also the drop slot's

    int index;                           // 0 delay, 1 reverb, 2 motion
    MoravelAudioProcessorEditor* editor;
    bool split = false;                  // motion panel: draw the column divider
    bool off = false;                    // the module is switched off
    float activeAmount = 0.0f;           // eases to 1 while on, 0 while off
    bool flowOn = false;                 // draw the glow
    bool flowParallel = false;           // parallel (true) or series (false) glow
    float glow = 0.0f;
    float flowOffset = 0.0f, flowTotal = 0.0f, flowPos = 0.0f; // series light, in chain units

    // Adds the part of the title strip the glow may cover with the current flow values.
    void addGlowArea (juce::RectangleList<int>&) const;

private:
    void paintGlow (juce::Graphics&, float w, float h) const;
    float seriesLightDistance (int column) const;
};
} // namespace velvra
