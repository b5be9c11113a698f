// Guards the framework's XML parser, which recurses once per element level: text from outside
// (a host's saved state, a preset file) nesting deeper than kMaxXmlNesting is refused before it
// is parsed, so a crafted input cannot exhaust the stack. Any thread; no shared state.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace velvra
{
// Far deeper than a state or preset (3 levels) and far shallower than what would exhaust the
// stack of the recursive parser (some 40000 levels on an 8 MB stack, a text of about 240 KB).
inline constexpr int kMaxXmlNesting = 64;

// Whether the elements of `text` (UTF-8, zero-terminated) nest deeper than `limit`, judged from
// the markup alone: comments, CDATA, processing instructions and declarations are skipped, and
// quoted attribute values are not read as markup. Any closing tag ends one level, as in the
// parser. Text that is not well-formed may be judged deeper than it is, which only refuses it
// earlier.
bool nestsDeeperThan (const char* text, int limit);

// The parsed document, or null when `text` is no XML or nests deeper than kMaxXmlNesting.
std::unique_ptr<juce::XmlElement> parseXmlWithinNesting (const juce::String& text);
} // namespace velvra
