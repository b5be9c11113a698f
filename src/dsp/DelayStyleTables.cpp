/*
 * Colours a delay line per style: digital passes samples through, while the four other styles each
 * get a biquad cascade, a saturator and a style-specific feedback treatment. prepare builds every
 * sample-rate-dependent table; its one-pole coefficients, cascade sections, feedback gains and
 * makeup gains are set nowhere else, so it is needed before any processing and again after a rate
 * change. DelaySaturation::fromAmount turns a saturation amount into per-style drives and a makeup
 * index. styleOutput and styleFeedback then read those tables while keeping per-line filter,
 * wobble and noise memory in the DelayStyleState the caller passes in. The output and feedback
 * paths use separate cascade memories of that state.
 */
#include "dsp/DelayStyleTables.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velvra
{
namespace
{
// Indices into styles and kDriveBase; digital has drive base 0 and no stages.
enum StyleIndex
{
    digital = 0,
    studioTape = 1,
    oldTape = 2,
    tube = 3,
    loFi = 4
};

// Saturation drive per style at full saturation (k = 1) is base × 0.6.
constexpr std::array<double, kNumDelayStyles> kDriveBase { 0.0, 8.0, 14.0, 10.0, 12.0 };
constexpr double kDriveScale = 0.6;
constexpr float kMinDrive = 1.0e-6f;

constexpr float kLoFiSteps = 131072.0f; // 2^17 quantisation steps per unit
// Each coloured style's feedback cascade is scaled so its largest gain over 0..π is at most this.
constexpr float kFeedbackPeak = 0.95f;
constexpr int kPeakSearchPoints = 1024;
// Makeup level-matches every saturation index to index 30, whose entry works out to exactly 1.
constexpr int kMakeupReferenceIndex = 30;
constexpr int kMakeupSineLength = 512;
constexpr double kMakeupSineAmplitude = 0.3;

// Rounds half away from zero onto the 2^-17 grid; v is already in steps.
float quantiseSteps (float v) noexcept
{
    // Adds just under one half with v's sign and truncates: 3.7 becomes 4 steps and −3.2 becomes
    // −3, then dividing by kLoFiSteps returns to sample units.
    return std::trunc (v + std::copysign (0.49999997f, v)) / kLoFiSteps;
}

double saturationIndexToK (int index) noexcept
{
    // Same curve as fromAmount's k for s = index/100: index 0 gives 0, 100 gives 1, and 30 gives
    // log10(3.7) ≈ 0.568.
    return std::log10 (9.0 * index / 100.0 + 1.0);
}

// The style's curve on an unscaled sample, used only to level-match the makeup tables.
double makeupCurve (int style, double x, double drive) noexcept
{
    // tanh(d·x)/d has slope 1 at zero, so quiet samples pass almost unchanged. At a near-zero
    // drive the curve is the identity, which avoids dividing by almost nothing.
    const double t = drive > kMinDrive ? std::tanh (drive * x) / drive : x;
    switch (style)
    {
        case studioTape:
        {
            const double h = t + 0.05 * x * x;
            return std::abs (h) > 0.6 ? 0.85 * h : h;
        }
        case tube:
            return t + (x >= 0.0 ? 0.08 : -0.04) * x * x;
        default:
            return t;
    }
}

// RMS of one 512-point sine period of amplitude 0.3 through the style's curve at that index's
// drive. With drive 0 this is 0.3/√2 ≈ 0.212.
double makeupRms (int style, int index) noexcept
{
    const double drive = saturationIndexToK (index) * kDriveBase[static_cast<size_t> (style)] * kDriveScale;
    double sum = 0.0;

    for (int n = 0; n < kMakeupSineLength; ++n)
    {
        const double x = kMakeupSineAmplitude * std::sin (2.0 * std::numbers::pi * n / kMakeupSineLength);
        const double y = makeupCurve (style, x, drive);
        sum += y * y;
    }

    return std::sqrt (sum / kMakeupSineLength);
}
} // namespace

DelaySaturation DelaySaturation::fromAmount (float s) noexcept
{
    DelaySaturation result;
    result.amount = s;
    // Rounds 100·s to the nearest entry, and an s outside the table clamps to an end. The drive,
    // however, follows s continuously. Example at s = 0.3: satIndex 30, k ≈ 0.568, and studioTape
    // drive ≈ 0.568 × 8 × 0.6 ≈ 2.73.
    result.satIndex = std::clamp (static_cast<int> (100.0f * s + 0.5f), 0, kNumMakeupEntries - 1);
    const float k = std::log10 (9.0f * s + 1.0f);

    for (size_t style = 0; style < kDriveBase.size(); ++style)
        result.drive[style] = k * static_cast<float> (kDriveBase[style] * kDriveScale);

    return result;
}

void DelayStyleTables::prepare (double sampleRate)
{
    using namespace cookbook;
    const double sr = sampleRate;

    // Resets stage counts to zero, so digital has none and a second prepare starts clean.
    styles = {};
    styles[studioTape].stages = { highShelf (12000.0, -2.0, sr), peak (250.0, 1.5, 0.8, sr) };
    styles[studioTape].numStages = 2;
    styles[oldTape].stages = { highShelf (8000.0, -4.0, sr), peak (225.0, 2.0, 0.8, sr), peak (4000.0, -1.5, 1.0, sr) };
    styles[oldTape].numStages = 3;
    styles[tube].stages = { lowShelf (200.0, 2.0, sr), peak (2500.0, 1.5, 1.0, sr) };
    styles[tube].numStages = 2;
    // α = sin ω / 1.414 for both Lo-Fi sections, i.e. Q = 0.707.
    styles[loFi].stages = { highPass (300.0, 0.707, sr), lowPass (3000.0, 0.707, sr) };
    styles[loFi].numStages = 2;

    for (int s = 0; s < kNumDelayStyles; ++s)
    {
        auto& style = styles[static_cast<size_t> (s)];

        // Peak of the cascade's magnitude over 0..π; a section with a vanishing denominator
        // is left out at that point.
        double peak = 0.0;
        for (int j = 0; j < kPeakSearchPoints; ++j)
        {
            // j runs over 1024 points, from ω = 0 at j = 0 to ω = π at j = 1023.
            const double omega = std::numbers::pi * j / (kPeakSearchPoints - 1);
            double magnitude = 1.0;
            for (int i = 0; i < style.numStages; ++i)
            {
                const auto m = magnitudeSquared (style.stages[static_cast<size_t> (i)], omega);
                if (m.denominatorSquared > 1.0e-30)
                    magnitude *= m.numeratorSquared / m.denominatorSquared;
            }
            peak = std::max (peak, std::sqrt (magnitude));
        }
        // Only a peak above 0.95 is scaled down; for example, a peak of 1.2 gives 0.95/1.2 ≈ 0.79.
        // Digital stays at 1.
        style.feedbackGain = s != digital && peak > kFeedbackPeak ? static_cast<float> (kFeedbackPeak / peak) : 1.0f;

        style.makeup.fill (1.0f);
        if (s == digital)
            continue;

        const double reference = makeupRms (s, kMakeupReferenceIndex);
        // Entry 0 stays 1. A stronger drive compresses the sine and lowers its RMS, so entries
        // past 30 come out above 1.
        for (int i = 1; i < kNumMakeupEntries; ++i)
        {
            const double rms = makeupRms (s, i);
            style.makeup[static_cast<size_t> (i)] = rms > 1.0e-6 ? static_cast<float> (reference / rms) : 1.0f;
        }
    }

    const double twoPiOverSr = 2.0 * std::numbers::pi / sr;
    // One-pole coefficients c = 1 − e^(−2π·fc/sr); at 48 kHz, c10k ≈ 0.730. h300 is the pole of
    // the Lo-Fi high-pass (about 0.961 at 48 kHz), clamped below 1. wobbleIncrement gives a 0.7 Hz
    // phase.
    c10k = static_cast<float> (1.0 - std::exp (-twoPiOverSr * 10000.0));
    c5k = static_cast<float> (1.0 - std::exp (-twoPiOverSr * 5000.0));
    c3k = static_cast<float> (1.0 - std::exp (-twoPiOverSr * 3000.0));
    h300 = static_cast<float> (std::clamp (1.0 - twoPiOverSr * 300.0, 0.0, 0.9999));
    wobbleIncrement = static_cast<float> (0.7 / sr);
}

// Runs the stages in order, each updating its own memory slot in place.
float DelayStyleTables::runCascade (const Style& style, std::array<BiquadState, kMaxStyleStages>& memories, float x) noexcept
{
    for (int i = 0; i < style.numStages; ++i)
        x = processBiquad (style.stages[static_cast<size_t> (i)], memories[static_cast<size_t> (i)], x);
    return x;
}

// Each branch scales p up by a style factor, shapes it and scales back down, so the curve acts at
// the level that style's gain implies.
float DelayStyleTables::saturate (int style, float p, float drive) noexcept
{
    auto shaped = [drive] (float u) { return drive > kMinDrive ? std::tanh (drive * u) / drive : u; };

    switch (style)
    {
        case studioTape:
        {
            const float u = 4.0f * p;
            float h = shaped (u) + 0.05f * u * u;
            if (std::abs (h) > 0.6f)
                h *= 0.85f;
            return 0.25f * h;
        }
        case oldTape:
            return shaped (6.0f * p) / 6.0f;
        case tube:
        {
            const float u = 5.0f * p;
            const float c = u >= 0.0f ? 0.08f : -0.04f;
            return (shaped (u) + c * u * u) / 5.0f;
        }
        case loFi:
            return quantiseSteps (shaped (5.0f * p) / 5.0f * kLoFiSteps);
        default:
            return p;
    }
}

// Half the dry sample plus half the coloured one: f = 0.4 and s = 0.2 give 0.3. With amount 0 only
// the cascade colours s.
float DelayStyleTables::styleOutput (DelayStyleState& state, int style, float f, const DelaySaturation& saturation) const noexcept
{
    if (! isColoured (style))
        return f;

    const auto& table = styles[static_cast<size_t> (style)];
    const float p = runCascade (table, state.outputCascade, f);
    const float s = saturation.amount > 0.0f
                        ? saturate (style, p, saturation.drive[static_cast<size_t> (style)]) * table.makeup[static_cast<size_t> (saturation.satIndex)]
                        : p;
    return 0.5f * f + 0.5f * s;
}

float DelayStyleTables::styleFeedback (DelayStyleState& state, int style, float w) const noexcept
{
    if (! isColoured (style))
        return w;

    const auto& table = styles[static_cast<size_t> (style)];
    // A separate cascade memory from the output path, scaled by the style's feedbackGain.
    const float q = runCascade (table, state.feedbackCascade, w) * table.feedbackGain;

    switch (style)
    {
        case studioTape:
            state.styleLp = c10k * q + (1.0f - c10k) * state.styleLp;
            return state.styleLp;

        case oldTape:
        {
            state.styleLp = c5k * q + (1.0f - c5k) * state.styleLp;
            // Multiplies the filtered feedback by 1 ± 2% at 0.7 Hz; the phase wraps in [0, 1).
            const float out = state.styleLp * (1.0f + 0.02f * std::sin (2.0f * std::numbers::pi_v<float> * state.wobblePhase));
            state.wobblePhase += wobbleIncrement;
            if (state.wobblePhase >= 1.0f)
                state.wobblePhase -= 1.0f;
            return out;
        }

        case loFi:
        {
            // First-order high-pass: y = a·y1 + x − x1. Adding 1e-25 to the stored state keeps it
            // from decaying into subnormal floats.
            const float h = h300 * state.loFiY1 + (q - state.loFiX1);
            state.loFiX1 = q + 1.0e-25f;
            state.loFiY1 = h + 1.0e-25f;
            state.styleLp = c3k * h + (1.0f - c3k) * state.styleLp;
            // A linear congruential step. Unsigned arithmetic wraps it, and the state times 2^-32
            // maps it onto [0, 1), so r lies in [−0.5, 0.5).
            state.noiseState = state.noiseState * 1664525u + 1013904223u;
            const float r = static_cast<float> (state.noiseState * 0x1p-32) - 0.5f;
            // Adds noise of up to ±10% of the low-passed signal's magnitude, then quantises the
            // sum onto the 2^-17 grid.
            return quantiseSteps ((state.styleLp + r * 0.2f * std::abs (state.styleLp)) * kLoFiSteps);
        }

        default: // tube
            return q;
    }
}

float DelayStyleTables::feedbackGain (int style) const noexcept
{
    return isColoured (style) ? styles[static_cast<size_t> (style)].feedbackGain : 1.0f;
}

float DelayStyleTables::makeup (int style, int satIndex) const noexcept
{
    // An index out of range clamps to the table's ends; a style isColoured rejects gets 1.
    return isColoured (style) ? styles[static_cast<size_t> (style)].makeup[static_cast<size_t> (std::clamp (satIndex, 0, kNumMakeupEntries - 1))] : 1.0f;
}
} // namespace velvra
