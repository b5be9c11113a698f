// The header's background and wordmarks, and the advanced strips' surface.
#include "editor/PluginEditor.h"

#include "BinaryData.h"

namespace
{
// Builds a drawable from embedded SVG data. The result is null when the data cannot be parsed,
// which both paint methods check before drawing.
std::unique_ptr<juce::Drawable> loadWordmark (const char* data, int size)
{
    return juce::Drawable::createFromImageData (data, static_cast<size_t> (size));
}

// Added to the title's opacity while hovered, capped at 1.
constexpr float kHoverLift = 0.12f;
// Share of opacity removed at full bypass: opacity becomes 1 − 0.82 = 0.18.
constexpr float kBypassedFade = 0.82f;
constexpr float kBrandRestingOpacity = 0.85f;
} // namespace

void MoravelAudioProcessorEditor::HeaderBg::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    // Translucent fill, so the starfield behind still shows through the header.
    g.fillAll (juce::Colour (0xE61A2244));
    g.setColour (juce::Colour (MoravelLookAndFeel::kHeaderLine));
    // One-unit rule along the header's bottom edge.
    g.drawLine (0.0f, h, w, h, 1.0f);
}

// The open strip covers the bottom 60 units of its module panel. Its translucent surface sits on
// the window background, so the panel's controls underneath do not show through it.
void MoravelAudioProcessorEditor::AdvancedPanel::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    // The opaque background goes down first; the translucent tint over it then hides the panel's
    // own controls.
    g.setColour (juce::Colour (MoravelLookAndFeel::kBackground));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
    g.setColour (juce::Colour (0xA61A2244));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
    g.setColour (juce::Colour (MoravelLookAndFeel::kPanelOutline));
    // Inset by half a unit so the one-unit outline falls inside the bounds.
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 6.0f, 1.0f);
}

//==============================================================================
MoravelAudioProcessorEditor::VelvraTitleLabel::VelvraTitleLabel()
    : wordmark (loadWordmark (VelvraBinary::velvra_wordmark_svg, VelvraBinary::velvra_wordmark_svgSize))
{
}

void MoravelAudioProcessorEditor::VelvraTitleLabel::mouseEnter (const juce::MouseEvent&) { repaint(); }
void MoravelAudioProcessorEditor::VelvraTitleLabel::mouseExit (const juce::MouseEvent&) { repaint(); }

void MoravelAudioProcessorEditor::VelvraTitleLabel::mouseDown (const juce::MouseEvent&)
{
    // Clicking does nothing unless a handler has been installed.
    if (clickHandler)
        clickHandler();
}

juce::MouseCursor MoravelAudioProcessorEditor::VelvraTitleLabel::getMouseCursor()
{
    return juce::MouseCursor::PointingHandCursor;
}

void MoravelAudioProcessorEditor::VelvraTitleLabel::paint (juce::Graphics& g)
{
    if (wordmark == nullptr)
        return;

    // A negative bypassAmount means full opacity. Otherwise values are capped at 1; for example,
    // 0.5 gives 1 − 0.82 × 0.5 = 0.59, and hovering lifts that to 0.71.
    float opacity = bypassAmount < 0.0f ? 1.0f : 1.0f - kBypassedFade * juce::jmin (bypassAmount, 1.0f);
    if (isMouseOver())
        opacity = juce::jmin (opacity + kHoverLift, 1.0f);

    // Left-aligned and vertically centred; scaled down to fit but never enlarged.
    wordmark->drawWithin (g, getLocalBounds().toFloat(),
                          juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid | juce::RectanglePlacement::onlyReduceInSize,
                          opacity);
}

//==============================================================================
MoravelAudioProcessorEditor::BrandLinkLabel::BrandLinkLabel()
    : wordmark (loadWordmark (VelvraBinary::moravel_wordmark_svg, VelvraBinary::moravel_wordmark_svgSize))
{
}

void MoravelAudioProcessorEditor::BrandLinkLabel::mouseEnter (const juce::MouseEvent&) { repaint(); }
void MoravelAudioProcessorEditor::BrandLinkLabel::mouseExit (const juce::MouseEvent&) { repaint(); }

void MoravelAudioProcessorEditor::BrandLinkLabel::paint (juce::Graphics& g)
{
    if (wordmark == nullptr)
        return;

    // Right-aligned; fully opaque while hovered, 0.85 otherwise.
    wordmark->drawWithin (g, getLocalBounds().toFloat(),
                          juce::RectanglePlacement::xRight | juce::RectanglePlacement::yMid | juce::RectanglePlacement::onlyReduceInSize,
                          isMouseOver() ? 1.0f : kBrandRestingOpacity);
}
