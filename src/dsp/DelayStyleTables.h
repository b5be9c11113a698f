// DelayStyleTables: the character of a delay tap ("style"): 0 Digital, 1 Studio Tape, 2 Old Tape,
// 3 Tube, 4 Lo-Fi. Per style it holds a fixed biquad cascade, the feedback normalisation gain
// that keeps the cascade's peak at 0.95, a 101-entry saturation makeup table, and the fixed
// one-pole coefficients of the feedback treatments.
//
// Ownership and threads: the multi-tap delay owns one instance and rebuilds it in its preparation
// (prepare allocates nothing but is not meant for the audio thread). styleOutput and
// styleFeedback run on the audio thread per sample: noexcept, no allocation, no lock. They only
// read the tables; the per-tap memories live in a DelayStyleState kept by each tap. Any style
// number outside 1..4 behaves as Digital (the sample passes unchanged).
#pragma once

#include "dsp/CookbookBiquad.h"

#include <array>
#include <cstdint>

namespace velvra
{
inline constexpr int kNumDelayStyles = 5;
inline constexpr int kMaxStyleStages = 3;
inline constexpr int kNumMakeupEntries = 101; // saturation index 0..100

// Per-tap style memories. Zero at construction (noise state 12345); style changes and
// preparation leave them alone, so a new style continues from what the old one left.
struct DelayStyleState
{
    float styleLp = 0.0f;
    float loFiX1 = 0.0f, loFiY1 = 0.0f;
    float wobblePhase = 0.0f; // cycles, [0, 1)
    std::uint32_t noiseState = 12345;
    std::array<BiquadState, kMaxStyleStages> outputCascade {}, feedbackCascade {};
};

// Values derived once per block from the saturation control s ∈ [0, 1].
struct DelaySaturation
{
    float amount = 0.0f; // s
    int satIndex = 0;    // makeup table index, round (100 s)
    std::array<float, kNumDelayStyles> drive {};

    static DelaySaturation fromAmount (float s) noexcept;
};

class DelayStyleTables
{
public:
    void prepare (double sampleRate);

    // The coloured, saturated output of a tap before its level: 0.5·f + 0.5·S.
    float styleOutput (DelayStyleState& state, int style, float f, const DelaySaturation& saturation) const noexcept;

    // The feedback-path signal of a tap before the feedback amount and the ±0.95 clamp.
    float styleFeedback (DelayStyleState& state, int style, float w) const noexcept;

    // The style's saturation curve S of an equalised sample p, before makeup.
    static float saturate (int style, float p, float drive) noexcept;

    float feedbackGain (int style) const noexcept;
    float makeup (int style, int satIndex) const noexcept;

private:
    struct Style
    {
        std::array<BiquadCoefficients, kMaxStyleStages> stages {};
        int numStages = 0;
        float feedbackGain = 1.0f;
        std::array<float, kNumMakeupEntries> makeup {};
    };

    static bool isColoured (int style) noexcept { return style >= 1 && style < kNumDelayStyles; }
    static float runCascade (const Style& style, std::array<BiquadState, kMaxStyleStages>& memories, float x) noexcept;

    std::array<Style, kNumDelayStyles> styles {};
    float c10k = 1.0f, c5k = 1.0f, c3k = 1.0f, h300 = 0.0f;
    float wobbleIncrement = 0.7f / 44100.0f; // Old Tape wobble, cycles per sample
};
} // namespace velvra
