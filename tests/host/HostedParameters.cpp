#include "HostedParameters.h"

#include "plugin/ParameterTable.h"

namespace hostcheck
{
namespace
{
juce::String toString (std::string_view s)
{
    return juce::String::fromUTF8 (s.data(), int (s.size()));
}

std::vector<ExpectedParameter> makeExpectedParameters()
{
    std::vector<ExpectedParameter> list;

    for (const auto& spec : velvra::kParamsBeforeTaps)
        list.push_back ({ toString (spec.id), toString (spec.name) });

    for (int tap = 1; tap <= velvra::kNumTaps; ++tap)
        for (const auto& tapSpec : velvra::kTapParams)
            list.push_back ({ "tap" + juce::String (tap) + toString (tapSpec.suffix),
                              "Tap " + juce::String (tap) + " " + toString (tapSpec.word) });

    for (const auto& spec : velvra::kParamsAfterTaps)
        list.push_back ({ toString (spec.id), toString (spec.name) });

    return list;
}
} // namespace

const std::vector<ExpectedParameter>& expectedParameters()
{
    static const auto list = makeExpectedParameters();
    return list;
}

juce::String hostedParameterId (juce::AudioProcessorParameter* p)
{
    if (auto* hosted = dynamic_cast<juce::AudioPluginInstance::HostedParameter*> (p))
        return hosted->getParameterID();

    return {};
}

bool hostedIdMatches (const juce::String& hosted, const juce::String& id)
{
    return hosted == id || hosted.endsWith (":" + id);
}

juce::Array<juce::AudioProcessorParameter*> pluginParameters (juce::AudioPluginInstance& instance)
{
    auto list = instance.getParameters();
    list.removeFirstMatchingValue (instance.getBypassParameter());
    return list;
}

juce::AudioProcessorParameter* findHostedParameter (juce::AudioPluginInstance& instance, const juce::String& id)
{
    const auto params = pluginParameters (instance);

    for (auto* p : params)
        if (hostedIdMatches (hostedParameterId (p), id))
            return p;

    for (const auto& expected : expectedParameters())
        if (expected.id == id)
            for (auto* p : params)
                if (p->getName (1024) == expected.name)
                    return p;

    return nullptr;
}
} // namespace hostcheck
