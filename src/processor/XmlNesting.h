// Guards the framework's XML parser against text from outside (a host's saved state, a preset
// file) that would stop it: the parser recurses once per element level, so text nesting deeper
// than kMaxXmlNesting is refused before it is parsed (a crafted input cannot exhaust the stack);
// and it loops for ever on a processing instruction inside an element followed by text, so text
// with an instruction anywhere after the root element begins (which no state or preset holds,
// and where the parser's view and a quick scan's may differ) is refused too. Any thread.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace velvra
{
// Far deeper than a state or preset (3 levels) and far shallower than what would exhaust the
// stack of the recursive parser (some 40000 levels on an 8 MB stack, a text of about 240 KB).
inline constexpr int kMaxXmlNesting = 64;

// The parsed document, or null when `text` is no XML, nests deeper than kMaxXmlNesting or holds
// a processing instruction after its root element begins. Judged before parsing:
// comments, CDATA and declarations are skipped, quoted attribute values are not read as markup,
// and any closing tag ends one level, as in the parser. Text that is not well-formed may be
// judged deeper than it is, which only refuses it earlier.
std::unique_ptr<juce::XmlElement> parseXmlWithinNesting (const juce::String& text);
} // namespace velvra
