#include "processor/Utf8Text.h"

#include <string>

namespace velvra
{
namespace
{
// How many bytes the well-formed sequence at `bytes` takes (1 to 4), or 0 when it is not one.
std::size_t sequenceLength (const unsigned char* bytes, std::size_t available) noexcept
{
    const unsigned char lead = bytes[0];
    const std::size_t extra = lead < 0x80 ? 0 : lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xF0 && lead <= 0xF4 ? 3 : 4;
    if (extra > 3 || extra >= available)
        return 0;

    for (std::size_t k = 1; k <= extra; ++k)
        if ((bytes[k] & 0xC0) != 0x80)
            return 0;

    if (extra < 2)
        return extra + 1;

    // The second byte's range rules out overlong forms, surrogates and values above U+10FFFF.
    const unsigned char second = bytes[1];
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90)
        || (lead == 0xF4 && second > 0x8F))
        return 0;

    return extra + 1;
}
} // namespace

juce::String stringFromUntrustedUtf8 (const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    std::size_t end = 0;
    while (end < size && bytes[end] != 0)
        ++end;

    std::string text;
    text.reserve (end);
    for (std::size_t i = 0; i < end;)
    {
        if (const auto length = sequenceLength (bytes + i, end - i); length > 0)
        {
            text.append (reinterpret_cast<const char*> (bytes + i), length);
            i += length;
        }
        else
        {
            text += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return juce::String::fromUTF8 (text.data(), static_cast<int> (text.size()));
}
} // namespace velvra
