/*
 * Sets up the editor's look. The constructor copies a colour table onto the standard colour ids,
 * and the draw overrides paint buttons, toggles, combo boxes, labels and rotary knobs with rounded
 * frames, upper-case captions and one shared squeeze limit. Fonts come from two helpers: the
 * display family, chosen from the installed typefaces on first use and cached, and the platform's
 * monospaced face, used for buttons and combo boxes. The combo box and label drawing read their
 * colours back through findColour. The button and toggle drawing use fixed and palette colours
 * instead, so the table's button ids do not change these overrides.
 */
#include "editor/look/MoravelLookAndFeel.h"

namespace
{
// One table row: a standard colour id and the ARGB value the constructor sets for it.
struct ColourEntry
{
    int id;
    juce::uint32 argb;
};

// Ids not listed here keep whatever LookAndFeel_V4 set for them.
constexpr ColourEntry kColourTable[] {
    { juce::ResizableWindow::backgroundColourId, 0xFF0A0E1C },
    { juce::Label::textColourId, 0xFFE2E8FF },
    { juce::Slider::textBoxTextColourId, 0xFFE2E8FF },
    { juce::Slider::textBoxOutlineColourId, 0x00000000 },
    { juce::Slider::textBoxBackgroundColourId, 0xFF0A0E1C },
    { juce::ComboBox::backgroundColourId, 0xFF1A2244 },
    { juce::ComboBox::textColourId, 0xFFE2E8FF },
    { juce::ComboBox::outlineColourId, 0xFF1E2640 },
    { juce::ComboBox::arrowColourId, 0xFF7B9CFF },
    { juce::PopupMenu::backgroundColourId, 0xFF1A2244 },
    { juce::PopupMenu::textColourId, 0xFFE2E8FF },
    { juce::PopupMenu::highlightedBackgroundColourId, 0x40E2E8FF },
    { juce::PopupMenu::highlightedTextColourId, 0xFFE2E8FF },
    { juce::TextButton::buttonColourId, 0xFF1A2244 },
    { juce::TextButton::buttonOnColourId, 0x38E2E8FF },
    { juce::TextButton::textColourOffId, 0xFF8FA3D6 },
    { juce::TextButton::textColourOnId, 0xFFE2E8FF },
    { juce::ToggleButton::textColourId, 0xFF8FA3D6 },
    { juce::ToggleButton::tickColourId, 0xFFE2E8FF },
    { juce::AlertWindow::backgroundColourId, 0xFF1A2244 },
    { juce::AlertWindow::textColourId, 0xFFE2E8FF },
    { juce::TextEditor::backgroundColourId, 0xFF0A0E1C },
    { juce::TextEditor::textColourId, 0xFFE2E8FF },
    { juce::TextEditor::outlineColourId, 0x667B9CFF },
    { juce::ScrollBar::thumbColourId, 0xFF8FA3D6 },
};

constexpr float kCorner = 4.0f;
// drawFittedText may squash text to 90% of its width before it shortens it; drawLabel uses the
// same figure to decide when to shrink the font.
constexpr float kMinSqueeze = 0.9f;

juce::Colour colour (juce::uint32 argb)
{
    return juce::Colour (argb);
}

// Button text and toggle text share one rule: upper case, one line, inset 2 units each side.
void drawButtonCaption (juce::Graphics& g, const juce::Button& button, const juce::Font& font, juce::Colour textColour)
{
    g.setFont (font);
    g.setColour (textColour);
    // The text box is inset by 2 units on each side: a 60-wide button gives a 56-wide box. It
    // holds one line at most.
    g.drawFittedText (button.getButtonText().toUpperCase(), 2, 0, button.getWidth() - 4, button.getHeight(),
                      juce::Justification::centred, 1, kMinSqueeze);
}

void fillAndOutline (juce::Graphics& g, const juce::Component& c, juce::Colour fill, juce::Colour outline)
{
    // Fill and outline share this rectangle, pulled in by half a unit so the one-unit outline
    // stays inside the bounds.
    const auto r = c.getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (fill);
    g.fillRoundedRectangle (r, kCorner);
    g.setColour (outline);
    g.drawRoundedRectangle (r, kCorner, 1.0f);
}

// The display family: chosen once from the installed typefaces.
juce::String chooseDisplayFamily()
{
    // Scanning the installed typefaces is why displayFont caches the result instead of calling
    // this each time.
    const auto installed = juce::Font::findAllTypefaceNames();

    // The first name found in this order wins.
    for (auto* preferred : { "Helvetica Neue", "Inter" })
        if (installed.contains (preferred))
            return preferred;

    return juce::Font::getDefaultSansSerifFontName();
}
} // namespace

MoravelLookAndFeel::MoravelLookAndFeel()
{
    // Every row is applied once, at construction; later setColour calls on the instance or on a
    // component take precedence.
    for (const auto& entry : kColourTable)
        setColour (entry.id, colour (entry.argb));
}

MoravelLookAndFeel::~MoravelLookAndFeel() = default;

juce::Font MoravelLookAndFeel::displayFont (float size, bool) const
{
    // A function-local static is initialised once, safely across threads per the language, so the
    // typeface scan runs once for all instances.
    static const juce::String family = chooseDisplayFamily();
    return juce::Font (juce::FontOptions (family, "Bold", size));
}

juce::Font MoravelLookAndFeel::monoFont (float size)
{
    return juce::Font (juce::FontOptions (juce::Font::getDefaultMonospacedFontName(), size, juce::Font::plain));
}

void MoravelLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                               bool isMouseOverButton, bool isButtonDown)
{
    const bool on = button.getToggleState();
    // The backgroundColour argument is ignored: the fill follows the toggle state alone. Hover and
    // press brightening stack, so a pressed and hovered button gets both.
    auto base = colour (on ? 0x33E2E8FF : 0xC71A2244);

    if (isMouseOverButton)
        base = base.brighter (0.1f);
    if (isButtonDown)
        base = base.brighter (0.15f);

    fillAndOutline (g, button, base, colour (on ? 0xA6E2E8FF : 0x408FA3D6));
}

juce::Font MoravelLookAndFeel::getTextButtonFont (juce::TextButton&, int)
{
    return monoFont (10.5f);
}

void MoravelLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    // Only the toggle state picks the text colour; hover and press leave it unchanged.
    drawButtonCaption (g, button, monoFont (10.5f), colour (button.getToggleState() ? kMainText : kSecondaryText));
}

void MoravelLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool isMouseOverButton, bool)
{
    const bool on = button.getToggleState();
    // Only hover brightens the toggle; the pressed flag is ignored.
    auto fill = colour (on ? 0x2EE2E8FF : kPanelSurface);

    if (isMouseOverButton)
        fill = fill.brighter (0.1f);

    fillAndOutline (g, button, fill, colour (on ? 0xCCE2E8FF : 0x408FA3D6));
    drawButtonCaption (g, button, monoFont (10.0f), colour (on ? kMainText : kSecondaryText));
}

void MoravelLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto w = static_cast<float> (width), h = static_cast<float> (height);

    // The alpha is set to 0xC7 whatever alpha the colour id holds, so whatever lies behind the box
    // shows through.
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId).withAlpha (static_cast<juce::uint8> (0xC7)));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, kCorner);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, kCorner, 1.0f);

    // The down-pointing arrow is centred 16 units from the right edge, 8 units wide and 5 tall.
    // The button position and size arguments are ignored.
    const float ax = w - 16.0f, ay = h / 2.0f;
    juce::Path arrow;
    arrow.addTriangle (ax - 4.0f, ay - 2.0f, ax + 4.0f, ay - 2.0f, ax, ay + 3.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId));
    g.fillPath (arrow);
}

juce::Font MoravelLookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return monoFont (11.0f);
}

void MoravelLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // While the label is edited, its text editor shows the text, and drawing it here as well would
    // double it.
    if (label.isBeingEdited())
        return;

    const auto text = label.getText().toUpperCase();
    auto font = getLabelFont (label);

    // A caption too wide for its one line even when squeezed gets a smaller font rather than
    // an ellipsis (a long caption over a narrow knob, a value text in a small label).
    const float fits = static_cast<float> (label.getWidth()) / kMinSqueeze;
    const float needed = juce::GlyphArrangement::getStringWidth (font, text);
    if (needed > fits && static_cast<float> (label.getHeight()) < 2.0f * font.getHeight())
        font = font.withHeight (font.getHeight() * fits / needed);

    g.setFont (font);
    g.setColour (label.findColour (juce::Label::textColourId));
    // Up to two lines, squeezed down to kMinSqueeze at most.
    g.drawFittedText (text, label.getLocalBounds(), label.getJustificationType(), 2, kMinSqueeze);
}

juce::Font MoravelLookAndFeel::getLabelFont (juce::Label& label)
{
    // Returning the label's own font keeps each label's chosen size instead of a look-wide
    // default.
    return label.getFont();
}

void MoravelLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float pos,
                                           float startAngle, float endAngle, juce::Slider&)
{
    // The 3-unit margin leaves room for the halo ring 2.5 units out and the arc 1 unit out. Below
    // radius 2 nothing is drawn.
    const float radius = static_cast<float> (juce::jmin (width, height)) / 2.0f - 3.0f;
    if (radius < 2.0f)
        return;

    const float cx = static_cast<float> (x) + static_cast<float> (width) / 2.0f;
    const float cy = static_cast<float> (y) + static_cast<float> (height) / 2.0f;
    // pos maps linearly between the two angles: a start of −2.5, an end of 2.5 and pos 0.75 give
    // 1.25 rad.
    const float angle = startAngle + pos * (endAngle - startAngle);

    // The halo shows only above the middle, with alpha rising from 0 at pos 0.5 to 0.4 at pos 1.
    if (pos > 0.5f)
    {
        const float halo = radius + 2.5f;
        g.setColour (colour (kAccent).withAlpha (0.8f * (pos - 0.5f)));
        g.drawEllipse (cx - halo, cy - halo, 2.0f * halo, 2.0f * halo, 2.0f);
    }

    const juce::PathStrokeType arcStroke (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const float arcRadius = radius + 1.0f;

    juce::Path track;
    track.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, startAngle, endAngle, true);
    g.setColour (colour (0x1F7B9CFF));
    g.strokePath (track, arcStroke);

    // The value arc is skipped at pos 0, where it would have zero length.
    if (pos > 0.0f)
    {
        juce::Path value;
        value.addCentredArc (cx, cy, arcRadius, arcRadius, 0.0f, startAngle, angle, true);
        g.setColour (colour (0x997B9CFF));
        g.strokePath (value, arcStroke);
    }

    g.setColour (colour (kKnobBody));
    g.fillEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius);
    g.setColour (colour (0x337B9CFF));
    g.drawEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius, 1.0f);

    juce::Path pointer;
    pointer.startNewSubPath (cx, cy);
    // Angles run clockwise from twelve o'clock with y pointing down, hence sin for x and minus cos
    // for y. The pointer reaches 0.62 of the radius.
    pointer.lineTo (cx + 0.62f * radius * std::sin (angle), cy - 0.62f * radius * std::cos (angle));
    g.setColour (colour (kKnobPointer));
    g.strokePath (pointer, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
