/*
 * Draws the editor's small custom controls from plain sizes and returns paths or rectangles for
 * the icons. An outline colour is picked from the button state, the frame fills and strokes a
 * rounded rectangle, and drawTextButton puts those two together with centred text. Every icon is
 * built from the control's width and height, so it scales with the control. Nothing is kept
 * between calls: each function depends only on its arguments and the constants here.
 */
#include "editor/look/ControlDrawing.h"

namespace velvra::gui
{
namespace
{
constexpr float kButtonCorner = 4.0f;
constexpr juce::uint32 kLitOutline = 0xFFE2E8FF, kHoverOutline = 0xFF6B7A9E, kIdleOutline = 0xFF3A4560;

// Power icon: the arc leaves a gap of about 80° at the top.
constexpr float kPowerArcStart = 0.698f, kPowerArcEnd = 5.5851855f;
constexpr juce::uint32 kPowerOn = 0xFFD40000, kPowerHalo = 0x47D40000, kPowerOff = 0xFF3A4560;

constexpr float kRingStart = 3.926991f; // 225°
constexpr float kRingSweep = 4.712389f; // 270°
} // namespace

juce::Colour buttonOutlineColour (bool lit, bool mouseOver, bool mouseDown)
{
    // Lit and pressed share the brightest outline, so a press looks lit even on a button that is
    // off; hover counts only when neither holds.
    if (lit || mouseDown)
        return juce::Colour (kLitOutline);
    return juce::Colour (mouseOver ? kHoverOutline : kIdleOutline);
}

void drawButtonFrame (juce::Graphics& g, float w, float h, juce::Colour outline)
{
    g.setColour (juce::Colour (kButtonFill));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, kButtonCorner);
    g.setColour (outline);
    // Inset by half a unit and shrunk by one, so the one-unit stroke lies wholly inside the w × h
    // bounds instead of being clipped at the edges.
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, kButtonCorner, 1.0f);
}

void drawTextButton (juce::Graphics& g, const juce::Button& button, bool lit, const juce::Font& font,
                     const juce::String& text, juce::Colour textColour)
{
    drawButtonFrame (g, static_cast<float> (button.getWidth()), static_cast<float> (button.getHeight()),
                     buttonOutlineColour (lit, button.isOver(), button.isDown()));
    g.setFont (font);
    g.setColour (textColour);
    g.drawText (text, button.getLocalBounds(), juce::Justification::centred, false);
}

void drawPowerIcon (juce::Graphics& g, float w, float h, bool on)
{
    const float cx = w / 2.0f, cy = h / 2.0f;
    // Example: a 30 × 24 switch gives centre (15, 12) and r = 0.34 × 24 = 8.16.
    const float r = 0.34f * juce::jmin (w, h);

    if (on)
    {
        // The halo reaches 3.5 units past the arc's radius and is filled first, so the arc and
        // stem are drawn over it.
        const float halo = r + 3.5f;
        g.setColour (juce::Colour (kPowerHalo));
        g.fillEllipse (cx - halo, cy - halo, 2.0f * halo, 2.0f * halo);
    }

    juce::Path icon;
    icon.addCentredArc (cx, cy, r, r, 0.0f, kPowerArcStart, kPowerArcEnd, true);
    // The stem starts just above the centre and runs up through the arc's top gap to 0.15 r beyond
    // the arc, because y grows downward.
    icon.startNewSubPath (cx, cy - 0.35f * r);
    icon.lineTo (cx, cy - 1.15f * r);

    g.setColour (juce::Colour (on ? kPowerOn : kPowerOff));
    g.strokePath (icon, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Path gearPath (juce::Point<float> centre)
{
    juce::Path gear;
    gear.addEllipse (centre.x - 5.0f, centre.y - 5.0f, 10.0f, 10.0f);

    for (int k = 0; k < 8; ++k)
    {
        juce::Path tooth;
        // Each tooth is a 2 × 2 square lying 5 to 7 units above the origin. It is rotated by k ×
        // 45° about the origin and then moved to the centre, so the eight teeth sit evenly around
        // the circle's edge.
        tooth.addRectangle (-1.0f, -7.0f, 2.0f, 2.0f);
        gear.addPath (tooth, juce::AffineTransform::rotation (static_cast<float> (k) * juce::MathConstants<float>::pi / 4.0f)
                                 .translated (centre));
    }

    return gear;
}

ChainLinks chainLinks (float w, float h, bool locked)
{
    // Example: h = 18 gives a stroke of 1.8; h = 30 is clamped to 2.
    const float stroke = juce::jlimit (1.5f, 2.0f, 0.1f * h);
    const float q = stroke / 2.0f;
    const float m = 0.76f * h;
    const float u = 0.4f * w;
    const float gap = locked ? -0.5f * u : 0.1f * w;
    const float x0 = (w - (2.0f * u + gap)) / 2.0f;
    const float y0 = (h - m) / 2.0f;

    // Each link is inset by half the stroke so its outline stays within the u × m cell. Example: w
    // = 40, h = 20, locked: stroke 2, m = 15.2, u = 16, gap −8, x0 = 8; the left link starts at x
    // = 9 and the right at x = 17, so they overlap.
    return { { x0 + q, y0 + q, u - 2.0f * q, m - 2.0f * q },
             { x0 + u + gap + q, y0 + q, u - 2.0f * q, m - 2.0f * q },
             stroke,
             0.32f * m };
}

juce::Path feedbackRingArc (float w, float h, float value, float maximum)
{
    const float cx = (w - 4.0f) / 2.0f + 2.0f, cy = (h - 4.0f) / 2.0f + 2.0f;
    const float radius = juce::jmin (w - 4.0f, h - 4.0f) / 2.0f - 1.0f;
    // Example: value 0.5 of maximum 1 sweeps 135°, so the arc runs from 225° to twelve o'clock.
    const float sweep = juce::jlimit (0.0f, maximum, value) / maximum * kRingSweep;

    juce::Path ring;
    // A zero sweep leaves the path empty, so nothing is stroked at value 0.
    if (sweep > 0.0f)
        ring.addCentredArc (cx, cy, radius, radius, 0.0f, kRingStart, kRingStart + sweep, true);
    return ring;
}
} // namespace velvra::gui
