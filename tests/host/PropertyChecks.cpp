// Name, parameters, MIDI, buses, latency and tail as the host reports them.
#include "HostChecks.h"
#include "HostProcessing.h"
#include "HostedParameters.h"

namespace hostcheck
{
namespace
{
// Compared with the host's name exactly, case included.
constexpr const char* kExpectedName = "Velvra";
constexpr double kExpectedTailSeconds = 30.0;

// Buses the instance returns as null are skipped; "none" when a direction has no buses.
juce::String describeBuses (juce::AudioPluginInstance& instance, bool isInput)
{
    juce::StringArray buses;
    for (int i = 0; i < instance.getBusCount (isInput); ++i)
        if (auto* bus = instance.getBus (isInput, i))
            buses.add (bus->getName() + " " + (bus->isEnabled() ? bus->getCurrentLayout().getDescription() : "disabled"));

    return buses.isEmpty() ? "none" : buses.joinIntoString (", ");
}

bool isLv2 (juce::AudioPluginInstance& instance)
{
    return instance.getPluginDescription().pluginFormatName == "LV2";
}
} // namespace

void checkIdentity (juce::AudioPluginInstance& instance, CheckLog& log)
{
    log.expect (instance.getName() == kExpectedName, "name", "\"" + instance.getName() + "\"");

    const auto params = pluginParameters (instance);
    const auto& expected = expectedParameters();
    // Counts expected parameters, not hosted ones, so a duplicate hosted name still counts once;
    // only name misses go to `missing`, and an ID miss shows only in byId without failing the
    // check.
    int byName = 0, byId = 0;
    juce::StringArray missing;

    for (const auto& e : expected)
    {
        bool named = false, identified = false;
        for (auto* p : params)
        {
            // The long length limit keeps names from being shortened before they are compared.
            named = named || p->getName (1024) == e.name;
            identified = identified || hostedIdMatches (hostedParameterId (p), e.id);
        }

        byName += named ? 1 : 0;
        byId += identified ? 1 : 0;
        if (! named)
            missing.add (e.name);
    }

    juce::String detail;
    detail << instance.getParameters().size() << " listed";
    // The listed count can exceed params.size() by the bypass parameter a format adds, which is
    // why both are shown.
    if (auto* bypass = instance.getBypassParameter())
        detail << " (" << params.size() << " + the format's bypass \"" << bypass->getName (64) << "\")";
    detail << "; " << byName << " of " << int (expected.size()) << " found by name, " << byId << " by ID";
    if (params.size() > 0)
        detail << " (IDs look like \"" << hostedParameterId (params.getFirst()) << "\")";
    if (! missing.isEmpty())
        detail << "; missing: " << missing.joinIntoString (", ");

    // JUCE's LV2 host sorts parameters by URI; other formats keep the plug-in's order.
    bool inOrder = params.size() == int (expected.size());
    // Order is compared only when the counts match; the first name out of place sets inOrder false
    // and ends the loop.
    for (int i = 0; inOrder && i < params.size(); ++i)
        inOrder = params[i]->getName (1024) == expected[size_t (i)].name;
    detail << (inOrder ? "; in the plug-in's order" : isLv2 (instance) ? "; sorted by URI" : "; in another order");

    // Passes with the expected count, no missing names and the plug-in's order, or any order under
    // LV2.
    log.expect (params.size() == int (expected.size()) && missing.isEmpty() && (inOrder || isLv2 (instance)),
                "parameters", detail);

    log.expect (! instance.acceptsMidi() && ! instance.producesMidi(), "MIDI",
                juce::String ("accepts ") + (instance.acceptsMidi() ? "yes" : "no") + ", produces "
                    + (instance.producesMidi() ? "yes" : "no"));
}

bool checkBuses (juce::AudioPluginInstance& instance, CheckLog& log)
{
    const auto offered = "offers in: " + describeBuses (instance, true) + "; out: " + describeBuses (instance, false);

    // This can change the layout, so buses are described again afterwards; false makes runChecks
    // skip everything that needs prepareToPlay.
    const bool accepted = useStereoMainBuses (instance);

    return log.expect (accepted, "buses", offered + (accepted ? "; stereo main in/out accepted, running with in: "
                                                                   + describeBuses (instance, true)
                                                               : "; stereo main in/out refused"));
}

void checkTiming (juce::AudioPluginInstance& instance, CheckLog& log)
{
    log.expect (instance.getLatencySamples() == 0, "latency", juce::String (instance.getLatencySamples()) + " samples");

    // LV2 has no way to report a tail: the host always reads 0 there.
    const double tail = instance.getTailLengthSeconds();
    // Skipped only when LV2 reads no positive tail; an LV2 that does report one is still held to
    // 30 s.
    if (isLv2 (instance) && tail <= 0.0)
    {
        log.skip ("tail", "LV2 does not report a tail (host reads " + juce::String (tail) + " s)");
        return;
    }

    // The tolerance is one sample period at kSampleRate, so a tail reported in whole samples still
    // passes.
    log.expect (std::abs (tail - kExpectedTailSeconds) <= 1.0 / kSampleRate, "tail", juce::String (tail, 6) + " s");
}
} // namespace hostcheck
