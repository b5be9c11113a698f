// A division caption's clicks (one cycles the modifier, a quick second one steps back and opens
// the value box) and its underline.
#include "editor/DivisionClickLabel.h"

#include "editor/look/MoravelLookAndFeel.h"

namespace
{
// The test is strictly greater, so a second press exactly 599 ms after the first still counts as a
// double click.
constexpr juce::int64 kDoubleClickMs = 599;
constexpr int kDoubleClickDistance = 4;
// Moves each channel about 26 % of the way toward 255; a channel at 0 becomes 66.
constexpr float kHoverLighten = 0.7407407f;

juce::Colour lightenedOnHover (juce::uint32 argb)
{
    const auto c = juce::Colour (argb);
    const auto lift = [] (juce::uint8 channel)
    { return static_cast<juce::uint8> (255.0f - (255.0f - static_cast<float> (channel)) * kHoverLighten); };
    // Alpha is kept as it is; only the RGB channels are lifted.
    return juce::Colour (lift (c.getRed()), lift (c.getGreen()), lift (c.getBlue()), c.getAlpha());
}
} // namespace

namespace velvra
{
void DivisionClickLabel::mouseEnter (const juce::MouseEvent&)
{
    // Hovering changes both the text colour and the underline, so entering and leaving both
    // repaint.
    repaint();
}

void DivisionClickLabel::mouseExit (const juce::MouseEvent&)
{
    repaint();
}

void DivisionClickLabel::mouseDown (const juce::MouseEvent& e)
{
    // An unclickable caption swallows the press without passing it on to the Label.
    if (! clickable)
        return;

    const auto now = juce::Time::currentTimeMillis();
    const auto p = e.getPosition();
    // The distance is truncated to an int, so 3.9 pixels counts as 3 and still forms a double
    // click; a late or distant press starts a new single click.
    if (now - lastClickMs > kDoubleClickMs || static_cast<int> (lastClickPos.getDistanceFrom (p)) >= kDoubleClickDistance)
    {
        lastClickMs = now;
        lastClickPos = p;
        if (onCycle)
            onCycle();
        return;
    }

    // Zeroing the time makes a third quick press start over as a single click rather than another
    // double.
    lastClickMs = 0;
    lastClickPos = p;
    // The first press already cycled the modifier, so it is stepped back before the value box
    // opens.
    if (onCycleBack)
        onCycleBack();
    if (onEdit)
        onEdit();
}

juce::MouseCursor DivisionClickLabel::getMouseCursor()
{
    return clickable ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
}

void DivisionClickLabel::paint (juce::Graphics& g)
{
    const bool over = isMouseOver (true);
    // The colour is worked out afresh from the flags and the hover state on every paint, before
    // the Label draws its text.
    const juce::uint32 base = clickable && modifierActive ? MoravelLookAndFeel::kMainText : MoravelLookAndFeel::kLabelText;
    const auto colour = clickable && over ? lightenedOnHover (base) : juce::Colour (base);
    if (findColour (textColourId) != colour)
        setColour (textColourId, colour);
    juce::Label::paint (g);

    if (! clickable)
        return;

    const float textWidth = juce::GlyphArrangement::getStringWidth (getFont(), getText());
    // The underline reaches 2 units past the text on each side, is capped at the label's width, is
    // centred, and runs along the bottom pixel row.
    const float length = juce::jmin (textWidth + 4.0f, static_cast<float> (getWidth()));
    const float x = (static_cast<float> (getWidth()) - length) * 0.5f;
    const float y = static_cast<float> (getHeight()) - 1.0f;
    // The underline gets brighter while the mouse is over the label.
    g.setColour (juce::Colour (over ? 0xd9e2e8ffu : 0x8ce2e8ffu));
    g.drawLine (x, y, x + length, y, 1.0f);
}
} // namespace velvra
