// Text from outside the plug-in (a saved state, a preset file, a command-line argument) turned
// into a string the framework can walk safely. juce::String assumes well-formed UTF-8: given a
// lead byte without its continuation bytes, or one that claims more than follow, its copies
// and its parser step past the end of the text. Pure function, any thread (allocates).
#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace velvra
{
// The bytes up to the first zero byte (or `size`), with U+FFFD in place of every byte that does
// not start a well-formed UTF-8 sequence (no overlong forms, surrogates or values above
// U+10FFFF). Well-formed text comes back unchanged.
juce::String stringFromUntrustedUtf8 (const void* data, std::size_t size);
} // namespace velvra
