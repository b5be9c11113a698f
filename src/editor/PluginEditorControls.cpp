// The editor's own small controls: the power, SYMM, routing, visuals, advanced and manual
// buttons, the feedback lock, the feedback knob with its tap-2 ring, and the maker's link.
#include "editor/PluginEditor.h"

#include "editor/look/ControlDrawing.h"
#include "editor/UserManual.h"

namespace
{
constexpr float kButtonTextSize = 9.5f;
// Drag sensitivity of the tap-2 ring: 200 units of upward movement change the value by 1.0. For
// example, starting at 0.2 and dragging up 50 units writes 0.2 + 50 / 200 = 0.45, which is then
// clamped to 0..kRingMax.
constexpr float kRingUnitsPerFullScale = 200.0f;         // upward movement spanning 0..1 of the ring
// Width of the clickable ring band either side of the ring radius. For a 64 × 64 knob the radius
// is 31, so presses between 25 and 35 units from the centre land on the ring.
constexpr float kRingBandInside = 6.0f, kRingBandOutside = 4.0f; // around min(w, h) / 2 − 1
constexpr float kRingThickness = 3.0f;
// Used to centre the "ADVANCED" caption and the gear as one group.
constexpr float kGearGap = 4.0f, kGearWidth = 13.0f;

// Wraps a raw ARGB constant from the look's palette.
juce::Colour colour (juce::uint32 argb)
{
    return juce::Colour (argb);
}

float widthOf (const juce::Component& c) { return static_cast<float> (c.getWidth()); }
float heightOf (const juce::Component& c) { return static_cast<float> (c.getHeight()); }
} // namespace

using velvra::gui::drawTextButton;

void MoravelAudioProcessorEditor::PowerButton::paint (juce::Graphics& g)
{
    velvra::gui::drawPowerIcon (g, widthOf (*this), heightOf (*this), getToggleState());
}

void MoravelAudioProcessorEditor::SyMMButton::paint (juce::Graphics& g)
{
    const bool on = getToggleState();
    drawTextButton (g, *this, on, MoravelLookAndFeel::monoFont (kButtonTextSize), "SYMM",
                    colour (on ? velvra::gui::kButtonLitText : velvra::gui::kButtonDimText));
}

void MoravelAudioProcessorEditor::RoutingButton::paint (juce::Graphics& g)
{
    const bool on = getToggleState();
    drawTextButton (g, *this, on, MoravelLookAndFeel::monoFont (kButtonTextSize), on ? "PARALLEL" : "SERIES",
                    colour (on ? velvra::gui::kButtonLitText : velvra::gui::kButtonIdleText));
}

void MoravelAudioProcessorEditor::VisualsButton::paint (juce::Graphics& g)
{
    const bool on = getToggleState();
    drawTextButton (g, *this, on, MoravelLookAndFeel::monoFont (kButtonTextSize), "VISUALS",
                    colour (on ? velvra::gui::kButtonLitText : velvra::gui::kButtonIdleText));
}

// Only this button and the brand link switch to a hand cursor.
juce::MouseCursor MoravelAudioProcessorEditor::ManualButton::getMouseCursor()
{
    return juce::MouseCursor::PointingHandCursor;
}

void MoravelAudioProcessorEditor::ManualButton::paint (juce::Graphics& g)
{
    // The frame is always drawn unlit; only hovering changes the caption colour.
    drawTextButton (g, *this, false, MoravelLookAndFeel::monoFont (kButtonTextSize), "MANUAL",
                    colour (isOver() ? velvra::gui::kButtonHoverText : velvra::gui::kButtonIdleText));
}

// "ADVANCED" and the gear are centred together; the gear lights up while the strips are open.
void MoravelAudioProcessorEditor::AdvancedButton::paint (juce::Graphics& g)
{
    const float w = widthOf (*this), h = heightOf (*this);
    const auto font = MoravelLookAndFeel::monoFont (kButtonTextSize);
    const juce::String caption ("ADVANCED");
    const float textWidth = juce::GlyphArrangement::getStringWidth (font, caption);
    // Left edge of the caption, gap and gear taken as one group. For example, with w = 120 and a
    // caption 50 units wide: (120 − (50 + 4 + 13)) / 2 = 26.5.
    const float x0 = (w - (textWidth + kGearGap + kGearWidth)) / 2.0f;

    velvra::gui::drawButtonFrame (g, w, h, velvra::gui::buttonOutlineColour (open, isOver(), isDown()));

    g.setFont (font);
    g.setColour (colour (velvra::gui::kButtonIdleText));
    // The box is one unit wider than the measured text, so truncating to int does not clip the
    // caption.
    g.drawText (caption, juce::Rectangle<int> (static_cast<int> (x0), 0, static_cast<int> (textWidth + 1.0f), getHeight()),
                juce::Justification::centredLeft, false);

    // The gear's centre sits half a gear width past the gap after the caption, and is vertically
    // centred.
    const juce::Point<float> centre (x0 + textWidth + kGearGap + kGearWidth / 2.0f, h / 2.0f);
    g.setColour (colour (open ? velvra::gui::kButtonLitText : velvra::gui::kButtonIdleText));
    g.fillPath (velvra::gui::gearPath (centre));
    // A small dot in the button's fill colour is painted over the gear's centre.
    g.setColour (colour (velvra::gui::kButtonFill));
    g.fillEllipse (centre.x - 2.0f, centre.y - 2.0f, 4.0f, 4.0f);
}

