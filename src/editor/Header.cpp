// The header's background and its two wordmarks.
#include "editor/Header.h"

#include "editor/UserManual.h"
#include "editor/look/MoravelLookAndFeel.h"

#include "BinaryData.h"

namespace
{
std::unique_ptr<juce::Drawable> loadWordmark (const char* data, int size)
{
    // Returns null when the data cannot be parsed, and both paint methods then draw nothing.
    return juce::Drawable::createFromImageData (data, static_cast<size_t> (size));
}

constexpr float kHoverLift = 0.12f;
// A full bypass fades the wordmark to 1 − 0.82 = 18 % opacity.
constexpr float kBypassedFade = 0.82f;
constexpr float kBrandRestingOpacity = 0.85f;
} // namespace

namespace velvra
{
void HeaderBg::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    g.fillAll (juce::Colour (0xE61A2244));
    g.setColour (juce::Colour (MoravelLookAndFeel::kHeaderLine));
    // The rule runs along y = h, the bottom edge of the header.
    g.drawLine (0.0f, h, w, h, 1.0f);
}

//==============================================================================
VelvraTitleLabel::VelvraTitleLabel()
    : wordmark (loadWordmark (VelvraBinary::velvra_wordmark_svg, VelvraBinary::velvra_wordmark_svgSize))
{
}

void VelvraTitleLabel::mouseEnter (const juce::MouseEvent&) { repaint(); }
void VelvraTitleLabel::mouseExit (const juce::MouseEvent&) { repaint(); }

void VelvraTitleLabel::mouseDown (const juce::MouseEvent&)
{
    // The editor supplies the bypass toggle here; if none is set, a click does nothing.
    if (clickHandler)
        clickHandler();
}

juce::MouseCursor VelvraTitleLabel::getMouseCursor()
{
    return juce::MouseCursor::PointingHandCursor;
}

void VelvraTitleLabel::paint (juce::Graphics& g)
{
    if (wordmark == nullptr)
        return;

    // A negative amount means full opacity; otherwise 0.5 gives 1 − 0.41 = 0.59, and hovering adds
    // 0.12 to reach 0.71, capped at 1.
    float opacity = bypassAmount < 0.0f ? 1.0f : 1.0f - kBypassedFade * juce::jmin (bypassAmount, 1.0f);
    if (isMouseOver())
        opacity = juce::jmin (opacity + kHoverLift, 1.0f);

    // Pinned to the left edge and centred vertically, and only ever shrunk to fit, never enlarged.
    wordmark->drawWithin (g, getLocalBounds().toFloat(),
                          juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid | juce::RectanglePlacement::onlyReduceInSize,
                          opacity);
}

//==============================================================================
BrandLinkLabel::BrandLinkLabel()
    : wordmark (loadWordmark (VelvraBinary::moravel_wordmark_svg, VelvraBinary::moravel_wordmark_svgSize))
{
}

void BrandLinkLabel::mouseEnter (const juce::MouseEvent&) { repaint(); }
void BrandLinkLabel::mouseExit (const juce::MouseEvent&) { repaint(); }

void BrandLinkLabel::paint (juce::Graphics& g)
{
    if (wordmark == nullptr)
        return;

    // Pinned to the right edge; it rests at 85 % opacity and goes fully opaque while hovered.
    wordmark->drawWithin (g, getLocalBounds().toFloat(),
                          juce::RectanglePlacement::xRight | juce::RectanglePlacement::yMid | juce::RectanglePlacement::onlyReduceInSize,
                          isMouseOver() ? 1.0f : kBrandRestingOpacity);
}

void BrandLinkLabel::mouseDown (const juce::MouseEvent&)
{
    // Any click opens the user manual; no handler is involved.
    gui::openUserManual();
}

juce::MouseCursor BrandLinkLabel::getMouseCursor()
{
    return juce::MouseCursor::PointingHandCursor;
}
} // namespace velvra
