// A module panel's surface, title and grip, the glow that follows the signal along its title
// strip, and the mouse handling that hands a title-strip drag to the editor.
#include "editor/ModulePanel.h"

#include "editor/PluginEditor.h"

namespace
{
constexpr juce::uint32 kGlowCore = 0xFF7B9CFF;
constexpr int kTitleStripGrabHeight = 25; // a mouse-down at y ≤ 25 starts a drag
constexpr float kGlowStripHeight = 24.0f;
} // namespace

namespace velvra
{
void ModulePanel::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto strip = kTitleStripHeight;

    g.setColour (juce::Colour (0xA61A2244));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, kCorner);
    g.setColour (juce::Colour (MoravelLookAndFeel::kTitleStrip));
    g.fillRoundedRectangle (0.0f, 0.0f, w, strip, kCorner);
    g.setColour (juce::Colour (MoravelLookAndFeel::kPanelOutline));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, kCorner, 1.0f);
    g.setColour (juce::Colour (MoravelLookAndFeel::kPanelDivider));
    g.drawLine (4.0f, strip, w - 4.0f, strip, 1.0f);

    g.setFont (editor->lookAndFeel.displayFont (12.5f).withExtraKerningFactor (0.16f));
    g.setColour (juce::Colour (MoravelLookAndFeel::kMainText));
    g.drawText (kTitles[index], juce::Rectangle<float> (24.0f, 0.0f, 110.0f, strip), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xB26B7A9E));
    for (const float y : { 9.0f, 14.0f, 19.0f })
        for (const float x : { 7.0f, 12.0f })
            g.fillEllipse (x, y, 2.5f, 2.5f);

    if (split)
    {
        g.setColour (juce::Colour (0x337B9CFF));
        g.drawLine (140.0f, strip, 140.0f, h - 4.0f, 1.0f);
    }

    if (flowOn && activeAmount > 0.005f)
        paintGlow (g, w, h);
}

void ModulePanel::paintGlow (juce::Graphics& g, float w, float h) const
{
    const juce::Graphics::ScopedSaveState saved (g);
    juce::Path outline;
    outline.addRoundedRectangle (0.0f, 0.0f, w, h, kCorner);
    g.reduceClipRegion (outline);
    g.reduceClipRegion (0, 0, getWidth(), static_cast<int> (kTitleStripHeight));

    const juce::Colour core (kGlowCore);

    if (flowParallel)
    {
        const float amount = activeAmount * juce::jlimit (0.0f, 1.0f, glow);
        g.setGradientFill (juce::ColourGradient (core.withAlpha (0.55f * amount), w / 2.0f, 13.0f,
                                                 core.withAlpha (0.3f * amount), 0.0f, 13.0f, false));
        g.fillRect (0.0f, 1.0f, w, kGlowStripHeight);
        return;
    }

    // A raised-cosine spot 2 L wide travelling along the chain of panels and wrapping at its end.
    const float intensity = activeAmount * (0.3f + 0.06f * glow);

    for (int i = 0; i < static_cast<int> (w); ++i)
    {
        const float distance = seriesLightDistance (i);
        if (distance <= 1.0f)
        {
            g.setColour (core.withAlpha ((std::cos (juce::MathConstants<float>::pi * distance) + 1.0f) / 2.0f * intensity));
            g.fillRect (static_cast<float> (i), 1.0f, 1.0f, kGlowStripHeight);
        }
    }
}

// Column `i`'s distance from the series light, in half-widths of the spot (lit up to 1).
float ModulePanel::seriesLightDistance (int column) const
{
    const float d = std::abs (static_cast<float> (column) + flowOffset - flowPos);
    return juce::jmin (flowTotal - d, d) / (0.075f * flowTotal);
}

// Whatever the fade, the glow draws nowhere else: the whole strip in parallel, the columns of
// the series light's spot (one rectangle per run) otherwise.
void ModulePanel::addGlowArea (juce::RectangleList<int>& area) const
{
    const int strip = static_cast<int> (kTitleStripHeight);
    if (! flowOn)
        return;

    if (flowParallel)
    {
        area.add ({ 0, 0, getWidth(), strip });
        return;
    }

    for (int i = 0, runStart = -1; i <= getWidth(); ++i)
    {
        const bool lit = i < getWidth() && seriesLightDistance (i) <= 1.0f;
        if (lit && runStart < 0)
            runStart = i;
        if (! lit && runStart >= 0)
        {
            area.add ({ runStart, 0, i - runStart, strip });
            runStart = -1;
        }
    }
}

void ModulePanel::mouseDown (const juce::MouseEvent& e)
{
    if (e.position.y <= static_cast<float> (kTitleStripGrabHeight))
        editor->startPanelDrag (*this, e);
}

void ModulePanel::mouseDrag (const juce::MouseEvent& e)
{
    if (editor->draggedPanel == this)
        editor->movePanelDrag (e);
}

void ModulePanel::mouseUp (const juce::MouseEvent& e)
{
    if (editor->draggedPanel == this)
        editor->dropPanel (e);
}
} // namespace velvra
