#include "RendererMatch.h"

#include "HostProcessing.h"
#include "HostedParameters.h"
#include "PluginLoading.h"
#include "RenderPlayHead.h"
#include "presets/FactoryPresetBank.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace hostcheck
{
namespace
{
// The renderer's command line for every case: tempo, seed, a fixed tail, the host's block size.
constexpr double kBpm = 96.0;
constexpr int kSeed = 1;
constexpr double kTailSeconds = 2.0;
constexpr int kRenderTimeoutMs = 120000;

// Same code, same values, same blocks: a format may only round a value it carries.
constexpr float kSampleTolerance = 1.0e-5f; // -100 dBFS

// Loudness over 200 ms windows where the renderer's output is above -50 dBFS. Two renders of
// "Vocal Delay AND Reverb" with different seeds differ by up to 1.3 dB there, the formats from
// the renderer by up to 2.4 dB (a motion restart somewhere in the bounce adds to it); a module
// missing or set wrong moves whole phrases by more.
constexpr int kLoudnessWindow = 9600;
constexpr double kLoudWindowDb = -50.0;
constexpr double kLoudnessToleranceDb = 4.0;

enum class Match
{
    samples,
    loudness
};

struct Case
{
    int preset;
    const char* covers;
    bool seeded; // its sound depends on the random values, which a hosted instance draws itself
    bool motion;
};

constexpr Case kCases[] {
    { 1, "tape delay synced to the tempo, plate reverb", false, false },
    { 7, "delay with stereo motion", false, true },
    { 11, "ducked delay, parallel routing", false, false },
    { 10, "delay, motion and the diffusion-network reverb", true, true },
};

// LV2 hosts (JUCE's, like REAPER) rebuild the plug-in and restore its state at every prepare,
// and a restore restarts the motion at its start phases once the plug-in's own message thread
// gets to it: where in the bounce that lands is up to that thread.
Match matchFor (const Case& c, const juce::AudioPluginInstance& instance)
{
    const bool restoresOnPrepare = instance.getPluginDescription().pluginFormatName == juce::LV2PluginFormat::getFormatName();
    return c.seeded || (c.motion && restoresOnPrepare) ? Match::loudness : Match::samples;
}

juce::String dBFS (double gain)
{
    return juce::String (juce::Decibels::gainToDecibels (gain, -200.0), 1) + " dBFS";
}

juce::AudioBuffer<float> readStereo (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    juce::AudioBuffer<float> audio;
    if (reader != nullptr && reader->numChannels == 2 && juce::approximatelyEqual (reader->sampleRate, kSampleRate))
    {
        audio.setSize (2, int (reader->lengthInSamples));
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    }
    return audio;
}

// velvra-render's output for the preset; empty, with `error` set, when it failed.
juce::AudioBuffer<float> renderWithTheRenderer (const RendererReference& reference, int preset, juce::String& error)
{
    const juce::TemporaryFile output (".wav");
    const juce::StringArray command { reference.renderer.getFullPathName(), "--preset", juce::String (preset),
                                      "--seed", juce::String (kSeed), "--bpm", juce::String (kBpm),
                                      "--tail", juce::String (kTailSeconds), "--block", juce::String (kMaxBlockSize),
                                      reference.vocal.getFullPathName(), output.getFile().getFullPathName() };
    juce::ChildProcess process;
    if (! process.start (command, juce::ChildProcess::wantStdErr))
    {
        error = "cannot start " + reference.renderer.getFullPathName();
        return {};
    }

    const auto messages = process.readAllProcessOutput().trim();
    if (! process.waitForProcessToFinish (kRenderTimeoutMs) || process.getExitCode() != 0)
    {
        error = "velvra-render failed: " + messages;
        return {};
    }

    auto audio = readStereo (output.getFile());
    if (audio.getNumSamples() == 0)
        error = "cannot read velvra-render's output";
    return audio;
}

// The bounce through the hosted instance: prepared as the renderer prepares its processor, the
// preset set through the hosted parameters (they reach the plug-in with its first block), then
// the vocal and the tail in the renderer's blocks under its play head. As in a DAW's offline
// bounce on this thread, the message loop does not turn meanwhile.
juce::AudioBuffer<float> renderThroughTheFormat (juce::AudioPluginInstance& instance, int preset,
                                                 const juce::AudioBuffer<float>& vocal)
{
    velvra::cli::RenderPlayHead playHead (kSampleRate, kBpm);
    const int blockSize[] { kMaxBlockSize };
    const auto moveTo = [&playHead] (int sample) { playHead.moveTo (sample); };

    instance.setPlayHead (&playHead);
    instance.setNonRealtime (true);
    instance.prepareToPlay (kSampleRate, kMaxBlockSize);

    for (const auto& entry : velvra::kFactoryPresets[preset])
        setPlainValue (instance, juce::String::fromUTF8 (entry.id.data(), int (entry.id.size())), entry.value);

    juce::AudioBuffer<float> tail (2, juce::roundToInt (kTailSeconds * kSampleRate));
    tail.clear();
    auto output = render (instance, concatenate (vocal, tail), blockSize, moveTo);

    instance.releaseResources();
    instance.setPlayHead (nullptr);
    return output;
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    float worst = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
        {
            const float d = std::abs (a.getSample (ch, i) - b.getSample (ch, i));
            worst = std::isfinite (d) ? juce::jmax (worst, d) : std::numeric_limits<float>::infinity();
        }
    return worst;
}

// Mean power of both channels over a window, in dB; panning moves power between the
// channels but not this.
double windowPowerDb (const juce::AudioBuffer<float>& audio, int start, int length)
{
    double sum = 0.0;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = start; i < start + length; ++i)
            sum += double (audio.getSample (ch, i)) * audio.getSample (ch, i);
    return 10.0 * std::log10 (sum / (2.0 * length) + 1.0e-20);
}

bool compare (Match match, const juce::AudioBuffer<float>& hosted, const juce::AudioBuffer<float>& rendered,
              juce::String& detail)
{
    const double rms = std::sqrt (std::pow (rendered.getRMSLevel (0, 0, rendered.getNumSamples()), 2.0) / 2.0
                                  + std::pow (rendered.getRMSLevel (1, 0, rendered.getNumSamples()), 2.0) / 2.0);
    detail << juce::String (rendered.getNumSamples() / kSampleRate, 2) << " s at " << dBFS (rms) << " RMS; ";

    if (match == Match::samples)
    {
        const float difference = maxDifference (hosted, rendered);
        detail << (difference <= 0.0f ? juce::String ("identical sample for sample")
                                      : "samples differ by up to " + dBFS (difference));
        return difference <= kSampleTolerance && rms > 0.001;
    }

    double worst = 0.0;
    int loudWindows = 0;
    for (int start = 0; start + kLoudnessWindow <= rendered.getNumSamples(); start += kLoudnessWindow)
    {
        const double renderedDb = windowPowerDb (rendered, start, kLoudnessWindow);
        if (renderedDb <= kLoudWindowDb)
            continue;
        ++loudWindows;
        worst = juce::jmax (worst, std::abs (windowPowerDb (hosted, start, kLoudnessWindow) - renderedDb));
    }
    detail << "loudness of " << loudWindows << " windows of 200 ms within " << juce::String (worst, 2) << " dB";
    return worst <= kLoudnessToleranceDb && loudWindows > 10;
}
} // namespace

