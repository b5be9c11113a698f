/*
 * Checks XML text before the framework parses it. One linear scan counts element depth and refuses
 * text that nests past kMaxXmlNesting. A second scan refuses any "<?" after the root's start tag.
 * Only text that passes both scans reaches juce::XmlDocument::parse; if either scan fails, the
 * result is null without parsing.
 */
#include "processor/XmlNesting.h"

#include <algorithm>
#include <cstring>

namespace velvra
{
namespace
{
bool nestsDeeperThan (const char* text, int limit)
{
    // Moves text just past the next `end`, or to the terminating zero when there is none, so an
    // unclosed comment or tag ends the scan.
    const auto skipPast = [&text] (const char* end)
    {
        const char* found = std::strstr (text, end);
        text = found == nullptr ? text + std::strlen (text) : found + std::strlen (end);
    };

    int depth = 0;

    while (*text != 0)
    {
        if (*text != '<')
            ++text;
        else if (std::strncmp (text, "<!--", 4) == 0)
            skipPast ("-->");
        else if (std::strncmp (text, "<![CDATA[", 9) == 0)
            skipPast ("]]>");
        else if (text[1] == '?')
            skipPast ("?>");
        else if (text[1] == '!')
            skipPast (">");
        else if (text[1] == '/')
        {
            depth = std::max (0, depth - 1);
            skipPast (">");
        }
        else
        {
            const char* c = text + 1;
            // Walks to the tag's closing '>' while tracking one open quote, so a '>' or '/' inside
            // an attribute value neither ends the tag nor marks it self-closing.
            for (char quote = 0; *c != 0 && (quote != 0 || *c != '>'); ++c)
                if (quote != 0 ? *c == quote : (*c == '"' || *c == '\''))
                    quote = quote != 0 ? 0 : *c;

            const bool selfClosing = *c == '>' && c[-1] == '/';
            if (! selfClosing && ++depth > limit)
                return true;

            text = *c == 0 ? c : c + 1;
        }
    }

    return false;
}

// Whether a processing instruction ("<?") stands anywhere after the root element's start tag
// begins: the first '<' that opens neither an instruction nor a declaration or comment.
bool hasInstructionAfterRoot (const char* text)
{
    const char* root = std::strchr (text, '<');
    while (root != nullptr && (root[1] == '?' || root[1] == '!'))
        root = std::strchr (root + 1, '<');
    return root != nullptr && std::strstr (root, "<?") != nullptr;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlWithinNesting (const juce::String& text)
{
    if (nestsDeeperThan (text.toRawUTF8(), kMaxXmlNesting) || hasInstructionAfterRoot (text.toRawUTF8()))
        return nullptr;

    return juce::XmlDocument::parse (text);
}
} // namespace velvra
