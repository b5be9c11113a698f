// The shared feedback knob (`macro_feedback`). While the feedback is unlocked, an outer ring
// shows `tap2_feedback_independent` (0..0.95): dragging in the ring band sets it, 200 units of
// upward movement spanning the range, and an Alt-click there copies the knob's own value into
// it. Ring writes are host-notifying without a gesture. Locked, the knob is a plain slider.
// Thread: message thread only; the two raw values are read, never written.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

namespace velvra
{
class FeedbackKnob : public juce::Slider
{
public:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;

    // Set by the editor at construction; a missing lock disables the ring.
    juce::AudioProcessorValueTreeState* apvts = nullptr;
    std::atomic<float>* lockedValue = nullptr;
    std::atomic<float>* tap2Value = nullptr;

    static constexpr float kRingMax = 0.95f;

private:
    bool ringActive() const;
    bool inRingBand (juce::Point<float>) const;
    void writeTap2 (float value);

    bool ringDragging = false;
    float ringStartY = 0.0f, ringStartValue = 0.0f;
};
} // namespace velvra
