// The editor's small buttons, painted in the control style of editor/look/ControlDrawing.h.
#include "editor/Buttons.h"

#include "editor/look/ControlDrawing.h"
#include "editor/look/MoravelLookAndFeel.h"

namespace
{
// One text size shared by every captioned button here, so the captions line up across the editor.
constexpr float kButtonTextSize = 9.5f;
// The ADVANCED caption and the gear are laid out as one block, textWidth + 4 + 13 units wide, and
// that block is centred in the button.
constexpr float kGearGap = 4.0f, kGearWidth = 13.0f;

// Wraps the packed ARGB constants from the gui namespace in a juce::Colour.
juce::Colour colour (juce::uint32 argb)
{
    return juce::Colour (argb);
}

// The drawing helpers take float sizes, so these two convert the component's integer bounds.
float widthOf (const juce::Component& c) { return static_cast<float> (c.getWidth()); }
float heightOf (const juce::Component& c) { return static_cast<float> (c.getHeight()); }
} // namespace

namespace velvra
{
using gui::drawTextButton;

void PowerButton::paint (juce::Graphics& g)
{
    // The icon fills the whole button; the toggle state alone decides whether it is drawn lit.
    gui::drawPowerIcon (g, widthOf (*this), heightOf (*this), getToggleState());
}

void SyMMButton::paint (juce::Graphics& g)
{
    const bool on = getToggleState();
    // The caption stays fixed; only its colour shows the state, dim rather than idle when off.
    drawTextButton (g, *this, on, MoravelLookAndFeel::monoFont (kButtonTextSize), "SYMM",
                    colour (on ? gui::kButtonLitText : gui::kButtonDimText));
}

void RoutingButton::paint (juce::Graphics& g)
{
    const bool on = getToggleState();
    // Here the caption itself shows the state: on reads PARALLEL, off reads SERIES, in idle
    // colour.
    drawTextButton (g, *this, on, MoravelLookAndFeel::monoFont (kButtonTextSize), on ? "PARALLEL" : "SERIES",
                    colour (on ? gui::kButtonLitText : gui::kButtonIdleText));
}

void VisualsButton::paint (juce::Graphics& g)
{
    const bool on = getToggleState();
    drawTextButton (g, *this, on, MoravelLookAndFeel::monoFont (kButtonTextSize), "VISUALS",
                    colour (on ? gui::kButtonLitText : gui::kButtonIdleText));
}

juce::MouseCursor ManualButton::getMouseCursor()
{
    // Shows the pointing hand over the button so it reads as a link.
    return juce::MouseCursor::PointingHandCursor;
}

void ManualButton::paint (juce::Graphics& g)
{
    // The lit flag is always false, so only hovering changes the look, through the text colour.
    drawTextButton (g, *this, false, MoravelLookAndFeel::monoFont (kButtonTextSize), "MANUAL",
                    colour (isOver() ? gui::kButtonHoverText : gui::kButtonIdleText));
}

// "ADVANCED" and the gear are centred together; the gear lights up while the strips are open.
void AdvancedButton::paint (juce::Graphics& g)
{
    const float w = widthOf (*this), h = heightOf (*this);
    const auto font = MoravelLookAndFeel::monoFont (kButtonTextSize);
    const juce::String caption ("ADVANCED");
    const float textWidth = juce::GlyphArrangement::getStringWidth (font, caption);
    // Left edge of the centred block; for example, a 50-unit caption in a 100-unit button gives
    // (100 − 67) / 2 = 16.5.
    const float x0 = (w - (textWidth + kGearGap + kGearWidth)) / 2.0f;

    // The outline reflects the open flag together with the hover and pressed states.
    gui::drawButtonFrame (g, w, h, gui::buttonOutlineColour (open, isOver(), isDown()));

    g.setFont (font);
    g.setColour (colour (gui::kButtonIdleText));
    // The int cast truncates the measured width, so one unit is added to keep the last glyph from
    // being clipped.
    g.drawText (caption, juce::Rectangle<int> (static_cast<int> (x0), 0, static_cast<int> (textWidth + 1.0f), getHeight()),
                juce::Justification::centredLeft, false);

    // The gear's centre sits past the caption and the gap, half a gear width further on, at
    // mid-height.
    const juce::Point<float> centre (x0 + textWidth + kGearGap + kGearWidth / 2.0f, h / 2.0f);
    g.setColour (colour (open ? gui::kButtonLitText : gui::kButtonIdleText));
    g.fillPath (gui::gearPath (centre));
    // Punches a 4-unit hole in the gear's middle using the button fill colour.
    g.setColour (colour (gui::kButtonFill));
    g.fillEllipse (centre.x - 2.0f, centre.y - 2.0f, 4.0f, 4.0f);
}

// The state shows in the spacing of the links, not in their colour.
void FeedbackLockButton::paint (juce::Graphics& g)
{
    // The toggle state reaches the drawing only through chainLinks, which returns both link
    // rectangles with their stroke width and corner size.
    const auto links = gui::chainLinks (widthOf (*this), heightOf (*this), getToggleState());
    const juce::PathStrokeType stroke (links.stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour (colour (gui::kButtonIdleText));
    // Both links are stroked identically, in the idle colour whatever the state.
    for (const auto& link : { links.left, links.right })
    {
        juce::Path outline;
        outline.addRoundedRectangle (link, links.corner);
        g.strokePath (outline, stroke);
    }
}
} // namespace velvra
