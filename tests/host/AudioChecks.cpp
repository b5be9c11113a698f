// Noise and sines through the hosted plug-in: what comes out must be finite and bounded,
// and with the host turning "wet_dry" to 0 the output is the input.
#include "HostChecks.h"
#include "HostProcessing.h"
#include "HostedParameters.h"

namespace hostcheck
{
namespace
{
constexpr float kInputPeak = 0.5f; // -6 dBFS
// A plug-in adding more than 18 dB to a -6 dBFS signal is running away.
constexpr float kPeakLimit = 4.0f;
// Below this RMS (-60 dBFS) the output counts as silent.
constexpr double kSilentRms = 0.001;
// The dry path may differ from the input by float rounding at most (-120 dBFS).
constexpr float kDryTolerance = 1.0e-6f;

struct Levels
{
    bool finite = true;
    float peak = 0.0f;
    double rms = 0.0;
};

Levels measure (const juce::AudioBuffer<float>& audio)
{
    Levels levels;
    double sumOfSquares = 0.0;

    for (int ch = 0; ch < audio.getNumChannels(); ++ch)
        for (int i = 0; i < audio.getNumSamples(); ++i)
        {
            const float x = audio.getSample (ch, i);
            levels.finite = levels.finite && std::isfinite (x);
            levels.peak = juce::jmax (levels.peak, std::abs (x));
            sumOfSquares += double (x) * double (x);
        }

    levels.rms = std::sqrt (sumOfSquares / juce::jmax (1.0, double (audio.getNumChannels() * audio.getNumSamples())));
    return levels;
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            const float d = std::abs (a.getSample (ch, i) - b.getSample (ch, i));
            worst = std::isfinite (d) ? juce::jmax (worst, d) : std::numeric_limits<float>::infinity();
        }

    return worst;
}

juce::String dBFS (double gain)
{
    return juce::String (juce::Decibels::gainToDecibels (gain, -200.0), 1) + " dBFS";
}

// Three seconds of noise, then two of sines (440 Hz left, 1 kHz right).
juce::AudioBuffer<float> testSignal()
{
    return concatenate (makeNoise (3.0, kInputPeak, 0x5eed), makeSine (2.0, kInputPeak, 440.0, 1000.0));
}

void checkDefaults (juce::AudioPluginInstance& instance, CheckLog& log)
{
    const auto levels = measure (render (instance, testSignal()));

    log.expect (levels.finite && levels.peak <= kPeakLimit && levels.rms > kSilentRms, "audio",
                "5 s of noise and sines at " + dBFS (kInputPeak) + " peak in blocks of 1 to 512 samples: output "
                    + (levels.finite ? "finite" : "NOT finite") + ", peak " + dBFS (levels.peak) + ", RMS " + dBFS (levels.rms));
}

void checkDryPath (juce::AudioPluginInstance& instance, CheckLog& log)
{
    auto* wetDry = findHostedParameter (instance, "wet_dry");
    if (wetDry == nullptr)
    {
        log.expect (false, "dry path", "no wet_dry parameter");
        return;
    }

    // The wet share may be smoothed: half a second of signal lets it reach 0 before comparing.
    wetDry->setValueNotifyingHost (0.0f);
    render (instance, makeNoise (0.5, kInputPeak, 0xd1ce));

    const auto input = testSignal();
    const auto output = render (instance, input);
    const float difference = maxDifference (input, output);

    log.expect (difference <= kDryTolerance, "dry path",
                "wet_dry " + wetDry->getCurrentValueAsText() + " (\"" + wetDry->getName (64) + "\"): over 5 s the output "
                    + (difference <= 0.0f ? juce::String ("is the input, bit for bit")
                                          : "differs from the input by up to " + dBFS (difference)));

    wetDry->setValueNotifyingHost (wetDry->getDefaultValue());
    settle (instance);
}
} // namespace

void checkAudio (juce::AudioPluginInstance& instance, CheckLog& log)
{
    checkDefaults (instance, log);
    checkDryPath (instance, log);
}
} // namespace hostcheck
