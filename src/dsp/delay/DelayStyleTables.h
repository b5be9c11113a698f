// DelayStyleTables: the character of a delay tap ("style"): 0 Digital, 1 Studio Tape, 2 Old Tape,
// 3 Tube, 4 Lo-Fi. Per style it holds a fixed biquad cascade, the feedback normalisation gain
// that keeps the cascade's peak at 0.95, a 101-entry saturation makeup table, and the fixed
// one-pole coefficients of the feedback treatments. Feedback<Style> is the feedback treatment of
// one style with its coefficients and memories copied into the object, for sample loops that
// run a whole block through one tap.
//
// Ownership and threads: the multi-tap delay owns one instance and rebuilds it in its preparation
// (prepare allocates nothing but is not meant for the audio thread). styleOutput, styleOutputPair,
// styleFeedback and Feedback run on the audio thread: noexcept, no allocation, no lock. They only
// read the tables; the per-tap memories live in a DelayStyleState kept by each tap. Any style
// number outside 1..4 behaves as Digital (the sample passes unchanged).
#pragma once

#include "dsp/common/CookbookBiquad.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace velvra
{
inline constexpr int kNumDelayStyles = 5;
inline constexpr int kMaxStyleStages = 3;
inline constexpr int kNumMakeupEntries = 101; // saturation index 0..100
inline constexpr float kLoFiSteps = 131072.0f; // 2^17 quantisation steps per unit
inline constexpr int kMaxFeedbackRun = 256;    // samples per Feedback::begin

// Style numbers, and the biquad sections of each style's cascade.
enum DelayStyle
{
    digitalStyle = 0,
    studioTapeStyle = 1,
    oldTapeStyle = 2,
    tubeStyle = 3,
    loFiStyle = 4
};
inline constexpr std::array<int, kNumDelayStyles> kStyleStages { 0, 2, 3, 2, 2 };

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

    // One tap's share of styleOutputPair: its memories and style, its samples (replaced in
    // place) and a scratch run of the same length. A lane whose style is not coloured is left
    // as it is, but both runs must be valid.
    struct OutputLane
    {
        DelayStyleState* state = nullptr;
        int style = 0;
        float* samples = nullptr;
        float* scratch = nullptr;
    };

    // styleOutput over a run of samples of two taps at once: their cascades run side by side,
    // the style with fewer sections passing the missing ones unchanged.
    void styleOutputPair (const std::array<OutputLane, 2>& lanes, int numSamples, const DelaySaturation& saturation) const noexcept;

    // The feedback-path signal of a tap before the feedback amount and the ±0.95 clamp.
    float styleFeedback (DelayStyleState& state, int style, float w) const noexcept;

    // Rounds half away from zero onto the 2^-17 grid; v is already in steps.
    static float quantiseSteps (float v) noexcept { return std::trunc (v + std::copysign (0.49999997f, v)) / kLoFiSteps; }

    // styleFeedback of one coloured style (1..4). Construct it from the tap's memories, call
    // begin with the length of a run (at most kMaxFeedbackRun), then once per sample of the run,
    // and save the memories back after it. Old Tape works out the run's wobble in begin, so the
    // sine calls stay out of the caller's sample loop.
    template <int StyleIndex>
    class Feedback
    {
    public:
        static_assert (StyleIndex >= studioTapeStyle && StyleIndex <= loFiStyle);

        Feedback (const DelayStyleTables& tables, const DelayStyleState& state) noexcept
            : gain (tables.styles[StyleIndex].feedbackGain),
              lpCoeff (StyleIndex == studioTapeStyle ? tables.c10k : StyleIndex == oldTapeStyle ? tables.c5k : tables.c3k),
              h300 (tables.h300),
              wobbleIncrement (tables.wobbleIncrement),
              styleLp (state.styleLp),
              loFiX1 (state.loFiX1),
              loFiY1 (state.loFiY1),
              wobblePhase (state.wobblePhase),
              noiseState (state.noiseState)
        {
            for (size_t i = 0; i < kNumStages; ++i)
            {
                stages[i] = tables.styles[StyleIndex].stages[i];
                memories[i] = state.feedbackCascade[i];
            }
        }

        void begin (int numSamples) noexcept
        {
            if constexpr (StyleIndex == oldTapeStyle)
            {
                const auto count = static_cast<size_t> (std::clamp (numSamples, 0, kMaxFeedbackRun));
                for (size_t n = 0; n < count; ++n)
                {
                    wobble[n] = 1.0f + 0.02f * std::sin (2.0f * std::numbers::pi_v<float> * wobblePhase);
                    wobblePhase += wobbleIncrement;
                    if (wobblePhase >= 1.0f)
                        wobblePhase -= 1.0f;
                }
                nextWobble = 0;
            }
        }

        float operator() (float w) noexcept
        {
            float q = w;
            for (size_t i = 0; i < kNumStages; ++i)
                q = processBiquad (stages[i], memories[i], q);
            q *= gain;

            if constexpr (StyleIndex == studioTapeStyle)
            {
                styleLp = lpCoeff * q + (1.0f - lpCoeff) * styleLp;
                return styleLp;
            }
            else if constexpr (StyleIndex == oldTapeStyle)
            {
                styleLp = lpCoeff * q + (1.0f - lpCoeff) * styleLp;
                return styleLp * wobble[nextWobble++];
            }
            else if constexpr (StyleIndex == loFiStyle)
            {
                const float h = h300 * loFiY1 + (q - loFiX1);
                loFiX1 = q + 1.0e-25f;
                loFiY1 = h + 1.0e-25f;
                styleLp = lpCoeff * h + (1.0f - lpCoeff) * styleLp;
                noiseState = noiseState * 1664525u + 1013904223u;
                const float r = static_cast<float> (noiseState * 0x1p-32) - 0.5f;
                return quantiseSteps ((styleLp + r * 0.2f * std::abs (styleLp)) * kLoFiSteps);
            }
            else // tube
            {
                return q;
            }
        }

        void save (DelayStyleState& state) const noexcept
        {
            for (size_t i = 0; i < kNumStages; ++i)
                state.feedbackCascade[i] = memories[i];
            state.styleLp = styleLp;
            state.loFiX1 = loFiX1;
            state.loFiY1 = loFiY1;
            state.wobblePhase = wobblePhase;
            state.noiseState = noiseState;
        }

    private:
        static constexpr auto kNumStages = static_cast<size_t> (kStyleStages[StyleIndex]);

        std::array<BiquadCoefficients, kNumStages> stages;
        std::array<BiquadState, kNumStages> memories;
        float gain, lpCoeff, h300, wobbleIncrement;
        float styleLp, loFiX1, loFiY1, wobblePhase;
        std::uint32_t noiseState;
        std::array<float, StyleIndex == oldTapeStyle ? kMaxFeedbackRun : 0> wobble; // gain per sample of the run
        size_t nextWobble = 0;
    };

    // The style's saturation curve S of an equalised sample p, before makeup.
    static float saturate (int style, float p, float drive) noexcept;

    float feedbackGain (int style) const noexcept;
    float makeup (int style, int satIndex) const noexcept;

private:
    struct Style
    {
        std::array<BiquadCoefficients, kMaxStyleStages> stages {};
        float feedbackGain = 1.0f;
        std::array<float, kNumMakeupEntries> makeup {};
    };

    static bool isColoured (int style) noexcept { return style >= 1 && style < kNumDelayStyles; }

    void equalisePair (const std::array<OutputLane, 2>& lanes, int numSamples) const noexcept;
    template <int StyleIndex, bool Saturating>
    void mixRun (float* samples, const float* equalised, int numSamples, const DelaySaturation& saturation) const noexcept;
    void mix (const OutputLane& lane, int numSamples, const DelaySaturation& saturation) const noexcept;

    std::array<Style, kNumDelayStyles> styles {};
    float c10k = 1.0f, c5k = 1.0f, c3k = 1.0f, h300 = 0.0f;
    float wobbleIncrement = 0.7f / 44100.0f; // Old Tape wobble, cycles per sample
};
} // namespace velvra
