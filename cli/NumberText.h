// Strict number reading and short number printing for the renderer's command line.
// Text must be a whole, finite number with nothing around it; formatNumber gives the shortest
// text that reads back to the same float, formatRounded the value rounded for people to read.
// Pure functions, any thread.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace velvra::cli
{
std::optional<double> parseDecimal (const juce::String& text);
std::optional<juce::int64> parseInteger (const juce::String& text);
juce::String formatNumber (float value);

// The fewest decimals (at most 6) that write value exactly as a decimal: 2 for 0.01f, whose
// float is 0.0099999998, and 0 for 5.
int decimalsOf (float value);

// value rounded to that many decimals, trailing zeros dropped: 3.9999998 with 2 gives "4",
// 0.64900005 with 3 gives "0.649"; never "-0".
juce::String formatRounded (float value, int decimals);

// value to six significant digits, for numbers that have no step to round to.
juce::String formatSignificant (float value);
} // namespace velvra::cli
