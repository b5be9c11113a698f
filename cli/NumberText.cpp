/*
 * Parses and formats numbers as command-line text. Both parsers share one template that accepts
 * the whole string or nothing, allowing one leading plus sign; the decimal parser also refuses
 * infinities and NaN. The formatters write through std::to_chars, and decimalsOf finds how many
 * decimals a float needs.
 */
#include "NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace velvra::cli
{
namespace
{
template <typename Number>
std::optional<Number> parseWhole (const juce::String& text)
{
    const auto utf8 = text.toStdString();
    const char* const end = utf8.data() + utf8.size();
    const char* begin = utf8.data();

    if (begin != end && *begin == '+') // from_chars rejects an explicit plus sign
        ++begin;

    Number value {};
    const auto [stop, error] = std::from_chars (begin, end, value);

    // Empty text, a lone plus, a value out of range, or any trailing text fails; from_chars skips
    // no spaces.
    if (utf8.empty() || error != std::errc() || stop != end)
        return std::nullopt;

    return value;
}
} // namespace

std::optional<double> parseDecimal (const juce::String& text)
{
    const auto value = parseWhole<double> (text);

    // from_chars reads "inf" and "nan", so they are refused here.
    if (! value || ! std::isfinite (*value))
        return std::nullopt;

    return value;
}

std::optional<juce::int64> parseInteger (const juce::String& text)
{
    return parseWhole<juce::int64> (text);
}

juce::String formatNumber (float value)
{
    char text[32] {};
    const auto result = std::to_chars (text, text + sizeof (text) - 1, value);
    return juce::String (text, size_t (result.ptr - text));
}

int decimalsOf (float value)
{
    constexpr int maxDecimals = 6;
    double scaled = std::abs (double (value));

    // 0.25f is not whole at 0.25 or 2.5 but is at 25, so 2 is returned.
    for (int decimals = 0; decimals < maxDecimals; ++decimals, scaled *= 10.0)
        if (std::abs (scaled - std::round (scaled)) <= 1.0e-5 * std::max (1.0, scaled)) // float noise of a decimal
            return decimals;

    return maxDecimals;
}

juce::String formatRounded (float value, int decimals)
{
    char text[64] {};
    const auto result = std::to_chars (text, text + sizeof (text) - 1, double (value), std::chars_format::fixed, decimals);
    auto rounded = juce::String (text, size_t (result.ptr - text));

    // Trimming only after a dot keeps 100 intact and turns 1.50 into 1.5.
    if (rounded.containsChar ('.'))
        rounded = rounded.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    // A small negative value such as -0.001 at 2 decimals gives "-0.00", which is trimmed to "-0"
    // and shown as 0.
    return rounded == "-0" ? juce::String ("0") : rounded;
}

juce::String formatSignificant (float value)
{
    char text[64] {};
    const auto result = std::to_chars (text, text + sizeof (text) - 1, double (value), std::chars_format::general, 6);
    return juce::String (text, size_t (result.ptr - text));
}
} // namespace velvra::cli
