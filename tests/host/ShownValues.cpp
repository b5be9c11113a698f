// What the host shows of the plug-in's parameters and presets. Once loaded and prepared, before
// anything was set, the plug-in runs with factory preset 0 (the two parameters a preset leaves
// alone at their defaults), which differs from the defaults it declares for 17 parameters; a
// format that tells the host about values only when they change (LV2's patch:Set messages)
// must still tell it those. The LV2 offers the factory bank as its presets, by name; the other
// formats keep the one unnamed program of old (their presets live in the editor).
#include "HostChecks.h"
#include "HostProcessing.h"
#include "HostedParameters.h"
#include "presets/FactoryPresetBank.h"

namespace hostcheck
{
namespace
{
constexpr int kPresetChosen = 12; // "BIG Throw": switches, choices and floats away from preset 0

std::optional<float> presetValue (int preset, const juce::String& id)
{
    for (const auto& entry : velvra::kFactoryPresets[preset])
        if (id == juce::String::fromUTF8 (entry.id.data(), int (entry.id.size())))
            return entry.value;

    return std::nullopt;
}

// The parameters that do not show the value `preset` gives them ("id shows X, holds Y"); with
// `othersAtDefault`, those it leaves alone must show their defaults. The three the plug-in
// drives itself are left out; `compared` counts the rest.
juce::StringArray notShown (juce::AudioPluginInstance& instance, int preset, bool othersAtDefault, int& compared)
{
    compared = 0;
    juce::StringArray wrong;
    for (const auto& e : expectedParameters())
    {
        auto plain = presetValue (preset, e.id);
        if (! plain && othersAtDefault)
            plain = e.spec.defaultValue;
        if (! plain || writtenByThePlugin (e.id))
            continue;

        auto* p = findHostedParameter (instance, e.id);
        const auto expected = hostedValueFor (instance, e.id, *plain);
        if (p == nullptr || ! expected)
        {
            wrong.add (e.id + " is not hosted");
            continue;
        }

        ++compared;
        if (std::abs (p->getValue() - *expected) > kValueTolerance)
            wrong.add (e.id + " shows " + p->getCurrentValueAsText() + ", holds " + p->getText (*expected, 64));
    }

    return wrong;
}

juce::String describe (const juce::StringArray& wrong)
{
    return juce::String (wrong.size()) + " show something else: " + wrong.joinIntoString ("; ");
}
} // namespace

void checkShownValues (juce::AudioPluginInstance& instance, CheckLog& log)
{
    settle (instance);

    int compared = 0;
    const auto wrong = notShown (instance, 0, true, compared);
    log.expect (wrong.isEmpty(), "values shown",
                "after loading, " + juce::String (compared) + " parameters (the 3 the plug-in drives itself aside) "
                    + (wrong.isEmpty() ? "show the plug-in's start-up values" : describe (wrong)));
}

void checkPresets (juce::AudioPluginInstance& instance, CheckLog& log)
{
    juce::StringArray names;
    for (int i = 0; i < instance.getNumPrograms(); ++i)
        names.add (instance.getProgramName (i));

    if (instance.getPluginDescription().pluginFormatName != juce::LV2PluginFormat::getFormatName())
    {
        // The processor's one unnamed program (a host may list it or not).
        names.removeEmptyStrings();
        log.expect (instance.getNumPrograms() <= 1 && names.isEmpty(), "presets",
                    juce::String (instance.getNumPrograms()) + " program(s), none named");
        return;
    }

    juce::StringArray missing;
    for (const auto* name : velvra::kFactoryPresetNames)
        if (! names.contains (name))
            missing.add (name);

    const auto chosenName = velvra::kFactoryPresetNames[kPresetChosen];
    const int chosen = names.indexOf (chosenName);
    if (! log.expect (names.size() == velvra::kNumFactoryPresets && missing.isEmpty() && chosen >= 0, "presets",
                      juce::String (names.size()) + " presets"
                          + (missing.isEmpty() ? juce::String (", the factory bank by name") : "; missing: " + missing.joinIntoString (", "))))
        return;

    instance.setCurrentProgram (chosen);
    settle (instance);

    int compared = 0;
    const auto wrong = notShown (instance, kPresetChosen, false, compared);
    log.expect (wrong.isEmpty(), "preset loaded",
                "\"" + juce::String (chosenName) + "\" chosen in the host: " + juce::String (compared) + " parameters "
                    + (wrong.isEmpty() ? "show its values" : describe (wrong)));
}
} // namespace hostcheck
