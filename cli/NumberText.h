// Strict number reading and short number printing for the renderer's command line.
// Text must be a whole, finite number with nothing around it; printing gives the shortest
// text that reads back to the same float. Pure functions, any thread.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace velvra::cli
{
std::optional<double> parseDecimal (const juce::String& text);
std::optional<juce::int64> parseInteger (const juce::String& text);
juce::String formatNumber (float value);
} // namespace velvra::cli
