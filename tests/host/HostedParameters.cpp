/*
 * Lists the parameters the plug-in declares, in its own order, and matches them to the instance's
 * hosted parameters. The list is built once from the parameter tables: the parameters before the
 * taps, each tap's group for taps 1 to kNumTaps, then the rest. A hosted parameter is found by its
 * host ID, either exact or as a URI ending in ":" and the ID, and failing that by display name.
 * `hostedValueFor` turns a plain value into the normalised value the format expects, and
 * `setPlainValue` applies it through the host.
 */
#include "HostedParameters.h"

namespace hostcheck
{
namespace
{
juce::String toString (std::string_view s)
{
    // A string_view need not be zero-terminated, so the length is passed explicitly.
    return juce::String::fromUTF8 (s.data(), int (s.size()));
}

std::vector<ExpectedParameter> makeExpectedParameters()
{
    std::vector<ExpectedParameter> list;

    for (const auto& spec : velvra::kParamsBeforeTaps)
        list.push_back ({ toString (spec.id), toString (spec.name), spec });

    for (int tap = 1; tap <= velvra::kNumTaps; ++tap)
        for (const auto& tapSpec : velvra::kTapParams)
            list.push_back ({ "tap" + juce::String (tap) + toString (tapSpec.suffix),
                              "Tap " + juce::String (tap) + " " + toString (tapSpec.word), tapSpec.shape });

    for (const auto& spec : velvra::kParamsAfterTaps)
        list.push_back ({ toString (spec.id), toString (spec.name), spec });

    return list;
}
} // namespace

const std::vector<ExpectedParameter>& expectedParameters()
{
    // Built on the first call only; the returned reference stays valid for the rest of the run.
    static const auto list = makeExpectedParameters();
    return list;
}

std::optional<float> hostedValueFor (juce::AudioPluginInstance& instance, const juce::String& id, float plain)
{
    auto* p = findHostedParameter (instance, id);
    const auto expected = std::find_if (expectedParameters().begin(), expectedParameters().end(),
                                        [&id] (const ExpectedParameter& e) { return e.id == id; });
    // A value needs both the hosted parameter and the declared spec; missing either gives no
    // value.
    if (p == nullptr || expected == expectedParameters().end())
        return std::nullopt;

    // Every format spaces a switch's or a choice's steps evenly over 0..1; a float may be
    // skewed (VST3 keeps the plug-in's curve, LV2 a linear port range), which the format's
    // own text conversion knows.
    switch (expected->spec.kind)
    {
        case velvra::ParamKind::toggle:
            // Any plain value above 0.5 counts as on.
            return plain > 0.5f ? 1.0f : 0.0f;
        case velvra::ParamKind::choice:
            // An item index spread evenly over the steps: with 4 choices, index 2 becomes 2/3,
            // about 0.667.
            return plain / float (expected->spec.numChoices - 1);
        case velvra::ParamKind::floating:
            break;
    }

    // Floats go through the format's own text parser, so its skew or linear range applies.
    return p->getValueForText (juce::String (plain));
}

bool setPlainValue (juce::AudioPluginInstance& instance, const juce::String& id, float plain)
{
    const auto value = hostedValueFor (instance, id, plain);
    if (! value)
        return false;

    // Cannot be null here, because hostedValueFor only returns a value when the parameter was
    // found.
    findHostedParameter (instance, id)->setValueNotifyingHost (*value);
    return true;
}

bool writtenByThePlugin (const juce::String& id)
{
    return id == "tap1_feedback" || id == "tap2_feedback" || id == "detune_cents";
}

float randomPlainValue (const ExpectedParameter& parameter, juce::Random& random)
{
    const auto& spec = parameter.spec;
    // For example, a range of 0 to 1 in steps of 0.25 has 4 steps; nextInt (5) then picks one of
    // the 5 grid points.
    const int steps = juce::roundToInt ((spec.end - spec.start) / spec.step);
    return spec.start + spec.step * float (random.nextInt (steps + 1));
}

juce::String hostedParameterId (juce::AudioProcessorParameter* p)
{
    if (auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*> (p))
        return hosted->getParameterID();

    return {};
}

bool hostedIdMatches (const juce::String& hosted, const juce::String& id)
{
    // For example, a URI ending in ":wet_dry" matches "wet_dry".
    return hosted == id || hosted.endsWith (":" + id);
}

juce::Array<juce::AudioProcessorParameter*> pluginParameters (juce::AudioPluginInstance& instance)
{
    auto list = instance.getParameters();
    // Drops the host's own bypass switch so it is never matched or counted as the plug-in's.
    list.removeFirstMatchingValue (instance.getBypassParameter());
    return list;
}

juce::AudioProcessorParameter* findHostedParameter (juce::AudioPluginInstance& instance, const juce::String& id)
{
    const auto params = pluginParameters (instance);

    for (auto* p : params)
        if (hostedIdMatches (hostedParameterId (p), id))
            return p;

    // This fallback covers formats that turn IDs into numbers; the 1024-character limit compares
    // the full name without truncation.
    for (const auto& expected : expectedParameters())
        if (expected.id == id)
            for (auto* p : params)
                if (p->getName (1024) == expected.name)
                    return p;

    return nullptr;
}
} // namespace hostcheck
