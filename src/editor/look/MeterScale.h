// The level meters' scale: a level (linear amplitude, 0..1 and up) to the filled fraction of the
// meter (−40 dB and below empty, 0 dB full), what a meter of a given height in rows shows for a
// level and a peak, and the bar colour at a height fraction (blue up to −16 dB, towards white by
// −6 dB, towards red at 0 dB). Pure functions, any thread.
#pragma once

#include "processor/LevelMeters.h"

#include <juce_graphics/juce_graphics.h>

namespace velvra::meter
{
// The processor publishes each meter as a position (0..1 over −50..−3 dB), not as a level:
// the linear level that position stands for, 0 for a position of 0 (silence).
inline float levelOfPublished (float position)
{
    return position > 0.0f ? std::pow (10.0f, velvra::meters::meterPositionDb (position) / 20.0f) : 0.0f;
}

inline float fraction (float level)
{
    const float dB = level > 0.0f ? juce::jmax (20.0f * std::log10 (level), -60.0f) : -60.0f;
    return juce::jlimit (0.0f, 1.0f, (dB + 40.0f) / 40.0f);
}

// What a meter shows: its filled rows from the bottom, and the row of its peak marker counted
// from the bottom (-1 without a marker).
struct View
{
    int rows = 0, peakRow = -1;

    bool operator== (const View&) const = default;
};

inline View viewOf (float level, float peak, int height)
{
    const float peakFraction = fraction (peak);
    return { static_cast<int> (static_cast<float> (height) * fraction (level)),
             peakFraction > 0.01f ? static_cast<int> (static_cast<float> (height) * peakFraction) : -1 };
}

inline juce::Colour colourFor (float t)
{
    static const juce::Colour blue { 0xFF7B9CFF }, white { juce::Colours::white }, red { 0xFFF87171 };

    if (t < 0.6f)
        return blue;
    if (t < 0.85f)
        return blue.interpolatedWith (white, (t - 0.6f) * 4.0f);
    return white.interpolatedWith (red, juce::jlimit (0.0f, 1.0f, (t - 0.85f) / 0.15f));
}
} // namespace velvra::meter
