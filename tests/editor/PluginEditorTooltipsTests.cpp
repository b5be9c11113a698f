// The tooltip strings as the card will show them: every knob of the editor explains itself with
// a title and a body, the two knobs that share a place share a title, and the preset bar and
// the caption labels carry none (the card would otherwise cover the controls it names).
#include "support/EditorProbe.h"

#include <gtest/gtest.h>

namespace
{
juce::String titleOf (const juce::String& tip)
{
    return tip.upToFirstOccurrenceOf ("|", false, false);
}

void collect (juce::Component& parent, std::vector<juce::Component*>& into)
{
    for (auto* child : parent.getChildren())
    {
        into.push_back (child);
        collect (*child, into);
    }
}
} // namespace

TEST (EditorTooltips, KnobsExplainThemselvesAndThePresetBarAndCaptionsDoNot)
{
    MoravelAudioProcessor processor;
    processor.hasPresetIdentity = true;
    MoravelAudioProcessorEditor editor (processor);
    MoravelEditorProbe probe (editor);

    std::vector<juce::Component*> all;
    collect (editor, all);

    // The division labels and the wordmark explain what a click on them does.
    const std::vector<juce::Component*> clickableLabels { &probe.labelOf ("tap1_time_ms"), &probe.labelOf ("tap2_time_ms"),
                                                          &probe.labelOf ("rotator_rate"), &probe.titleLabel() };
    int knobs = 0;
    for (auto* c : all)
    {
        auto* client = dynamic_cast<juce::SettableTooltipClient*> (c);
        const auto tip = client != nullptr ? client->getTooltip() : juce::String();

        if (dynamic_cast<juce::Slider*> (c) != nullptr)
        {
            ++knobs;
            EXPECT_TRUE (titleOf (tip).isNotEmpty() && tip.fromFirstOccurrenceOf ("|", false, false).isNotEmpty())
                << "a knob shows \"" << tip << "\"";
        }
        else if (auto* label = dynamic_cast<juce::Label*> (c); label != nullptr
                 && dynamic_cast<juce::ComboBox*> (c->getParentComponent()) == nullptr
                 && std::find (clickableLabels.begin(), clickableLabels.end(), c) == clickableLabels.end())
        {
            EXPECT_TRUE (tip.isEmpty()) << "the label \"" << label->getText() << "\" shows \"" << tip << "\"";
        }
    }
    EXPECT_EQ (knobs, 35);

    for (auto* text : { "SAVE", "DEL", "Just a Delay" })
    {
        const auto button = std::find_if (all.begin(), all.end(), [text] (juce::Component* c)
        {
            auto* b = dynamic_cast<juce::TextButton*> (c);
            return b != nullptr && b->getButtonText() == text;
        });
        ASSERT_NE (button, all.end()) << text;
        EXPECT_TRUE (dynamic_cast<juce::TextButton*> (*button)->getTooltip().isEmpty()) << text;
    }

    for (auto [first, second] : { std::pair { "tap1_time_ms", "tap1_division" }, std::pair { "tap2_time_ms", "tap2_division" },
                                  std::pair { "rotator_rate", "rotator_division" }, std::pair { "rotator2_rate", "rotator2_division" } })
    {
        EXPECT_EQ (titleOf (probe.slider (first).getTooltip()), titleOf (probe.slider (second).getTooltip())) << first;
        EXPECT_NE (probe.slider (first).getTooltip(), probe.slider (second).getTooltip()) << first;
    }
}