// The state shows in the spacing of the links, not in their colour.
void MoravelAudioProcessorEditor::FeedbackLockButton::paint (juce::Graphics& g)
{
    // The links' rectangles, stroke width and corner radius all come from chainLinks; the toggle
    // state changes only their placement.
    const auto links = velvra::gui::chainLinks (widthOf (*this), heightOf (*this), getToggleState());
    const juce::PathStrokeType stroke (links.stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour (colour (velvra::gui::kButtonIdleText));
    for (const auto& link : { links.left, links.right })
    {
        juce::Path outline;
        outline.addRoundedRectangle (link, links.corner);
        g.strokePath (outline, stroke);
    }
}

//==============================================================================
bool MoravelAudioProcessorEditor::FeedbackKnob::ringActive() const
{
    // The ring is live only while "feedback_locked" reads 0.5 or below, which means unlocked. A
    // null pointer, as before attachPanelControls runs, leaves the knob acting as a plain slider.
    return lockedValue != nullptr && lockedValue->load() <= 0.5f;
}

bool MoravelAudioProcessorEditor::FeedbackKnob::inRingBand (juce::Point<float> position) const
{
    const float w = widthOf (*this), h = heightOf (*this);
    const float distance = position.getDistanceFrom ({ w / 2.0f, h / 2.0f });
    // The ring is drawn at half the shorter side minus one unit. The band tolerances are measured
    // from this radius.
    const float radius = juce::jmin (w, h) / 2.0f - 1.0f;
    return distance >= radius - kRingBandInside && distance <= radius + kRingBandOutside;
}

void MoravelAudioProcessorEditor::FeedbackKnob::writeTap2 (float value)
{
    // Nothing is written until attachPanelControls has set the tree. An unknown parameter id is
    // ignored too.
    if (apvts == nullptr)
        return;

    if (auto* parameter = apvts->getParameter ("tap2_feedback_independent"))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (juce::jlimit (0.0f, kRingMax, value)));
}

void MoravelAudioProcessorEditor::FeedbackKnob::mouseDown (const juce::MouseEvent& e)
{
    // Cleared on every press so a flag left from an earlier gesture cannot divert this one.
    ringDragging = false;

    // Presses while locked, or away from the ring, go to the normal slider drag.
    if (! ringActive() || ! inRingBand (e.position))
    {
        juce::Slider::mouseDown (e);
        return;
    }

    // Alt-click on the ring copies the shared feedback value into tap 2 in one step, without
    // starting a drag.
    if (e.mods.isAltDown())
    {
        writeTap2 (static_cast<float> (getValue()));
        repaint();
        return;
    }

    ringDragging = true;
    ringStartY = e.position.y;
    // The drag is measured from the value at press time. If no raw value is bound, it starts from
    // 0.
    ringStartValue = tap2Value != nullptr ? tap2Value->load() : 0.0f;
}

void MoravelAudioProcessorEditor::FeedbackKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! ringDragging)
    {
        juce::Slider::mouseDrag (e);
        return;
    }

    // Screen y grows downward, so start minus current gives a positive delta when moving up.
    writeTap2 (ringStartValue + (ringStartY - e.position.y) / kRingUnitsPerFullScale);
    repaint();
}

void MoravelAudioProcessorEditor::FeedbackKnob::mouseUp (const juce::MouseEvent& e)
{
    // A ring drag ends here without calling the base class, since the slider never saw its press.
    if (ringDragging)
    {
        ringDragging = false;
        return;
    }

    juce::Slider::mouseUp (e);
}

void MoravelAudioProcessorEditor::FeedbackKnob::paint (juce::Graphics& g)
{
    // The base slider paints first; the tap-2 arc is then stroked on top, only while unlocked.
    juce::Slider::paint (g);

    if (! ringActive())
        return;

    const float value = tap2Value != nullptr ? tap2Value->load() : 0.0f;
    g.setColour (colour (MoravelLookAndFeel::kMainText));
    g.strokePath (velvra::gui::feedbackRingArc (widthOf (*this), heightOf (*this), value, kRingMax),
                  juce::PathStrokeType (kRingThickness));
}

//==============================================================================
void MoravelAudioProcessorEditor::BrandLinkLabel::mouseDown (const juce::MouseEvent&)
{
    // Any click on the brand wordmark opens the user manual.
    velvra::gui::openUserManual();
}

juce::MouseCursor MoravelAudioProcessorEditor::BrandLinkLabel::getMouseCursor()
{
    return juce::MouseCursor::PointingHandCursor;
}
