// Drawing shared by the editor's own small controls: the common frame of the bar buttons
// (SYMM, routing, visuals, advanced, manual), the power icon, the gear, the chain link of the
// feedback lock and the tap-2 ring of the feedback knob. Every size is in the control's own
// units (content units); angles are in radians clockwise from twelve o'clock. Pure drawing:
// no state, message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra::gui
{
// Text and icon colours of the bar buttons.
inline constexpr juce::uint32 kButtonLitText = 0xFFE2E8FF;
inline constexpr juce::uint32 kButtonIdleText = 0xFF6B7A9E;
inline constexpr juce::uint32 kButtonDimText = 0xFF3A4560;
inline constexpr juce::uint32 kButtonHoverText = 0xFF8D98B4;
inline constexpr juce::uint32 kButtonFill = 0xB20D1220;

// The outline of a bar button: lit or pressed, hovered, or idle.
juce::Colour buttonOutlineColour (bool lit, bool mouseOver, bool mouseDown);

// Fills the w × h button (corner 4) and strokes its outline one unit wide.
void drawButtonFrame (juce::Graphics&, float w, float h, juce::Colour outline);

// The frame of `button` (its outline by `lit` and the mouse) with `text` centred in `font`.
void drawTextButton (juce::Graphics&, const juce::Button&, bool lit, const juce::Font&, const juce::String& text,
                     juce::Colour textColour);

// The power icon of a w × h switch: an arc open at the top and a stem, in red with a soft
// halo while the module runs, in the idle grey without one while it is off.
void drawPowerIcon (juce::Graphics&, float w, float h, bool on);

// A circle of radius 5 with eight teeth reaching 7 units out, around `centre`.
juce::Path gearPath (juce::Point<float> centre);

// The two links of the chain icon in a W × H button, overlapping by half a link when locked
// and 0.1 W apart when unlocked; both are stroked `stroke` units wide with corner `corner`.
struct ChainLinks
{
    juce::Rectangle<float> left, right;
    float stroke, corner;
};
ChainLinks chainLinks (float w, float h, bool locked);

// The ring of a w × h feedback knob showing `value` of 0..`maximum`: an arc from 225° over up
// to 270°, just inside the knob's bounds.
juce::Path feedbackRingArc (float w, float h, float value, float maximum);
} // namespace velvra::gui
