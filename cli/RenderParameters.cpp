/*
 * Serves the renderer's needs for host parameters. It looks parameters up by exact ID, suggests
 * near IDs through an edit distance, reads and range-checks value text in plain units, and writes
 * values through the normalised setter. Every public function walks the same ParameterList and
 * skips entries that are not RangedAudioParameter. describeValue, describeRange and padded
 * together build the aligned table that --list-params prints.
 */
#include "RenderParameters.h"

#include "NumberText.h"

#include <algorithm>
#include <vector>

namespace velvra::cli
{
namespace
{
// This is Levenshtein distance with two rolling rows, using O(length of b) memory. Insertions,
// deletions and substitutions each cost 1, so a swapped pair of letters costs 2: "gian" to "gain"
// is 2. The comparison is case-sensitive.
int editDistance (const juce::String& a, const juce::String& b)
{
    const int lengthB = b.length();
    std::vector<int> previous (size_t (lengthB + 1)), current (size_t (lengthB + 1));

    for (int j = 0; j <= lengthB; ++j)
        previous[size_t (j)] = j;

    for (int i = 1; i <= a.length(); ++i)
    {
        current[0] = i;

        for (int j = 1; j <= lengthB; ++j)
        {
            const int substitution = previous[size_t (j - 1)] + (a[i - 1] == b[j - 1] ? 0 : 1);
            current[size_t (j)] = std::min ({ previous[size_t (j)] + 1, current[size_t (j - 1)] + 1, substitution });
        }

        // After the swap, previous holds the row just finished. That is why the result is read
        // from previous, and it is also correct when a is empty: the distance is then the length
        // of b.
        std::swap (previous, current);
    }

    return previous[size_t (lengthB)];
}

juce::String describeValue (const juce::RangedAudioParameter& parameter, float plainValue)
{
    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return plainValue > 0.5f ? "on" : "off";

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
    {
        // A choice's plain value is its item index, so the value is rounded to the nearest index
        // before the item name is looked up.
        const int index = juce::roundToInt (plainValue);
        return juce::String (index) + " " + choice->choices[index];
    }

    // A value on the step grid is start + k * step in floats (3.9999998 for 4): written with the
    // decimals of the step and the start, it reads as the grid point and --set takes it back.
    const auto& range = parameter.getNormalisableRange();
    if (range.interval > 0.0f)
        return formatRounded (plainValue, std::max (decimalsOf (range.interval), decimalsOf (range.start)));

    return formatSignificant (plainValue);
}

juce::String padded (const juce::String& text, int width)
{
    // Callers pass the column width plus 2, so even the widest cell is followed by two spaces.
    return text + juce::String::repeatedString (" ", width - text.length());
}
} // namespace

// An exact, case-sensitive match. The first matching ranged parameter in host order wins, and null
// means no match.
juce::RangedAudioParameter* findParameter (const ParameterList& parameters, const juce::String& id)
{
    for (auto* parameter : parameters)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            if (ranged->getParameterID() == id)
                return ranged;

    return nullptr;
}

juce::StringArray closeParameterIds (const ParameterList& parameters, const juce::String& id, int maxCount)
{
    struct Candidate
    {
        juce::String id;
        int distance;
    };

    const auto query = id.toLowerCase();
    // The allowed distance is a third of the query's length, clamped to between 1 and 3. "gian" (4
    // letters) allows 1, so "gain" at distance 2 fails this test. Only the query is lowercased;
    // the candidate IDs are compared as they are.
    const int allowedDistance = juce::jlimit (1, 3, query.length() / 3);
    std::vector<Candidate> candidates;

    for (auto* parameter : parameters)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        const auto candidate = ranged->getParameterID();
        const int distance = editDistance (query, candidate);
        // Substring matching needs at least three characters, so a one- or two-letter query does
        // not match every ID that contains it.
        const bool contains = query.length() >= 3 && (candidate.contains (query) || query.contains (candidate));

        if (distance <= allowedDistance || contains)
            candidates.push_back ({ candidate, distance });
    }

    // A stable sort keeps host order among candidates with equal distance, so equally close IDs
    // are listed in a fixed order.
    std::stable_sort (candidates.begin(), candidates.end(),
                      [] (const Candidate& a, const Candidate& b) { return a.distance < b.distance; });

    juce::StringArray result;
    for (size_t i = 0; i < candidates.size() && result.size() < maxCount; ++i)
        result.add (candidates[i].id);

    return result;
}

std::optional<float> readPlainValue (const juce::RangedAudioParameter& parameter, const juce::String& text)
{
    const auto word = text.trim();

    // Item names are tried before numbers, case-insensitively. A choice whose item name is itself
    // a number therefore matches by name first.
    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        for (int i = 0; i < choice->choices.size(); ++i)
            if (choice->choices[i].equalsIgnoreCase (word))
                return float (i);

    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
    {
        if (word.equalsIgnoreCase ("on") || word.equalsIgnoreCase ("true"))
            return 1.0f;
        if (word.equalsIgnoreCase ("off") || word.equalsIgnoreCase ("false"))
            return 0.0f;
    }

    // The last fallback for every kind of parameter. "1" reads as 1 for a switch, and "2" reads as
    // index 2 for a choice.
    if (const auto number = parseDecimal (word))
        return float (*number);

    return std::nullopt;
}

bool isInRange (const juce::RangedAudioParameter& parameter, float plainValue)
{
    const auto& range = parameter.getNormalisableRange();
    // Inclusive at both ends, and in plain units, not normalised ones.
    return plainValue >= range.start && plainValue <= range.end;
}

juce::String describeRange (const juce::RangedAudioParameter& parameter)
{
    const auto& range = parameter.getNormalisableRange();
    // For switches and choices the numeric span (0 to 1, 0 to item count − 1) comes first, and the
    // item names follow in parentheses.
    auto text = formatNumber (range.start) + " to " + formatNumber (range.end);

    if (dynamic_cast<const juce::AudioParameterBool*> (&parameter) != nullptr)
        return text + " (off, on)";

    if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (&parameter))
        return text + " (" + choice->choices.joinIntoString (", ") + ")";

    return text;
}

void setPlainValue (juce::RangedAudioParameter& parameter, float plainValue)
{
    // The plain value is converted to the 0..1 range before the normalised setter is called.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plainValue));
}

juce::String formatParameterList (const ParameterList& parameters)
{
    // The range comes last: choice ranges list their items and would stretch a middle column.
    std::vector<juce::StringArray> rows { juce::StringArray { "ID", "NAME", "DEFAULT", "CURRENT", "RANGE" } };

    for (auto* parameter : parameters)
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        if (ranged == nullptr)
            continue;

        rows.push_back ({ ranged->getParameterID(),
                          ranged->getName (128),
                          describeValue (*ranged, ranged->convertFrom0to1 (ranged->getDefaultValue())),
                          describeValue (*ranged, ranged->convertFrom0to1 (ranged->getValue())),
                          describeRange (*ranged) });
    }

    // Widths cover the header row too. Only the first four columns are padded; the range column is
    // written as it is.
    constexpr int paddedColumns = 4;
    int widths[paddedColumns] {};
    for (const auto& row : rows)
        for (int c = 0; c < paddedColumns; ++c)
            widths[c] = std::max (widths[c], row[c].length());

    juce::String text;
    for (const auto& row : rows)
    {
        for (int c = 0; c < paddedColumns; ++c)
            text << padded (row[c], widths[c] + 2);
        text << row[paddedColumns] << "\n";
    }

    return text;
}
} // namespace velvra::cli
