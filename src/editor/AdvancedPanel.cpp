// The advanced strips' surface.
#include "editor/AdvancedPanel.h"

#include "editor/look/MoravelLookAndFeel.h"

namespace velvra
{
// The open strip covers the bottom 60 units of its module panel. Its translucent surface sits on
// the window background, so the panel's controls underneath do not show through it.
void AdvancedPanel::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    g.setColour (juce::Colour (MoravelLookAndFeel::kBackground));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
    g.setColour (juce::Colour (0xA61A2244));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
    g.setColour (juce::Colour (MoravelLookAndFeel::kPanelOutline));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, 6.0f, 1.0f);
}
} // namespace velvra
