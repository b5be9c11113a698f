// The input and output meters at the content's left and right edges, drawn over the children:
// a bar of one-unit rows coloured by height, a peak marker and a rotated caption.
#include "editor/PluginEditor.h"

#include "editor/look/MeterScale.h"

namespace
{
constexpr juce::uint32 kMeterBackground = 0xAA0D1220;
constexpr juce::uint8 kBarAlpha = 0xE0, kCaptionShadowAlpha = 0x4C;
constexpr int kPeakMarkerHeight = 2;
constexpr int kCaptionWidth = 28, kCaptionHeight = 10;
constexpr float kCaptionFontHeight = 8.0f;
const juce::Rectangle<int> kInputMeterArea { 0, 40, 10, 520 }, kOutputMeterArea { 890, 40, 10, 520 };
} // namespace

// The editor follows the published meter positions (its smoothing and peak fall move in those
// units, so evenly in dB); the meter scale wants levels.
using velvra::meter::levelOfPublished;

void MoravelAudioProcessorEditor::paintMeters (juce::Graphics& g) const
{
    constexpr float halfTurn = juce::MathConstants<float>::halfPi;
    drawMeter (g, kInputMeterArea, levelOfPublished (inputLevel), levelOfPublished (inputPeak), "IN", -halfTurn);
    drawMeter (g, kOutputMeterArea, levelOfPublished (outputLevel), levelOfPublished (outputPeak), "OUT", halfTurn);
}

// Called by the tick: a meter strip is repainted only when its rows or its peak marker moved,
// so quiet meters cost nothing between frames.
void MoravelAudioProcessorEditor::repaintChangedMeters()
{
    const std::pair<velvra::meter::View, juce::Rectangle<int>> meters[] {
        { velvra::meter::viewOf (levelOfPublished (inputLevel), levelOfPublished (inputPeak), kInputMeterArea.getHeight()),
          kInputMeterArea },
        { velvra::meter::viewOf (levelOfPublished (outputLevel), levelOfPublished (outputPeak), kOutputMeterArea.getHeight()),
          kOutputMeterArea },
    };

    for (size_t i = 0; i < shownMeters.size(); ++i)
        if (meters[i].first != shownMeters[i])
        {
            shownMeters[i] = meters[i].first;
            contentHolder.repaint (meters[i].second);
        }
}

// `area` is the meter's strip in content units; rows grow upwards from its bottom edge.
void MoravelAudioProcessorEditor::drawMeter (juce::Graphics& g, juce::Rectangle<int> area, float level, float peak,
                                             const char* label, float rotation)
{
    const int x = area.getX(), bottom = area.getBottom(), height = area.getHeight();

    g.setColour (juce::Colour (kMeterBackground));
    g.fillRect (area);

    // Row i is coloured for its height i / height; neighbouring rows of the same colour (all of
    // the blue part) are filled as one rectangle.
    const auto view = velvra::meter::viewOf (level, peak, height);
    const auto rowColour = [height] (int i)
    { return velvra::meter::colourFor (static_cast<float> (i) / static_cast<float> (height)).withAlpha (kBarAlpha); };

    for (int i = 0; i < view.rows;)
    {
        const auto colour = rowColour (i);
        int run = 1;
        while (i + run < view.rows && rowColour (i + run) == colour)
            ++run;

        g.setColour (colour);
        g.fillRect (x, bottom - i - run, area.getWidth(), run);
        i += run;
    }

    if (view.peakRow >= 0)
    {
        g.setColour (velvra::meter::colourFor (velvra::meter::fraction (peak)));
        g.fillRect (x, bottom - 1 - view.peakRow, area.getWidth(), kPeakMarkerHeight);
    }

    if (label == nullptr)
        return;

    // The caption sits across the bottom of the strip, turned to read along it.
    const float centreX = static_cast<float> (x) + static_cast<float> (area.getWidth()) / 2.0f;
    const float centreY = static_cast<float> (bottom - 16);
    const juce::Graphics::ScopedSaveState turned (g);
    g.addTransform (juce::AffineTransform::rotation (rotation, centreX, centreY));
    g.setFont (juce::Font (juce::FontOptions (kCaptionFontHeight).withStyle ("Bold")));

    const int left = static_cast<int> (centreX - static_cast<float> (kCaptionWidth) / 2.0f);
    const int top = bottom - 21;
    g.setColour (juce::Colours::white.withAlpha (kCaptionShadowAlpha));
    g.drawText (label, left + 1, top + 1, kCaptionWidth, kCaptionHeight, juce::Justification::centred, false);
    g.setColour (juce::Colours::white);
    g.drawText (label, left, top, kCaptionWidth, kCaptionHeight, juce::Justification::centred, false);
}
