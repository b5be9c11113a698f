#include "processor/ParameterStateRestore.h"

#include <cmath>

namespace velvra
{
void replaceParameterState (juce::AudioProcessorValueTreeState& parameters, const juce::ValueTree& incoming)
{
    static const juce::Identifier kId { "id" }, kValue { "value" };

    juce::ValueTree tree (parameters.state.getType());
    tree.copyPropertiesAndChildrenFrom (incoming, nullptr);

    for (auto child : tree)
        if (const auto value = child.getProperty (kValue); ! value.isVoid() && ! std::isfinite (static_cast<double> (value)))
            if (const auto* current = parameters.getRawParameterValue (child.getProperty (kId).toString()))
                child.setProperty (kValue, current->load(), nullptr);

    parameters.replaceState (tree);
}
} // namespace velvra
