// The feedback knob's tap-2 ring: hit-testing its band, dragging it and drawing its arc.
#include "editor/FeedbackKnob.h"

#include "editor/look/ControlDrawing.h"
#include "editor/look/MoravelLookAndFeel.h"

namespace
{
// A drag of 50 units upward from 0.2 therefore asks for 0.2 + 50 / 200 = 0.45.
constexpr float kRingUnitsPerFullScale = 200.0f;         // upward movement spanning 0..1 of the ring
// For a 60 × 60 knob the radius is 29, so the band runs from 23 to 33 units out from the centre.
constexpr float kRingBandInside = 6.0f, kRingBandOutside = 4.0f; // around min(w, h) / 2 − 1
constexpr float kRingThickness = 3.0f;
} // namespace

namespace velvra
{
bool FeedbackKnob::ringActive() const
{
    // The ring is active only while the lock parameter reads 0.5 or less; with no lock pointer it
    // never is.
    return lockedValue != nullptr && lockedValue->load() <= 0.5f;
}

bool FeedbackKnob::inRingBand (juce::Point<float> position) const
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const float distance = position.getDistanceFrom ({ w / 2.0f, h / 2.0f });
    const float radius = juce::jmin (w, h) / 2.0f - 1.0f;
    return distance >= radius - kRingBandInside && distance <= radius + kRingBandOutside;
}

void FeedbackKnob::writeTap2 (float value)
{
    if (apvts == nullptr)
        return;

    if (auto* parameter = apvts->getParameter ("tap2_feedback_independent"))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (juce::jlimit (0.0f, kRingMax, value)));
}

void FeedbackKnob::mouseDown (const juce::MouseEvent& e)
{
    // Cleared on every press so a stale flag cannot steal a drag meant for the slider.
    ringDragging = false;

    // A locked knob, or a press outside the band, behaves as a plain slider.
    if (! ringActive() || ! inRingBand (e.position))
    {
        juce::Slider::mouseDown (e);
        return;
    }

    if (e.mods.isAltDown())
    {
        // The knob's own value may exceed 0.95; writeTap2 clamps it.
        writeTap2 (static_cast<float> (getValue()));
        repaint();
        return;
    }

    ringDragging = true;
    ringStartY = e.position.y;
    // The drag is measured from tap 2's current value, or from 0 when that pointer is missing.
    ringStartValue = tap2Value != nullptr ? tap2Value->load() : 0.0f;
}

void FeedbackKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! ringDragging)
    {
        juce::Slider::mouseDrag (e);
        return;
    }

    // Screen y grows downward, so start − current is positive for upward movement.
    writeTap2 (ringStartValue + (ringStartY - e.position.y) / kRingUnitsPerFullScale);
    repaint();
}

void FeedbackKnob::mouseUp (const juce::MouseEvent& e)
{
    if (ringDragging)
    {
        // The slider never saw this press, so its mouseUp is not called for a ring drag.
        ringDragging = false;
        return;
    }

    juce::Slider::mouseUp (e);
}

void FeedbackKnob::paint (juce::Graphics& g)
{
    // The ring arc is drawn over the normal slider.
    juce::Slider::paint (g);

    if (! ringActive())
        return;

    const float value = tap2Value != nullptr ? tap2Value->load() : 0.0f;
    g.setColour (juce::Colour (MoravelLookAndFeel::kMainText));
    g.strokePath (gui::feedbackRingArc (static_cast<float> (getWidth()), static_cast<float> (getHeight()), value, kRingMax),
                  juce::PathStrokeType (kRingThickness));
}
} // namespace velvra
