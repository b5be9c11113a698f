// What the host shows of the plug-in's parameters once it has loaded and prepared it, before
// anything was set: the plug-in starts with factory preset 0 (the two parameters a preset
// leaves alone at their defaults), which differs from the defaults it declares for 17 of them.
// A format that tells the host about values only when they change (LV2's patch:Set messages)
// must still tell it the values the plug-in started with.
#include "HostChecks.h"
#include "HostProcessing.h"
#include "HostedParameters.h"
#include "presets/FactoryPresetBank.h"

namespace hostcheck
{
namespace
{
float startUpValue (const ExpectedParameter& parameter)
{
    for (const auto& entry : velvra::kFactoryPresets[0])
        if (parameter.id == juce::String::fromUTF8 (entry.id.data(), int (entry.id.size())))
            return entry.value;

    return parameter.spec.defaultValue;
}
} // namespace

void checkShownValues (juce::AudioPluginInstance& instance, CheckLog& log)
{
    settle (instance);

    int compared = 0;
    juce::StringArray wrong;
    for (const auto& e : expectedParameters())
    {
        if (writtenByThePlugin (e.id))
            continue;

        auto* p = findHostedParameter (instance, e.id);
        const auto expected = hostedValueFor (instance, e.id, startUpValue (e));
        if (p == nullptr || ! expected)
        {
            wrong.add (e.id + " is not hosted");
            continue;
        }

        ++compared;
        if (std::abs (p->getValue() - *expected) > kValueTolerance)
            wrong.add (e.id + " shows " + p->getCurrentValueAsText() + ", holds " + p->getText (*expected, 64));
    }

    log.expect (wrong.isEmpty(), "values shown",
                "after loading, " + juce::String (compared) + " parameters (the 3 the plug-in drives itself aside) "
                    + (wrong.isEmpty() ? "show the plug-in's start-up values"
                                       : juce::String (wrong.size()) + " show something else: " + wrong.joinIntoString ("; ")));
}
} // namespace hostcheck
