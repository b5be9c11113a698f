// DelayTap: the state of one echo line of the multi-tap delay. A plain record: the circular
// line (power-of-two length, masked indices), the one-pole high-pass and low-pass filters with
// the cutoffs their coefficients were computed for, the value fed back at the next sample, the
// delay-time smoother, the per-block gains, the tap's parameter bindings and its style memories.
//
// Units: delay and positions in samples, cutoffs in Hz, level and pan as linear gains.
// Threads: the line is sized by the delay's preparation (message thread, audio stopped); every
// other access is from the audio thread through MultiTapDelay.
#pragma once

#include "dsp/delay/DelayStyleTables.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <vector>

namespace velvra
{
struct DelayTap
{
    // Raw-value pointers of the tap's parameters ("tap<N>" + suffix); null when unbound. The
    // "_pan" parameter is not read: the pans follow the width control.
    struct Bindings
    {
        std::atomic<float>* timeMs = nullptr;
        std::atomic<float>* sync = nullptr;
        std::atomic<float>* division = nullptr;
        std::atomic<float>* divisionModifier = nullptr;
        std::atomic<float>* level = nullptr;
        std::atomic<float>* feedback = nullptr;
        std::atomic<float>* hpf = nullptr;
        std::atomic<float>* lpf = nullptr;
    };

    static constexpr float kAntiDenormal = 1.0e-25f;

    // The one-pole high-pass then low-pass applied to every read sample. A value type, so a
    // sample loop can work on a copy held in registers and store it back once.
    struct Filters
    {
        float hpfCoeff = 0.0f;
        float hpfX1 = 0.0f, hpfY1 = 0.0f;
        float lpfCoeff = 1.0f;
        float lpfState = 0.0f;

        // The plain filtered signal W of a read sample y.
        float process (float y) noexcept
        {
            const float h = hpfCoeff * hpfY1 + (y - hpfX1);
            hpfX1 = y + kAntiDenormal;
            hpfY1 = h + kAntiDenormal;

            lpfState = lpfCoeff * h + (1.0f - lpfCoeff) * lpfState + kAntiDenormal;
            return lpfState;
        }
    };

    std::vector<float> buffer;
    int size = 0; // power of two; 0 until prepared
    int mask = 0;
    int writeIndex = 0;

    Filters filters;
    float hpfFreqCache = -1.0f; // cutoff filters.hpfCoeff was computed for; -1 forces a recompute
    float lpfFreqCache = -1.0f;

    float feedbackSample = 0.0f; // clamped to ±0.95, fed back at the next sample

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> delaySmoother; // samples

    float level = 1.0f;
    float feedback = 0.0f;
    float panL = 0.70710677f, panR = 0.70710677f;

    Bindings bindings;
    int tapIndex = 0; // 0 for tap 1, 1 for tap 2

    DelayStyleState style;

    // Linear read `delay` samples behind position `write` of a line (0 reads the sample written
    // there).
    static float readBehind (const float* line, int mask, int write, float delay) noexcept
    {
        const auto whole = static_cast<int> (delay);
        const float frac = delay - static_cast<float> (whole);
        const float a = line[(write - whole) & mask];
        const float b = line[(write - whole - 1) & mask];
        return a + (b - a) * frac;
    }
};
} // namespace velvra
