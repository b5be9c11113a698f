// The host saves the plug-in's state, changes parameters, restores the state and reads the
// parameters back, as a DAW does when it reopens a project: first a few parameters of each
// kind set to values on their grid, then every parameter at once at random.
#include "HostChecks.h"
#include "HostProcessing.h"
#include "HostedParameters.h"

namespace hostcheck
{
namespace
{
// Parameters of each kind, with two normalised values that sit on the parameter's grid
// (so the plug-in keeps them as set): the value saved, then the value it is changed to.
struct Probe
{
    const char* id;
    float saved, changed;
};

constexpr Probe kProbes[] {
    { "wet_dry", 0.25f, 0.75f },                  // 0.25, 0.75 of 0..1
    { "input_gain", 0.375f, 0.625f },             // -6 dB, +6 dB of -24..24
    { "tap2_time_ms", 0.4f, 0.8f },               // 400 ms, 800 ms of 0..1000
    { "routing_mode", 2.0f / 3.0f, 1.0f / 3.0f }, // third, second of four choices
    { "feedback_locked", 0.0f, 1.0f },            // off, on
};

// Names of the probes whose parameter does not read `value` back.
juce::StringArray mismatches (const std::vector<juce::AudioProcessorParameter*>& params, float Probe::*value)
{
    juce::StringArray wrong;
    for (size_t i = 0; i < params.size(); ++i)
        if (std::abs (params[i]->getValue() - kProbes[i].*value) > kValueTolerance)
            wrong.add (juce::String (kProbes[i].id) + " reads " + juce::String (params[i]->getValue(), 4) + " not "
                       + juce::String (kProbes[i].*value, 4));

    return wrong;
}

// Sets every probe to `value` and confirms the plug-in holds it; logs a failure if not.
bool setAndConfirm (juce::AudioPluginInstance& instance, const std::vector<juce::AudioProcessorParameter*>& params,
                    float Probe::*value, const char* when, CheckLog& log)
{
    for (size_t i = 0; i < params.size(); ++i)
        params[i]->setValueNotifyingHost (kProbes[i].*value);

    settle (instance);

    const auto wrong = mismatches (params, value);
    if (! wrong.isEmpty())
        log.expect (false, "state", juce::String ("values set ") + when + " did not hold: " + wrong.joinIntoString ("; "));

    return wrong.isEmpty();
}
void checkProbes (juce::AudioPluginInstance& instance, CheckLog& log)
{
    std::vector<juce::AudioProcessorParameter*> params;
    for (const auto& probe : kProbes)
    {
        auto* p = findHostedParameter (instance, probe.id);
        if (p == nullptr)
        {
            log.expect (false, "state", juce::String ("no parameter ") + probe.id);
            return;
        }
        params.push_back (p);
    }

    if (! setAndConfirm (instance, params, &Probe::saved, "before saving", log))
        return;

    juce::MemoryBlock saved;
    instance.getStateInformation (saved);

    if (! setAndConfirm (instance, params, &Probe::changed, "after saving", log))
        return;

    instance.setStateInformation (saved.getData(), int (saved.getSize()));
    settle (instance);

    const auto wrong = mismatches (params, &Probe::saved);
    log.expect (saved.getSize() > 0 && wrong.isEmpty(), "state",
                juce::String (int (saved.getSize())) + "-byte state; " + juce::String (int (std::size (kProbes)))
                    + " changed parameters (float, gain, tap time, choice, switch) "
                    + (wrong.isEmpty() ? "came back" : "did not come back: " + wrong.joinIntoString ("; ")));
}

void checkEveryParameter (juce::AudioPluginInstance& instance, CheckLog& log)
{
    std::vector<std::pair<const ExpectedParameter*, juce::AudioProcessorParameter*>> params;
    for (const auto& e : expectedParameters())
        if (! writtenByThePlugin (e.id))
            if (auto* p = findHostedParameter (instance, e.id))
                params.emplace_back (&e, p);

    // Values on each parameter's grid, so the plug-in keeps them as the host set them.
    juce::Random random (72);
    const auto randomiseAll = [&]
    {
        for (const auto& [expected, p] : params)
            setPlainValue (instance, expected->id, randomPlainValue (*expected, random));
        settle (instance);
        std::vector<float> values;
        for (const auto& entry : params)
            values.push_back (entry.second->getValue());
        return values;
    };

    const auto expected = randomiseAll();
    juce::MemoryBlock saved;
    instance.getStateInformation (saved);

    randomiseAll();
    instance.setStateInformation (saved.getData(), int (saved.getSize()));
    settle (instance);

    juce::StringArray wrong;
    for (size_t i = 0; i < params.size(); ++i)
        if (const float value = params[i].second->getValue(); std::abs (value - expected[i]) > kValueTolerance)
            wrong.add (params[i].first->id + " reads " + juce::String (value, 4) + " not " + juce::String (expected[i], 4));

    log.expect (wrong.isEmpty() && params.size() == expectedParameters().size() - 3, "state, every parameter",
                juce::String (int (params.size())) + " parameters at random values on their grid (the 3 the plug-in "
                    "drives itself aside) " + (wrong.isEmpty() ? "came back" : "did not come back: " + wrong.joinIntoString ("; ")));
}
} // namespace

void checkState (juce::AudioPluginInstance& instance, CheckLog& log)
{
    checkProbes (instance, log);
    checkEveryParameter (instance, log);
}
} // namespace hostcheck
