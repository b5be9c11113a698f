// The editor's look: the dark blue, cool-white palette as a colour table for the standard
// components, the display and monospaced fonts, and the drawing of the standard controls the
// editor uses (text buttons, toggle buttons, combo boxes, labels, rotary knobs). The editor
// owns one instance and sets it on itself, so every child inherits it. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MoravelLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MoravelLookAndFeel();
    ~MoravelLookAndFeel() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool isMouseOverButton, bool isButtonDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool isMouseOverButton, bool isButtonDown) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Font getLabelFont (juce::Label&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // The display face at `size` (font height in content units), always in its bold style:
    // "Helvetica Neue" when installed, else "Inter", else the default sans-serif. The family is
    // chosen on the first call and kept while the plug-in is loaded.
    juce::Font displayFont (float size, bool bold = true) const;

    // The platform's default monospaced face at `size`, plain style. Needs no instance, so
    // controls drawn outside the editor's look (its own small buttons) share it.
    static juce::Font monoFont (float size);

    // Palette shared by the editor's own drawing.
    static constexpr juce::uint32 kBackground = 0xFF0A0E1C;
    static constexpr juce::uint32 kPanelSurface = 0xFF1A2244;
    static constexpr juce::uint32 kTitleStrip = 0xCC0F1530;
    static constexpr juce::uint32 kPanelOutline = 0xB33D4F8B;
    static constexpr juce::uint32 kPanelDivider = 0x993D4F8B;
    static constexpr juce::uint32 kHeaderLine = 0x4C3D4F8B;
    static constexpr juce::uint32 kMainText = 0xFFE2E8FF;
    static constexpr juce::uint32 kAccent = 0xFF7B9CFF;
    static constexpr juce::uint32 kSecondaryText = 0xFF8FA3D6;
    static constexpr juce::uint32 kLabelText = 0xFF6B7A9E;
    static constexpr juce::uint32 kIdleOutline = 0xFF3A4560;
    static constexpr juce::uint32 kKnobBody = 0xD11E2640;
    static constexpr juce::uint32 kKnobPointer = 0xFFD40000;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoravelLookAndFeel)
};
