/*
 * Renders two delay taps from the mono sum of the input and mixes them back to stereo in single,
 * dual or ping-pong mode, then widens the result. bind keeps atomic parameter pointers and prepare
 * sizes each tap's line. Each block, readBlockSettings reads the controls once and sets levels,
 * pans, filter coefficients, styles and glide targets. Per sample, renderSample builds each tap's
 * input from the dry sample and the feedback left by the previous sample, and renderTap writes it,
 * reads at the gliding delay, filters and colours it. process pans the taps and sums them, while
 * renderTapsSeparately hands them to rotators; both end in finish.
 */
#include "dsp/MultiTapDelay.h"

#include "dsp/StereoRotator.h"
#include "dsp/TempoSync.h"

#include <algorithm>
#include <cmath>

namespace velvra
{
namespace
{
constexpr float kMaxTimeMs = 5000.0f;
constexpr float kMaxFeedbackSample = 0.95f;
constexpr float kMuteBelowDb = -22.0f;
constexpr float kSingleSpreadMs = 25.0f;   // hidden tap's extra delay at full width
constexpr float kSinglePan = 0.3f;         // SINGLE-mode pan positions at full width
constexpr float kHardPanWidth = 0.67f;     // DUAL/PING PONG width that pans the taps fully apart
// 0.35 ms is about 17 samples at 48 kHz. It is added to tap 2's read delay outside single mode.
constexpr double kTap2OffsetSeconds = 0.00035;
constexpr double kGlideSeconds = 0.05;

float load (const std::atomic<float>* p, float fallback) noexcept
{
    return p != nullptr ? p->load (std::memory_order_relaxed) : fallback;
}

// Equal-power pan for a position p in [-1, 1] (left .. right).
void setPan (DelayTap& tap, float position) noexcept
{
    // θ runs from 0 to π/2, so −1 gives panL 1 and panR 0, and the centre gives about 0.707 each.
    // panL² + panR² is always 1.
    const float theta = (position + 1.0f) * juce::MathConstants<float>::pi * 0.25f;
    tap.panL = std::cos (theta);
    tap.panR = std::sin (theta);
}
} // namespace

float MultiTapDelay::Decorrelator::process (float in) noexcept
{
    float signal = in;

    // Each stage is a first-order allpass, y = −a·x + x1 + a·y1, so the chain shifts phase but
    // keeps magnitude. The anti-denormal offset goes only into the stored memories.
    for (size_t k = 0; k < kDecorrelatorCoeffs.size(); ++k)
    {
        const float a = kDecorrelatorCoeffs[k];
        const float out = -a * signal + x1[k] + a * y1[k];
        x1[k] = signal + DelayTap::kAntiDenormal;
        y1[k] = out + DelayTap::kAntiDenormal;
        signal = out;
    }

    return signal;
}

MultiTapDelay::MultiTapDelay() noexcept
{
    taps[1].tapIndex = 1;
}

void MultiTapDelay::bind (const juce::AudioProcessorValueTreeState& parameters)
{
    for (size_t i = 0; i < taps.size(); ++i)
    {
        // Parameter IDs are tap1_… and tap2_…. A missing ID leaves a null pointer, which load
        // answers with its fallback.
        const auto prefix = "tap" + juce::String (static_cast<int> (i) + 1);
        const auto get = [&] (const char* suffix) { return parameters.getRawParameterValue (prefix + suffix); };

        auto& b = taps[i].bindings;
        b.timeMs = get ("_time_ms");
        b.sync = get ("_sync");
        b.division = get ("_division");
        b.divisionModifier = get ("_division_modifier");
        b.level = get ("_level");
        b.feedback = get ("_feedback");
        b.hpf = get ("_hpf");
        b.lpf = get ("_lpf");
    }

    styleParam = parameters.getRawParameterValue ("delay_style");
    style2Param = parameters.getRawParameterValue ("delay_style_2");
    modeParam = parameters.getRawParameterValue ("delay_mode");
    widthParam = parameters.getRawParameterValue ("macro_width");
    saturationParam = parameters.getRawParameterValue ("delay_saturation");
}

void MultiTapDelay::prepare (double newSampleRate)
{
    const bool rateChanged = ! juce::exactlyEqual (newSampleRate, sampleRate);
    sampleRate = newSampleRate;

    // The line holds five seconds plus a margin, rounded up. At 48 kHz, 240004 becomes 262144, so
    // the 240000-sample maximum delay fits.
    const int lineLength = juce::nextPowerOfTwo (static_cast<int> (5.0 * sampleRate) + 4);

    for (size_t i = 0; i < taps.size(); ++i)
    {
        auto& tap = taps[i];
        tap.tapIndex = static_cast<int> (i);

        // 44.1 and 48 kHz both give 262144, so such a switch keeps the line contents, feedback and
        // glide instead of silencing the echoes.
        if (tap.size == lineLength)
        {
            // The line and its glide stay; only coefficients that depend on the rate are redone.
            if (rateChanged)
                tap.hpfFreqCache = tap.lpfFreqCache = -1.0f;

            continue;
        }

        tap.buffer.assign (static_cast<size_t> (lineLength), 0.0f);
        tap.size = lineLength;
        tap.mask = lineLength - 1;
        tap.writeIndex = 0;
        tap.feedbackSample = 0.0f;

        // The ramp length is the 50 ms glide in samples: 2400 at 48 kHz.
        tap.delaySmoother.reset (static_cast<int> (std::floor (kGlideSeconds * sampleRate)));
        // A target of zero or less means no time was ever set. Seeding it from the control stops
        // the first block gliding up from zero.
        if (tap.delaySmoother.getTargetValue() <= 0.0f)
        {
            const float delay = msToSamples (tapTimeMs (tap));
            if (delay > 0.0f)
                tap.delaySmoother.setCurrentAndTargetValue (delay);
        }

        // −1 never equals a clamped cutoff, so updateFilters recomputes both coefficients.
        tap.hpfFreqCache = tap.lpfFreqCache = -1.0f;
    }

    tap2Offset = static_cast<float> (kTap2OffsetSeconds * sampleRate);
    decorrelator = {};

    widener.prepare (sampleRate);
    styleTables.prepare (sampleRate);
}

float MultiTapDelay::tapTimeMs (const DelayTap& tap) const noexcept
{
    const auto& b = tap.bindings;

    // Sync applies only when its switch is on and the tempo is positive. A bound sync with no
    // division control uses division index 3.
    if (load (b.sync, 0.0f) > 0.5f && tempo > 0.0)
    {
        const int division = b.division != nullptr ? tempo::divisionIndex (load (b.division, 0.0f)) : 3;
        return tempo::syncedTapTimeMs (tempo, division, tempo::modifierFactor (b.divisionModifier));
    }

    return load (b.timeMs, 250.0f);
}

// Clamped to one sample .. 5 s.
float MultiTapDelay::msToSamples (float ms) const noexcept
{
    const auto sr = static_cast<float> (sampleRate);
    // At 48 kHz the lower bound, 1000/48000 ms, is exactly one sample, and the 5000 ms upper bound
    // is 240000 samples.
    return std::clamp (ms, 1000.0f / sr, kMaxTimeMs) * 0.001f * sr;
}

void MultiTapDelay::updateFilters (DelayTap& tap) noexcept
{
    const double twoPiOverRate = juce::MathConstants<double>::twoPi / sampleRate;

    const float hpf = std::clamp (load (tap.bindings.hpf, 20.0f), 20.0f, 2000.0f);
    // Coefficients are recomputed only when the clamped control value changes.
    if (! juce::exactlyEqual (hpf, tap.hpfFreqCache))
    {
        tap.hpfCoeff = static_cast<float> (std::clamp (1.0 - twoPiOverRate * hpf, 0.0, 0.9999));
        tap.hpfFreqCache = hpf;
    }

    const float lpf = std::clamp (load (tap.bindings.lpf, 20000.0f), 1000.0f, 20000.0f);
    if (! juce::exactlyEqual (lpf, tap.lpfFreqCache))
    {
        // The mapping is exponential: 20 kHz at 48 kHz gives 1 − e^−2.618 ≈ 0.927, and 1 kHz gives
        // about 0.123.
        tap.lpfCoeff = static_cast<float> (std::clamp (1.0 - std::exp (-twoPiOverRate * lpf), 0.0, 1.0));
        tap.lpfFreqCache = lpf;
    }
}

MultiTapDelay::BlockSettings MultiTapDelay::readBlockSettings() noexcept
{
    BlockSettings settings;
    auto& tap1 = taps[0];
    auto& tap2 = taps[1];

    settings.mode = std::clamp (static_cast<int> (load (modeParam, static_cast<float> (dual))), 0, 2);
    const bool isSingle = settings.mode == single;
    const float width = std::clamp (load (widthParam, 50.0f), 0.0f, 100.0f) / 100.0f;

    const int style1 = static_cast<int> (load (styleParam, 0.0f));
    const int style2 = isSingle ? style1 : static_cast<int> (load (style2Param, 0.0f));
    settings.saturation = DelaySaturation::fromAmount (std::clamp (load (saturationParam, 0.3f), 0.0f, 1.0f));

    float time2 = tapTimeMs (tap2);
    // Ping pong stretches tap 2's time by up to half at full width, so 400 ms becomes 600 ms.
    if (settings.mode == pingPong)
        time2 *= 1.0f + 0.5f * width;

    const auto sr = static_cast<float> (sampleRate);
    const float delay1 = msToSamples (tapTimeMs (tap1));
    // Single mode hides tap 2 behind tap 1, up to 25 ms later (1200 samples at 48 kHz and full
    // width), kept inside its line.
    const float delay2 = isSingle ? std::clamp (delay1 + kSingleSpreadMs * width * 0.001f * sr, 1.0f, static_cast<float> (tap2.size - 2))
                                  : msToSamples (time2);

    for (auto& tap : taps)
    {
        updateFilters (tap);
        const float levelDb = load (tap.bindings.level, 0.0f);
        tap.level = levelDb < kMuteBelowDb ? 0.0f : std::pow (10.0f, 0.05f * levelDb);
        tap.feedback = load (tap.bindings.feedback, 0.0f);
    }

    if (isSingle)
    {
        // Single mode copies tap 1's level and feedback to tap 2. It mutes tap 2 at zero width, so
        // only one tap is heard.
        tap2.level = width <= 0.0f ? 0.0f : tap1.level;
        tap2.feedback = tap1.feedback;
        // At full width, ±0.3 gives θ ≈ 0.550 rad. Tap 1 is then 0.852 left and 0.522 right, and
        // tap 2 the reverse.
        setPan (tap1, -kSinglePan * width);
        setPan (tap2, kSinglePan * width);
    }
    else
    {
        // Widths from 0.67 up pan the taps hard apart; a width of 0.335 gives positions ±0.5.
        const float spread = std::min (width / kHardPanWidth, 1.0f);
        setPan (tap1, -spread);
        setPan (tap2, spread);
    }

    // Only the targets are set here; renderTap advances each glide one step per sample.
    tap1.delaySmoother.setTargetValue (delay1);
    tap2.delaySmoother.setTargetValue (delay2);

    // In ping pong, the tap with the shorter (or equal) delay takes the dry input, so the first
    // echo is the earlier one.
    settings.inputTap = settings.mode == pingPong && delay1 > delay2 ? 1 : 0;

    const std::array<int, 2> styles { style1, style2 };
    for (size_t i = 0; i < styles.size(); ++i)
    {
        auto& block = settings.taps[i];
        block.style = styles[i];
        block.coloured = styles[i] >= 1 && styles[i] < kNumDelayStyles;
        // Only tap 2, and only outside single mode, is offset and decorrelated, so the two taps
        // differ in phase.
        block.decorrelate = i == 1 && ! isSingle;
    }

    return settings;
}

float MultiTapDelay::renderTap (DelayTap& tap, float input, const TapBlock& block, const DelaySaturation& saturation) noexcept
{
    tap.buffer[static_cast<size_t> (tap.writeIndex)] = input;

    float delay = tap.delaySmoother.getNextValue();
    if (block.decorrelate)
        delay = std::min (static_cast<float> (tap.size - 2), delay + tap2Offset);

    // The output may be decorrelated and saturated; the loop always carries the plain filtered
    // signal, so neither accumulates over the repeats.
    const float filtered = tap.filter (tap.readBehind (delay));
    const float shown = block.decorrelate ? decorrelator.process (filtered) : filtered;

    const float out = (block.coloured ? styleTables.styleOutput (tap.style, block.style, shown, saturation) : shown) * tap.level;
    const float loop = block.coloured ? styleTables.styleFeedback (tap.style, block.style, filtered) : filtered;
    // The clamp bounds the loop even with feedback above 1. The stored sample becomes part of the
    // next sample's input in renderSample.
    tap.feedbackSample = std::clamp (loop * tap.feedback, -kMaxFeedbackSample, kMaxFeedbackSample);

    tap.writeIndex = (tap.writeIndex + 1) & tap.mask;
    return out;
}

std::array<float, 2> MultiTapDelay::renderSample (float x, const BlockSettings& settings) noexcept
{
    std::array<float, 2> inputs;

    // Ping pong crosses the loops. The input tap gets the dry sample plus the other tap's
    // feedback, and the other tap gets only the input tap's feedback, so repeats alternate between
    // the taps.
    if (settings.mode == pingPong)
    {
        // Both inputs use the feedback left by the previous sample.
        const auto source = static_cast<size_t> (settings.inputTap);
        const auto other = 1 - source;
        inputs[source] = x + taps[other].feedbackSample;
        inputs[other] = taps[source].feedbackSample;
    }
    else
    {
        inputs[0] = x + taps[0].feedbackSample;
        inputs[1] = x + taps[1].feedbackSample;
    }

    return { renderTap (taps[0], inputs[0], settings.taps[0], settings.saturation),
             renderTap (taps[1], inputs[1], settings.taps[1], settings.saturation) };
}

bool MultiTapDelay::canRender (const juce::AudioBuffer<float>& buffer) const noexcept
{
    return taps[0].size > 0 && buffer.getNumSamples() > 0 && buffer.getNumChannels() > 0;
}

void MultiTapDelay::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (! canRender (buffer))
        return;

