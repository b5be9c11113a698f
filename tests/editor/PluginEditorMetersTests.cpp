// The input and output meters: a level fills one-unit rows of the 520-unit strip from −40 dB
// (empty) to 0 dB (full), coloured blue, then towards white by −6 dB and towards red at 0 dB; a
// held peak shows as a two-unit opaque marker; the captions stand along the strip; and the
// editor's tick drives them from the processor's published meter values.
#include "editor/look/MeterScale.h"
#include "support/EditorProbe.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const juce::Rectangle<int> kStrip { 0, 40, 10, 520 };

float levelAt (float dB)
{
    return std::pow (10.0f, dB / 20.0f);
}

// A 10 × 560 strip image with one meter drawn into it, no caption.
juce::Image meterImage (float level, float peak, const char* label = nullptr, float rotation = 0.0f)
{
    juce::Image image (juce::Image::ARGB, 10, 560, true);
    juce::Graphics g (image);
    MoravelEditorProbe::drawMeter (g, kStrip, level, peak, label, rotation);
    return image;
}

TEST (EditorMeter, RowsAndPeakMarker)
{
    struct Case
    {
        const char* name;
        float level, peak;
        int rows;       // filled rows from the bottom
        int markerTop;  // first row of the two-unit marker, or -1 for none
    };

    // rows = trunc(520 × (dB + 40) / 40); the marker sits at 559 − trunc(520 × its fraction).
    const Case cases[] {
        { "full scale", 1.0f, 0.0f, 520, -1 },
        { "-40 dB", 0.01f, 0.0f, 0, -1 },
        { "silence", 0.0f, 0.0f, 0, -1 },
        { "-10.1 dB", levelAt (-10.1f), 0.0f, 388, -1 },
        { "-30.1 dB with a -20.1 dB peak", levelAt (-30.1f), levelAt (-20.1f), 128, 559 - 258 },
        { "peak inside the bar", levelAt (-10.1f), levelAt (-20.1f), 388, 559 - 258 },
        { "peak at 0.009 of the strip", 0.0f, levelAt (0.009f * 40.0f - 40.0f), 0, -1 },
        { "peak at 0.02 of the strip", 0.0f, levelAt (0.02f * 40.0f - 40.0f), 0, 559 - 10 },
    };

    for (const auto& c : cases)
    {
        const auto image = meterImage (c.level, c.peak);

        int wrongRows = 0;
        for (int y = 40; y < 560; ++y)
        {
            const auto alpha = image.getPixelAt (5, y).getAlpha();
            const bool marker = c.markerTop >= 0 && (y == c.markerTop || y == c.markerTop + 1);
            const bool bar = y >= 560 - c.rows;

            // The empty strip is 0xAA, a bar row lies over it at 0xE0, the marker is opaque.
            if ((alpha == 0xFF) != marker || (alpha > 0xAA) != (bar || marker))
                ++wrongRows;
        }

        EXPECT_EQ (wrongRows, 0) << c.name;
        EXPECT_EQ (image.getPixelAt (5, 20).getAlpha(), 0) << c.name << ": nothing above the strip";
    }
}

// The ramp by level: blue to −16 dB, blue to white by −6 dB, white to red at 0 dB.
TEST (EditorMeter, ColourRampByLevel)
{
    const juce::Colour blue (0xFF7B9CFF), white (0xFFFFFFFF), red (0xFFF87171);
    const auto mix = [] (juce::Colour a, juce::Colour b, float amount)
    {
        const auto channel = [amount] (juce::uint8 x, juce::uint8 y) { return float (x) + (float (y) - float (x)) * amount; };
        return std::array<float, 3> { channel (a.getRed(), b.getRed()), channel (a.getGreen(), b.getGreen()),
                                      channel (a.getBlue(), b.getBlue()) };
    };

    const std::pair<float, std::array<float, 3>> cases[] {
        { -30.0f, mix (blue, white, 0.0f) }, { -16.5f, mix (blue, white, 0.0f) }, { -11.0f, mix (blue, white, 0.5f) },
        { -6.0f, mix (white, red, 0.0f) },   { -3.0f, mix (white, red, 0.5f) },   { 0.0f, mix (white, red, 1.0f) },
    };

    for (const auto& [dB, expected] : cases)
    {
        const auto colour = velvra::meter::colourFor (velvra::meter::fraction (levelAt (dB)));
        EXPECT_NEAR (colour.getRed(), expected[0], 1.0f) << dB << " dB";
        EXPECT_NEAR (colour.getGreen(), expected[1], 1.0f) << dB << " dB";
        EXPECT_NEAR (colour.getBlue(), expected[2], 1.0f) << dB << " dB";
    }
}

// Captions stand along the strip, near its bottom, turned either way.
TEST (EditorMeter, CaptionsAreTurnedAlongTheStrip)
{
    for (auto [label, rotation] : { std::pair { "IN", -juce::MathConstants<float>::halfPi },
                                    std::pair { "OUT", juce::MathConstants<float>::halfPi } })
    {
        const auto image = meterImage (0.0f, 0.0f, label, rotation);

        juce::Rectangle<int> ink;
        for (int y = 40; y < 560; ++y)
            for (int x = 0; x < 10; ++x)
                if (image.getPixelAt (x, y).getBrightness() > 0.8f)
                    ink = ink.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : ink.getUnion ({ x, y, 1, 1 });

        EXPECT_GT (ink.getHeight(), ink.getWidth()) << label;
        EXPECT_GE (ink.getY(), 528) << label;
        EXPECT_LE (ink.getBottom(), 560) << label;
    }
}

// A steady signal through the processor lights the rows its level has on the meter's dB scale:
// the editor turns the published positions back into levels before drawing them.
TEST (EditorMeter, SteadySignalsLightTheRowsOfTheirLevel)
{
    constexpr int kBlock = 512;
    struct Case
    {
        float dBFS;
        int rows;           // trunc(520 × (dB + 40) / 40)
        bool whiteAtTop;    // −6 dB is where the bar turns from white towards red
    };

    for (const auto& c : { Case { -26.0f, 182, false }, Case { -6.0f, 442, true } })
    {
        velvra::test::ProcessorHarness h (48000.0, kBlock);
        MoravelAudioProcessorEditor editor (h.processor);
        MoravelEditorProbe probe (editor);

        // A square wave: its RMS is its amplitude, so the block level is exactly c.dBFS.
        juce::AudioBuffer<float> buffer (2, kBlock);
        for (int b = 0; b < 80; ++b)
        {
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < kBlock; ++i)
                    buffer.setSample (ch, i, (i / 24) % 2 == 0 ? levelAt (c.dBFS) : -levelAt (c.dBFS));
            h.process (buffer);
        }
        probe.tick (80);

        // The input meter's column: the highest lit row, counted from the strip's bottom (560).
        const auto content = probe.content().createComponentSnapshot ({ 0, 0, 900, 560 }, true, 1.0f);
        int top = 560;
        for (int y = 40; y < 560 && top == 560; ++y)
            if (content.getPixelAt (5, y).getBrightness() > 0.5f)
                top = y;

        // The held peak marker sits on the bar's top row, two units tall.
        EXPECT_NEAR (560 - top, c.rows + 1, 3) << c.dBFS << " dBFS";
        const auto colour = content.getPixelAt (5, top + 3);
        EXPECT_EQ (colour.getRed() > 180 && colour.getGreen() > 180, c.whiteAtTop) << c.dBFS << " dBFS: " << colour.toDisplayString (true);
    }
}
} // namespace