void checkRendererMatch (juce::AudioPluginFormatManager& formats, const juce::File& bundle,
                         const RendererReference& reference, CheckLog& log)
{
    const auto vocal = readStereo (reference.vocal);
    if (! log.expect (vocal.getNumSamples() > 0, "renderer match", "demo vocal " + reference.vocal.getFullPathName()))
        return;

    for (const auto& c : kCases)
    {
        const auto check = "sounds as velvra-render: preset " + juce::String (c.preset) + " \""
                           + velvra::kFactoryPresetNames[c.preset] + "\"";
        juce::String error;
        const auto rendered = renderWithTheRenderer (reference, c.preset, error);
        if (rendered.getNumSamples() == 0)
        {
            log.expect (false, check, error);
            continue;
        }

        // A fresh instance, as the renderer has a fresh processor.
        CheckLog loading;
        auto instance = loadPlugin (formats, bundle, kSampleRate, kMaxBlockSize, loading);
        if (instance == nullptr || ! useStereoMainBuses (*instance))
        {
            log.expect (false, check, "could not load a second instance in stereo");
            continue;
        }

        const auto hosted = renderThroughTheFormat (*instance, c.preset, vocal);
        juce::String detail;
        const bool same = hosted.getNumSamples() == rendered.getNumSamples() && compare (matchFor (c, *instance), hosted, rendered, detail);
        log.expect (same, check, juce::String (c.covers) + ": " + detail);
    }
}
} // namespace hostcheck
