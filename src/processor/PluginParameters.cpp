// Builds the host parameters from the table in ParameterTable.h (message thread, once per
// processor). Creation order is the order hosts list the parameters in.
#include "processor/ParameterTable.h"
#include "processor/PluginProcessor.h"

namespace
{
// Uses the view's explicit length, since a string_view need not end in a null character.
juce::String toString (std::string_view s)
{
    return juce::String::fromUTF8 (s.data(), int (s.size()));
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const velvra::ParamSpec& spec, const juce::String& id, const juce::String& name)
{
    // Every parameter is created with version hint 0.
    const juce::ParameterID pid { id, 0 };

    switch (spec.kind)
    {
        case velvra::ParamKind::toggle:
            // The table's 0/1 default becomes the bool default; 1.0 gives true.
            return std::make_unique<juce::AudioParameterBool> (pid, name, spec.defaultValue > 0.5f);

        case velvra::ParamKind::choice:
        {
            juce::StringArray items;
            for (int i = 0; i < spec.numChoices; ++i)
                items.add (toString (spec.choices[i]));
            // The float default holds an exact index, so the int cast recovers it unchanged.
            return std::make_unique<juce::AudioParameterChoice> (pid, name, items, int (spec.defaultValue));
        }

        case velvra::ParamKind::floating:
            // Leaves the switch so that the floating case reaches the shared final return.
            break;
    }

    return std::make_unique<juce::AudioParameterFloat> (pid, name,
                                                        juce::NormalisableRange<float> (spec.start, spec.end, spec.step, spec.skew),
                                                        spec.defaultValue);
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout MoravelAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& spec : velvra::kParamsBeforeTaps)
        layout.add (makeParameter (spec, toString (spec.id), toString (spec.name)));

    for (int tap = 1; tap <= velvra::kNumTaps; ++tap)
    {
        for (const auto& tapSpec : velvra::kTapParams)
        {
            // Works on a copy, so the constexpr table itself is never changed.
            auto shape = tapSpec.shape;
            // The time default grows with the tap: tap 1 gets 250 ms and tap 2 gets 500 ms.
            if (tapSpec.suffix == "_time_ms")
                shape.defaultValue = 250.0f * float (tap);

            // The empty id and name in shape are ignored here; for tap 2 and "_hpf" this builds ID
            // "tap2_hpf" and name "Tap 2 HPF".
            layout.add (makeParameter (shape,
                                       "tap" + juce::String (tap) + toString (tapSpec.suffix),
                                       "Tap " + juce::String (tap) + " " + toString (tapSpec.word)));
        }
    }

    for (const auto& spec : velvra::kParamsAfterTaps)
        layout.add (makeParameter (spec, toString (spec.id), toString (spec.name)));

    return layout;
}