    const auto settings = readBlockSettings();
    auto* left = buffer.getWritePointer (0);
    auto* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : left;

    for (int n = 0; n < buffer.getNumSamples(); ++n)
    {
        const auto out = renderSample ((left[n] + right[n]) * 0.5f, settings);
        const float l = out[0] * taps[0].panL + out[1] * taps[1].panL;
        const float r = out[0] * taps[0].panR + out[1] * taps[1].panR;
        // Right is written first so that, when the pointers alias in a mono buffer, the channel
        // keeps the left mix.
        right[n] = r;
        left[n] = l;
    }

    finish (buffer);
}

void MultiTapDelay::renderTapsSeparately (juce::AudioBuffer<float>& buffer,
                                          juce::AudioBuffer<float>& tap1Scratch,
                                          juce::AudioBuffer<float>& tap2Scratch,
                                          bool symmetricMotion,
                                          StereoRotator& rotator1,
                                          StereoRotator& rotator2) noexcept
{
    if (! canRender (buffer))
        return;

    const int numSamples = buffer.getNumSamples();
    const auto fits = [numSamples] (const juce::AudioBuffer<float>& b) { return b.getNumChannels() >= 2 && b.getNumSamples() >= numSamples; };
    // Mono scratch buffers, or ones too short for the block, fall back to the panned mix of
    // process.
    if (! fits (tap1Scratch) || ! fits (tap2Scratch))
    {
        jassertfalse; // the scratch buffers must be stereo and hold a whole block
        process (buffer);
        return;
    }

    tap1Scratch.clear();
    tap2Scratch.clear();

    const auto settings = readBlockSettings();
    const auto* left = buffer.getReadPointer (0);
    const auto* right = buffer.getReadPointer (std::min (1, buffer.getNumChannels() - 1));
    auto* tap1L = tap1Scratch.getWritePointer (0);
    auto* tap1R = tap1Scratch.getWritePointer (1);
    auto* tap2L = tap2Scratch.getWritePointer (0);
    auto* tap2R = tap2Scratch.getWritePointer (1);

    for (int n = 0; n < numSamples; ++n)
    {
        const auto out = renderSample ((left[n] + right[n]) * 0.5f, settings);
        // Each scratch holds its tap unpanned, as identical left and right.
        tap1L[n] = tap1R[n] = out[0];
        tap2L[n] = tap2R[n] = out[1];
    }

    rotator1.setTempo (tempo);
    // Symmetric motion drives both scratch buffers from rotator1 alone; rotator2 is neither given
    // the tempo nor run.
    if (symmetricMotion)
    {
        rotator1.processMirrored (tap1Scratch, tap2Scratch, numSamples);
    }
    else
    {
        rotator2.setTempo (tempo);
        rotator1.process (tap1Scratch, numSamples);
        rotator2.process (tap2Scratch, numSamples);
    }

    // The buffer is rebuilt as the sum of the two rotated taps on its first two channels.
    buffer.clear();
    for (int ch = 0; ch < std::min (2, buffer.getNumChannels()); ++ch)
    {
        buffer.addFrom (ch, 0, tap1Scratch, ch, 0, numSamples);
        buffer.addFrom (ch, 0, tap2Scratch, ch, 0, numSamples);
    }

    finish (buffer);
}

void MultiTapDelay::finish (juce::AudioBuffer<float>& buffer) noexcept
{
    if (buffer.getNumChannels() >= 2 && widthParam != nullptr)
        widener.process (buffer, std::clamp (load (widthParam, 0.0f) / 100.0f, 0.0f, 1.0f));
}
} // namespace velvra
