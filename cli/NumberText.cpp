#include "NumberText.h"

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

    if (utf8.empty() || error != std::errc() || stop != end)
        return std::nullopt;

    return value;
}
} // namespace

std::optional<double> parseDecimal (const juce::String& text)
{
    const auto value = parseWhole<double> (text);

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
} // namespace velvra::cli
