#include "processor/ParameterStateRestore.h"

#include <cmath>

namespace velvra
{
namespace
{
// An element of a damaged file may give an attribute twice, and the tree read from it then
// holds the property twice: every read sees the first, while a save writes the last, so the
// state saved after the restore would not be the one restored. Only the first is kept.
void keepFirstOfEachProperty (juce::ValueTree& tree)
{
    juce::NamedValueSet first;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (const auto name = tree.getPropertyName (i); ! first.contains (name))
            first.set (name, tree.getProperty (name));

    if (first.size() != tree.getNumProperties())
    {
        tree.removeAllProperties (nullptr);
        for (const auto& property : first)
            tree.setProperty (property.name, property.value, nullptr);
    }
}
} // namespace

void replaceParameterState (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& incoming)
{
    static const juce::Identifier kId { "id" }, kValue { "value" }, kParam { "PARAM" };

    juce::ValueTree tree (parameters.state.getType());
    tree.copyPropertiesAndChildrenFrom (incoming, nullptr);
    keepFirstOfEachProperty (tree);
    for (auto child : tree)
        keepFirstOfEachProperty (child);

    for (auto child : tree)
        if (const auto value = child.getProperty (kValue); ! value.isVoid() && ! std::isfinite (static_cast<double> (value)))
            if (const auto* current = parameters.getRawParameterValue (child.getProperty (kId).toString()))
                child.setProperty (kValue, current->load(), nullptr);

    // A parameter the incoming tree does not mention keeps its current value (the framework
    // would reset it to its default).
    const auto& all = parameters.processor.getParameters();
    for (auto* parameter : all)
        if (const auto* ranged = dynamic_cast<const juce::RangedAudioParameter*> (parameter))
        {
            const auto id = ranged->getParameterID();
            auto child = tree.getChildWithProperty (kId, id);
            if (! child.isValid())
            {
                child = juce::ValueTree (kParam);
                child.setProperty (kId, id, nullptr);
                tree.appendChild (child, nullptr);
            }
            if (! child.hasProperty (kValue))
                child.setProperty (kValue, parameters.getRawParameterValue (id)->load(), nullptr);
        }

    parameters.replaceState (tree);

    // The framework leaves a parameter alone when its restored value equals the plain value it
    // already has, so a switch a host had set to an in-between normalised value (0.568 reads
    // "on") would keep it. Every parameter ends on the normalised form of its restored value.
    for (auto* parameter : all)
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const float normalised = ranged->convertTo0to1 (parameters.getRawParameterValue (ranged->getParameterID())->load());
            if (! juce::approximatelyEqual (ranged->getValue(), normalised))
                ranged->setValueNotifyingHost (normalised);
        }
}
} // namespace velvra
