/*
 * Builds each delay style's fixed tables once per sample rate and applies them to tap samples on
 * the audio thread. prepare must run first: it designs every style's biquad cascade, scans its
 * magnitude response to set the feedback gain, fills the saturation makeup table from the RMS of a
 * test sine, and derives the one-pole coefficients that Feedback copies. styleOutputPair runs both
 * lanes' cascades into their scratch runs (equalisePair), then blends the saturated scratch back
 * into each lane's samples (mix). styleOutput and styleFeedback wrap these paths for a single
 * sample, reading and writing the tap's DelayStyleState.
 */
#include "dsp/delay/DelayStyleTables.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

#if defined(__GNUC__)
    #include "dsp/common/RoundedCosine.h"
#endif

namespace velvra
{
namespace
{
constexpr int digital = digitalStyle;
constexpr int studioTape = studioTapeStyle;
constexpr int oldTape = oldTapeStyle;
constexpr int tube = tubeStyle;
constexpr int loFi = loFiStyle;

// Saturation drive per style at full saturation (k = 1) is base × 0.6.
constexpr std::array<double, kNumDelayStyles> kDriveBase { 0.0, 8.0, 14.0, 10.0, 12.0 };
// Example: Old Tape reaches a drive of 14 × 0.6 = 8.4 at full saturation; Digital's base of 0
// keeps its drive at 0.
constexpr double kDriveScale = 0.6;
constexpr float kMinDrive = 1.0e-6f;

// A cascade whose magnitude peak exceeds this value is scaled down to it; weaker cascades are
// never boosted.
constexpr float kFeedbackPeak = 0.95f;
constexpr int kPeakSearchPoints = 1024;
// Each makeup table is normalised at this index, so entry 30 comes out as exactly 1 and other
// entries match its RMS level.
constexpr int kMakeupReferenceIndex = 30;
constexpr int kMakeupSineLength = 512;
constexpr double kMakeupSineAmplitude = 0.3;

// Maps saturation index 0..100 to k in [0, 1] (index 0 → log10 1 = 0, index 100 → log10 10 = 1,
// index 30 → log10 3.7 ≈ 0.568), the same curve fromAmount applies with s = index / 100.
double saturationIndexToK (int index) noexcept
{
    return std::log10 (9.0 * index / 100.0 + 1.0);
}

// The style's curve on an unscaled sample, used only to level-match the makeup tables.
double makeupCurve (int style, double x, double drive) noexcept
{
    // tanh(d·x)/d tends to x as d → 0, so a drive below kMinDrive uses x directly instead of
    // dividing by almost nothing.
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

// RMS of one 512-sample period of a 0.3-amplitude sine after the style's curve, at the drive that
// this saturation index produces.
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
    // Rounds 100·s to the nearest index and clamps it, so s = 0.304 gives 30.9 → 30, and s outside
    // [0, 1] still lands on a valid table entry.
    result.satIndex = std::clamp (static_cast<int> (100.0f * s + 0.5f), 0, kNumMakeupEntries - 1);
    // Same log mapping as saturationIndexToK, so at s = index / 100 the drive matches the one the
    // makeup table was measured with.
    const float k = std::log10 (9.0f * s + 1.0f);

    for (size_t style = 0; style < kDriveBase.size(); ++style)
        result.drive[style] = k * static_cast<float> (kDriveBase[style] * kDriveScale);

    return result;
}

void DelayStyleTables::prepare (double sampleRate)
{
    using namespace cookbook;
    const double sr = sampleRate;

    // Clears every style, so Digital keeps default sections and a gain of 1, and a second prepare
    // starts from nothing left by the first.
    styles = {};
    styles[studioTape].stages = { highShelf (12000.0, -2.0, sr), peak (250.0, 1.5, 0.8, sr) };
    styles[oldTape].stages = { highShelf (8000.0, -4.0, sr), peak (225.0, 2.0, 0.8, sr), peak (4000.0, -1.5, 1.0, sr) };
    styles[tube].stages = { lowShelf (200.0, 2.0, sr), peak (2500.0, 1.5, 1.0, sr) };
    // α = sin ω / 1.414 for both Lo-Fi sections, i.e. Q = 0.707.
    styles[loFi].stages = { highPass (300.0, 0.707, sr), lowPass (3000.0, 0.707, sr) };
    
    for (int s = 0; s < kNumDelayStyles; ++s)
    {
        auto& style = styles[static_cast<size_t> (s)];

        // Peak of the cascade's magnitude over 0..π; a section with a vanishing denominator
        // is left out at that point.
        double peak = 0.0;
        for (int j = 0; j < kPeakSearchPoints; ++j)
        {
            // 1024 frequencies evenly spaced from 0 to π, both ends included.
            const double omega = std::numbers::pi * j / (kPeakSearchPoints - 1);
            double magnitude = 1.0;
            for (int i = 0; i < kStyleStages[static_cast<size_t> (s)]; ++i)
            {
                const auto m = magnitudeSquared (style.stages[static_cast<size_t> (i)], omega);
                if (m.denominatorSquared > 1.0e-30)
                    magnitude *= m.numeratorSquared / m.denominatorSquared;
            }
            peak = std::max (peak, std::sqrt (magnitude));
        }
        // Example: a peak of 1.19 gives 0.95 / 1.19 ≈ 0.798; a peak at or below 0.95 keeps 1.
        // Digital always keeps 1.
        style.feedbackGain = s != digital && peak > kFeedbackPeak ? static_cast<float> (kFeedbackPeak / peak) : 1.0f;

        // Entry 0 is never measured and stays 1; Digital's table stays all ones.
        style.makeup.fill (1.0f);
        if (s == digital)
            continue;

        const double reference = makeupRms (s, kMakeupReferenceIndex);
        for (int i = 1; i < kNumMakeupEntries; ++i)
        {
            const double rms = makeupRms (s, i);
            // A near-silent RMS would make the ratio explode, so that entry falls back to 1.
            style.makeup[static_cast<size_t> (i)] = rms > 1.0e-6 ? static_cast<float> (reference / rms) : 1.0f;
        }
    }

    // One-pole coefficient 1 − exp(−2π·fc/sr); at 48 kHz and 10 kHz: 1 − exp(−1.309) ≈ 0.730.
    const double twoPiOverSr = 2.0 * std::numbers::pi / sr;
    c10k = static_cast<float> (1.0 - std::exp (-twoPiOverSr * 10000.0));
    c5k = static_cast<float> (1.0 - std::exp (-twoPiOverSr * 5000.0));
    c3k = static_cast<float> (1.0 - std::exp (-twoPiOverSr * 3000.0));
    // First-order high-pass pole 1 − 2π·300/sr (≈ 0.9607 at 48 kHz), clamped to [0, 0.9999] so
    // that very low rates cannot push it below 0 and it never reaches 1.
    h300 = static_cast<float> (std::clamp (1.0 - twoPiOverSr * 300.0, 0.0, 0.9999));
    // The Old Tape wobble runs at 0.7 cycles per second, about 1.46e-5 cycles per sample at 48
    // kHz.
    wobbleIncrement = static_cast<float> (0.7 / sr);
}

float DelayStyleTables::saturate (int style, float p, float drive) noexcept
{
    auto shaped = [drive] (float u) { return drive > kMinDrive ? std::tanh (drive * u) / drive : u; };

    switch (style)
    {
        case studioTape:
        {
            // Scaling by 4 before the curve and by 0.25 after keeps small samples near unit gain:
            // for small p, tanh(4dp)/d ≈ 4p, and 0.25 × 4p = p.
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
            // Shapes the sample, then rounds it onto the 2^-17 grid.
            return quantiseSteps (shaped (5.0f * p) / 5.0f * kLoFiSteps);
        default:
            return p;
    }
}

// Both lanes' cascades, each sample's two values side by side in one vector (the upper lanes
// idle at zero).
void DelayStyleTables::equalisePair (const std::array<OutputLane, 2>& lanes, int numSamples) const noexcept
{
    // Sections past a style's count, and every section of an uncoloured lane, get default
    // coefficients and zeroed memories without reading lane.state.
    const auto sectionOf = [this] (const OutputLane& lane, size_t k, BiquadState& memories)
    {
        const bool real = isColoured (lane.style) && k < static_cast<size_t> (kStyleStages[static_cast<size_t> (lane.style)]);
        memories = real ? lane.state->outputCascade[k] : BiquadState {};
        return real ? styles[static_cast<size_t> (lane.style)].stages[k] : BiquadCoefficients {};
    };

#if defined(__GNUC__)
    struct Section
    {
        FourFloats b0 {}, b1 {}, b2 {}, a1 {}, a2 {}, x1 {}, x2 {}, y1 {}, y2 {};
    };
    // Always kMaxStyleStages sections, so both lanes step through the same loop whatever their
    // styles.
    std::array<Section, kMaxStyleStages> sections;

    for (size_t k = 0; k < sections.size(); ++k)
    {
        auto& section = sections[k];
        for (int lane = 0; lane < 2; ++lane)
        {
            BiquadState m;
            const auto c = sectionOf (lanes[static_cast<size_t> (lane)], k, m);
            section.b0[lane] = c.b0, section.b1[lane] = c.b1, section.b2[lane] = c.b2, section.a1[lane] = c.a1, section.a2[lane] = c.a2;
            section.x1[lane] = m.x1, section.x2[lane] = m.x2, section.y1[lane] = m.y1, section.y2[lane] = m.y2;
        }
    }

    const float* in0 = lanes[0].samples;
    const float* in1 = lanes[1].samples;
    float* out0 = lanes[0].scratch;
    float* out1 = lanes[1].scratch;

    for (int n = 0; n < numSamples; ++n)
    {
        // Lane 0 in slot 0, lane 1 in slot 1; slots 2 and 3 carry zeros throughout.
        FourFloats x { in0[n], in1[n], 0.0f, 0.0f };
        for (auto& s : sections)
        {
            const FourFloats y = s.b0 * x + s.b1 * s.x1 + s.b2 * s.x2 - s.a1 * s.y1 - s.a2 * s.y2;
            s.x2 = s.x1;
            s.x1 = x;
            s.y2 = s.y1;
            s.y1 = y;
            x = y;
        }
        out0[n] = x[0];
        out1[n] = x[1];
    }

    // Memories are written back only for a coloured lane's real sections, so an uncoloured lane's
    // state pointer (null in styleOutput) is never dereferenced.
    for (int lane = 0; lane < 2; ++lane)
    {
        const auto& l = lanes[static_cast<size_t> (lane)];
        if (! isColoured (l.style))
            continue;
        for (size_t k = 0; k < static_cast<size_t> (kStyleStages[static_cast<size_t> (l.style)]); ++k)
            l.state->outputCascade[k] = { sections[k].x1[lane], sections[k].x2[lane], sections[k].y1[lane], sections[k].y2[lane] };
    }
#else
    // Without vector extensions, each lane runs its own cascade one sample at a time, with the
    // same padding to kMaxStyleStages sections.
    for (const auto& lane : lanes)
    {
        std::array<BiquadCoefficients, kMaxStyleStages> stages;
        std::array<BiquadState, kMaxStyleStages> memories;
        for (size_t k = 0; k < stages.size(); ++k)
            stages[k] = sectionOf (lane, k, memories[k]);

        for (int n = 0; n < numSamples; ++n)
        {
            float x = lane.samples[n];
            for (size_t k = 0; k < stages.size(); ++k)
                x = processBiquad (stages[k], memories[k], x);
            lane.scratch[n] = x;
        }

        if (isColoured (lane.style))
            for (size_t k = 0; k < static_cast<size_t> (kStyleStages[static_cast<size_t> (lane.style)]); ++k)
                lane.state->outputCascade[k] = memories[k];
    }
#endif
}

// The dry-and-saturated mix 0.5·f + 0.5·S of a lane's equalised run.
template <int StyleIndex, bool Saturating>
void DelayStyleTables::mixRun (float* samples, const float* equalised, int numSamples, const DelaySaturation& saturation) const noexcept
{
    const float drive = saturation.drive[StyleIndex];
    // satIndex is already clamped by fromAmount, so the table lookup stays in range.
    const float makeupGain = styles[StyleIndex].makeup[static_cast<size_t> (saturation.satIndex)];

    for (int n = 0; n < numSamples; ++n)
    {
        const float p = equalised[n];
        float s = p;
        // Without saturation s = p, so the result is simply the average of the lane's samples and
        // its equalised run.
        if constexpr (Saturating)
            s = saturate (StyleIndex, p, drive) * makeupGain;
        samples[n] = 0.5f * samples[n] + 0.5f * s;
    }
}

void DelayStyleTables::mix (const OutputLane& lane, int numSamples, const DelaySaturation& saturation) const noexcept
{
    const auto run = [&] (auto style)
    {
        // The integral_constant turns the runtime style into a template argument, so each style
        // gets its own mixRun instantiation.
        constexpr int index = decltype (style)::value;
        // Saturation above 0 selects the saturating loop; otherwise the curve and the makeup gain
        // are skipped entirely.
        if (saturation.amount > 0.0f)
            mixRun<index, true> (lane.samples, lane.scratch, numSamples, saturation);
        else
            mixRun<index, false> (lane.samples, lane.scratch, numSamples, saturation);
    };

    switch (lane.style)
    {
        case studioTape: run (std::integral_constant<int, studioTape> {}); break;
        case oldTape:    run (std::integral_constant<int, oldTape> {}); break;
        case tube:       run (std::integral_constant<int, tube> {}); break;
        case loFi:       run (std::integral_constant<int, loFi> {}); break;
        // Digital and out-of-range styles leave the samples untouched.
        default:         break;
    }
}

void DelayStyleTables::styleOutputPair (const std::array<OutputLane, 2>& lanes, int numSamples, const DelaySaturation& saturation) const noexcept
{
    // When neither lane is coloured, both lanes' samples are already their final values.
    if (! isColoured (lanes[0].style) && ! isColoured (lanes[1].style))
        return;

    equalisePair (lanes, numSamples);
    for (const auto& lane : lanes)
        mix (lane, numSamples, saturation);
}

float DelayStyleTables::styleOutput (DelayStyleState& state, int style, float f, const DelaySaturation& saturation) const noexcept
{
    float idle = 0.0f, scratch = 0.0f, idleScratch = 0.0f;
    // A run of one sample paired with an idle Digital lane; f is replaced in place and returned,
    // and the second lane's null state is never read.
    styleOutputPair ({ OutputLane { &state, style, &f, &scratch }, OutputLane { nullptr, digital, &idle, &idleScratch } }, 1, saturation);
    return f;
}

float DelayStyleTables::styleFeedback (DelayStyleState& state, int style, float w) const noexcept
{
    const auto once = [&] (auto feedback)
    {
        // begin(1) computes just one wobble value for Old Tape, and save writes the advanced
        // memories back, so calling this once per sample keeps the state continuous.
        feedback.begin (1);
        const float out = feedback (w);
        feedback.save (state);
        return out;
    };

    switch (style)
    {
        case studioTape: return once (Feedback<studioTape> (*this, state));
        case oldTape:    return once (Feedback<oldTape> (*this, state));
        case tube:       return once (Feedback<tube> (*this, state));
        case loFi:       return once (Feedback<loFi> (*this, state));
        // Digital and out-of-range styles return the sample unchanged, with no gain.
        default:         return w;
    }
}

float DelayStyleTables::feedbackGain (int style) const noexcept
{
    return isColoured (style) ? styles[static_cast<size_t> (style)].feedbackGain : 1.0f;
}

float DelayStyleTables::makeup (int style, int satIndex) const noexcept
{
    // The index is clamped here, unlike in mixRun, so any int is accepted.
    return isColoured (style) ? styles[static_cast<size_t> (style)].makeup[static_cast<size_t> (std::clamp (satIndex, 0, kNumMakeupEntries - 1))] : 1.0f;
}
} // namespace velvra
