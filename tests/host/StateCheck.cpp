// The host saves the plug-in's state, changes parameters, restores the state and reads the
// parameters back, as a DAW does when it reopens a project.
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

// Normalised values travel as float or double depending on the format.
constexpr float kValueTolerance = 1.0e-4f;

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
} // namespace

void checkState (juce::AudioPluginInstance& instance, CheckLog& log)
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
} // namespace hostcheck
