#include "processor/XmlNesting.h"

#include <algorithm>
#include <cstring>

namespace velvra
{
namespace
{
struct MarkupProblems
{
    bool deeperThanLimit = false;
    bool instructionInsideElement = false;
};

MarkupProblems scanMarkup (const char* text, int limit)
{
    MarkupProblems problems;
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
        {
            problems.instructionInsideElement = problems.instructionInsideElement || depth > 0;
            skipPast ("?>");
        }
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
            for (char quote = 0; *c != 0 && (quote != 0 || *c != '>'); ++c)
                if (quote != 0 ? *c == quote : (*c == '"' || *c == '\''))
                    quote = quote != 0 ? 0 : *c;

            const bool selfClosing = *c == '>' && c[-1] == '/';
            if (! selfClosing && ++depth > limit)
            {
                problems.deeperThanLimit = true;
                return problems;
            }

            text = *c == 0 ? c : c + 1;
        }
    }

    return problems;
}
} // namespace

std::unique_ptr<juce::XmlElement> parseXmlWithinNesting (const juce::String& text)
{
    if (const auto problems = scanMarkup (text.toRawUTF8(), kMaxXmlNesting); problems.deeperThanLimit || problems.instructionInsideElement)
        return nullptr;

    return juce::XmlDocument::parse (text);
}
} // namespace velvra
