// Stereo test material at any sample rate: white noise, and an excerpt of the demo vocal (the
// build generates it at 48 kHz; other rates get it resampled linearly, which keeps its level
// and rhythm). Any thread; the vocal file is read once per process.
#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>

namespace velvra::test
{
// Independent uniform noise on each channel, peak `amplitude`.
inline juce::AudioBuffer<float> whiteNoise (double sampleRate, double seconds, float amplitude, juce::int64 seed)
{
    juce::Random random (seed);
    juce::AudioBuffer<float> noise (2, juce::roundToInt (seconds * sampleRate));
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < noise.getNumSamples(); ++i)
            noise.setSample (ch, i, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return noise;
}

// The whole demo vocal as the build wrote it (stereo, 48 kHz); empty when it is missing.
inline const juce::AudioBuffer<float>& demoVocal()
{
    static const juce::AudioBuffer<float> vocal = []
    {
        juce::AudioBuffer<float> audio;
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (juce::File (VELVRA_DEMO_VOCAL)));
        if (reader == nullptr || reader->numChannels != 2)
            return audio;
        audio.setSize (2, int (reader->lengthInSamples));
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        return audio;
    }();
    return vocal;
}

inline constexpr double kDemoVocalRate = 48000.0;

// `seconds` of the demo vocal from the start of its first sung line, at `sampleRate`; empty
// when the vocal is missing.
inline juce::AudioBuffer<float> demoVocalExcerpt (double sampleRate, double seconds)
{
    const auto& vocal = demoVocal();
    if (vocal.getNumSamples() == 0)
        return {};

    int start = 0;
    while (start < vocal.getNumSamples() && std::abs (vocal.getSample (0, start)) < 0.03f) // -30 dBFS
        ++start;

    juce::AudioBuffer<float> excerpt (2, juce::roundToInt (seconds * sampleRate));
    const double step = kDemoVocalRate / sampleRate;
    for (int i = 0; i < excerpt.getNumSamples(); ++i)
    {
        const double position = start + i * step;
        const int index = int (position);
        const auto frac = float (position - index);
        for (int ch = 0; ch < 2; ++ch)
        {
            const float a = index < vocal.getNumSamples() ? vocal.getSample (ch, index) : 0.0f;
            const float b = index + 1 < vocal.getNumSamples() ? vocal.getSample (ch, index + 1) : 0.0f;
            excerpt.setSample (ch, i, a + frac * (b - a));
        }
    }
    return excerpt;
}
} // namespace velvra::test
