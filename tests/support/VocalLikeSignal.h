// Test and benchmark support: a fixed, synthetic stereo "sung phrase" that exercises every stage
// the way a vocal does. Two voiced notes (a 220 Hz then 330 Hz fundamental with vibrato and
// eight falling harmonics) with short noise bursts at their onsets, separated by gaps of
// silence, then silence for the tails. Deterministic: the same length and rate always give the
// same samples, on every machine.
#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <cstdint>
#include <numbers>

namespace velvra::test
{
inline juce::AudioBuffer<float> vocalLikePhrase (double sampleRate, int numSamples)
{
    struct Note
    {
        double start, end, hz; // seconds, seconds, fundamental
    };
    static constexpr Note kNotes[] { { 0.02, 0.26, 220.0 }, { 0.36, 0.52, 330.0 } };
    static constexpr double kBurstSeconds = 0.025; // the consonant before each note
    static constexpr double kFadeSeconds = 0.01;

    juce::AudioBuffer<float> b (2, numSamples);
    b.clear();
    std::uint32_t noise = 0x2545F491u; // a 32-bit LCG: the same on every platform

    for (int i = 0; i < numSamples; ++i)
    {
        const double t = i / sampleRate;
        noise = noise * 1664525u + 1013904223u;
        const double white = static_cast<double> (noise >> 8) / static_cast<double> (1u << 24) * 2.0 - 1.0;
        double left = 0.0, right = 0.0;

        for (const auto& note : kNotes)
        {
            if (t >= note.start - kBurstSeconds && t < note.start)
            {
                left += 0.3 * white;
                right -= 0.25 * white;
            }

            if (t < note.start || t >= note.end)
                continue;

            const double fade = std::min ({ 1.0, (t - note.start) / kFadeSeconds, (note.end - t) / kFadeSeconds });
            const double vibrato = 0.004 * std::sin (2.0 * std::numbers::pi * 5.5 * t);
            const double phase = 2.0 * std::numbers::pi * note.hz * t * (1.0 + vibrato);
            double voiced = 0.0;
            for (int h = 1; h <= 8; ++h)
                voiced += std::sin (h * phase) / (h * h);

            left += 0.35 * fade * voiced;
            right += 0.3 * fade * (voiced + 0.05 * white);
        }

        b.setSample (0, i, static_cast<float> (left));
        b.setSample (1, i, static_cast<float> (right));
    }

    return b;
}
} // namespace velvra::test
