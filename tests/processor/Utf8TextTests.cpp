// Outside text into strings the framework can walk: well-formed UTF-8 passes unchanged, every
// byte that does not start a well-formed sequence becomes U+FFFD, and a zero byte ends it.
#include "processor/Utf8Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
TEST (Utf8Text, MalformedBytesBecomeReplacementCharacters)
{
    const std::string r = "\xEF\xBF\xBD"; // U+FFFD
    const std::pair<std::string, std::string> cases[] {
        { "plain ascii", "plain ascii" },
        { "\xC3\xBC \xE2\x82\xAC \xF0\x9F\x8E\xA4", "\xC3\xBC \xE2\x82\xAC \xF0\x9F\x8E\xA4" }, // two, three, four bytes
        { "a\xE0" "cya", "a" + r + "cya" },                          // lead byte without its continuation
        { "a\x8E" "b", "a" + r + "b" },                              // stray continuation byte
        { "end\xF0\x9F", "end" + r + r },                            // sequence cut off at the end
        { "\xC0\xAF", r + r },                                       // overlong '/'
        { "\xED\xA0\x80", r + r + r },                               // surrogate
        { "\xF4\x90\x80\x80", r + r + r + r },                       // above U+10FFFF
        { "\xFF\xFE", r + r },                                       // never in UTF-8
        { std::string ("before\0after", 12), "before" },             // a zero byte ends the text
    };

    for (const auto& [bytes, expected] : cases)
    {
        // Exactly the bytes, with nothing after them: a read past the end shows under ASan.
        const std::vector<char> exact (bytes.begin(), bytes.end());
        const auto text = velvra::stringFromUntrustedUtf8 (exact.data(), exact.size());
        EXPECT_EQ (std::string (text.toRawUTF8()), expected) << bytes;
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), static_cast<int> (text.getNumBytesAsUTF8())));
    }
}
} // namespace
