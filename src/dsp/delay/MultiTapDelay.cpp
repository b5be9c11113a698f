/*
 * Renders the two-tap echo. Each block reads its parameters once in readBlockSettings; process or
 * renderTapsSeparately then walks the buffer in chunks of kChunk samples through renderChunk.
 * renderChunk fills member work arrays with the mono input, the per-sample glided delays, the line
 * outputs with their feedback, and the styled, levelled tap outputs. PING PONG goes through
 * renderLinesCrossed, which either splits reads from crossed writes or falls back to a per-sample
 * loop. Each DelayTap's line, write index, filters, feedback sample and smoother carry over from
 * chunk to chunk and from block to block, and finish applies the widener last.
 */
#include "dsp/delay/MultiTapDelay.h"

#include "dsp/motion/StereoRotator.h"
#include "dsp/common/TempoSync.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

namespace velvra
{
namespace
{
constexpr float kMaxTimeMs = 5000.0f;
// Each value fed back into a line is clamped to ±0.95. The clamp limits the sample, not the
// feedback amount.
constexpr float kMaxFeedbackSample = 0.95f;
// Levels below −22 dB mute the tap outright instead of going through the dB conversion.
constexpr float kMuteBelowDb = -22.0f;
constexpr float kSingleSpreadMs = 25.0f;   // hidden tap's extra delay at full width
constexpr float kSinglePan = 0.3f;         // SINGLE-mode pan positions at full width
constexpr float kHardPanWidth = 0.67f;     // DUAL/PING PONG width that pans the taps fully apart
constexpr double kTap2OffsetSeconds = 0.00035;
constexpr double kGlideSeconds = 0.05;

// Returns the parameter's value, or the fallback when bind found no such parameter.
float load (const std::atomic<float>* p, float fallback) noexcept
{
    return p != nullptr ? p->load (std::memory_order_relaxed) : fallback;
}

float feedbackFrom (float loop, float feedback) noexcept
{
    // Example: loop 2 with feedback 0.6 gives 1.2, clamped to 0.95.
    return std::clamp (loop * feedback, -kMaxFeedbackSample, kMaxFeedbackSample);
}

// The feedback treatment of a line in a style known at compile time; Digital passes W unchanged.
struct PlainFeedback
{
    // Offers the same constructor, begin, call and save shape as DelayStyleTables::Feedback, so
    // the line templates can use either type.
    PlainFeedback (const DelayStyleTables&, const DelayStyleState&) noexcept {}
    void begin (int) const noexcept {}
    float operator() (float w) const noexcept { return w; }
    void save (DelayStyleState&) const noexcept {}
};

template <int StyleIndex>
struct LineFeedback
{
    using Type = DelayStyleTables::Feedback<StyleIndex>;
};

template <>
struct LineFeedback<digitalStyle>
{
    using Type = PlainFeedback;
};

// Calls visit with the style number as a compile-time constant; anything not coloured is Digital.
template <typename Visit>
void withLineStyle (int style, Visit&& visit) noexcept
{
    switch (style)
    {
        case studioTapeStyle: visit (std::integral_constant<int, studioTapeStyle> {}); break;
        case oldTapeStyle:    visit (std::integral_constant<int, oldTapeStyle> {}); break;
        case tubeStyle:       visit (std::integral_constant<int, tubeStyle> {}); break;
        case loFiStyle:       visit (std::integral_constant<int, loFiStyle> {}); break;
        default:              visit (std::integral_constant<int, digitalStyle> {}); break;
    }
}

// Equal-power pan for a position p in [-1, 1] (left .. right).
void setPan (DelayTap& tap, float position) noexcept
{
    // Maps p in −1..1 to θ in 0..π/2, so panL² + panR² = 1 everywhere. At p = 0 both gains are
    // about 0.707.
    const float theta = (position + 1.0f) * juce::MathConstants<float>::pi * 0.25f;
    tap.panL = std::cos (theta);
    tap.panR = std::sin (theta);
}
} // namespace

void MultiTapDelay::Decorrelator::process (float* samples, int numSamples) noexcept
{
    // State is copied to locals for the loop and written back afterwards, so the filter memory
    // carries over between chunks.
    auto inputs = x1;
    auto outputs = y1;

    for (int n = 0; n < numSamples; ++n)
    {
        float signal = samples[n];

        for (size_t k = 0; k < kDecorrelatorCoeffs.size(); ++k)
        {
            const float a = kDecorrelatorCoeffs[k];
            // First-order all-pass: y[n] = −a·x[n] + x[n−1] + a·y[n−1]. Each stage's output feeds
            // the next stage.
            const float out = -a * signal + inputs[k] + a * outputs[k];
            inputs[k] = signal + DelayTap::kAntiDenormal;
            outputs[k] = out + DelayTap::kAntiDenormal;
            signal = out;
        }

        samples[n] = signal;
    }

    x1 = inputs;
    y1 = outputs;
}

MultiTapDelay::MultiTapDelay() noexcept
{
    // prepare sets both indices again; this constructor makes tap 2's index valid before prepare
    // runs.
    taps[1].tapIndex = 1;
}

void MultiTapDelay::bind (const juce::AudioProcessorValueTreeState& parameters)
{
    for (size_t i = 0; i < taps.size(); ++i)
    {
        // Builds ids such as "tap1_time_ms" and "tap2_level".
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

    // Example: at 48 kHz, 240004 rounds up to 262144, so mask = length − 1 wraps the write and
    // read indices.
    const int lineLength = juce::nextPowerOfTwo (static_cast<int> (5.0 * sampleRate) + 4);

    for (size_t i = 0; i < taps.size(); ++i)
    {
        auto& tap = taps[i];
        tap.tapIndex = static_cast<int> (i);

        // A line that already has this length skips the reallocation below.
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

        // The glide lasts floor(0.05 × rate) samples, 2205 at 44.1 kHz.
        tap.delaySmoother.reset (static_cast<int> (std::floor (kGlideSeconds * sampleRate)));
        // A smoother with no positive target yet is set straight to the current tap time, so the
        // first block does not glide up from zero.
        if (tap.delaySmoother.getTargetValue() <= 0.0f)
        {
            const float delay = msToSamples (tapTimeMs (tap));
            if (delay > 0.0f)
                tap.delaySmoother.setCurrentAndTargetValue (delay);
        }

        // −1 never equals a clamped cutoff, so updateFilters recomputes both coefficients on the
        // next block.
        tap.hpfFreqCache = tap.lpfFreqCache = -1.0f;
    }

    // Example: at 48 kHz the offset is 16.8 samples.
    tap2Offset = static_cast<float> (kTap2OffsetSeconds * sampleRate);
    decorrelator = {};

    widener.prepare (sampleRate);
    styleTables.prepare (sampleRate);
}

float MultiTapDelay::tapTimeMs (const DelayTap& tap) const noexcept
{
    const auto& b = tap.bindings;

    // Uses the synced time only when sync is on and the tempo is positive. Division index 3 is
    // used when no division parameter is bound; otherwise the free time applies, 250 ms when
    // unbound.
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
    // Example: 250 ms at 48 kHz gives 12000 samples; 0 ms clamps to 1000/48000 ms, which is one
    // sample.
    return std::clamp (ms, 1000.0f / sr, kMaxTimeMs) * 0.001f * sr;
}

void MultiTapDelay::updateFilters (DelayTap& tap) noexcept
{
    const double twoPiOverRate = juce::MathConstants<double>::twoPi / sampleRate;

    const float hpf = std::clamp (load (tap.bindings.hpf, 20.0f), 20.0f, 2000.0f);
    // The exact-compare cache recomputes only when the clamped cutoff changes.
    if (! juce::exactlyEqual (hpf, tap.hpfFreqCache))
    {
        // The pole is approximated as 1 − 2πf/fs and clamped below 1: 20 Hz at 44.1 kHz gives
        // about 0.99715.
        tap.filters.hpfCoeff = static_cast<float> (std::clamp (1.0 - twoPiOverRate * hpf, 0.0, 0.9999));
        tap.hpfFreqCache = hpf;
    }

    const float lpf = std::clamp (load (tap.bindings.lpf, 20000.0f), 1000.0f, 20000.0f);
    if (! juce::exactlyEqual (lpf, tap.lpfFreqCache))
    {
        // Coefficient 1 − e^(−2πf/fs): 20 kHz at 44.1 kHz gives about 0.942.
        tap.filters.lpfCoeff = static_cast<float> (std::clamp (1.0 - std::exp (-twoPiOverRate * lpf), 0.0, 1.0));
        tap.lpfFreqCache = lpf;
    }
}

MultiTapDelay::BlockSettings MultiTapDelay::readBlockSettings() noexcept
{
    BlockSettings settings;
    auto& tap1 = taps[0];
    auto& tap2 = taps[1];

    // Out-of-range mode values clamp to 0..2. The fallback when unbound is DUAL.
    settings.mode = std::clamp (static_cast<int> (load (modeParam, static_cast<float> (dual))), 0, 2);
    const bool isSingle = settings.mode == single;
    const float width = std::clamp (load (widthParam, 50.0f), 0.0f, 100.0f) / 100.0f;

    const int style1 = static_cast<int> (load (styleParam, 0.0f));
    // SINGLE renders the hidden line in tap 1's style.
    const int style2 = isSingle ? style1 : static_cast<int> (load (style2Param, 0.0f));
    settings.saturation = DelaySaturation::fromAmount (std::clamp (load (saturationParam, 0.3f), 0.0f, 1.0f));

    float time2 = tapTimeMs (tap2);
    if (settings.mode == pingPong)
        time2 *= 1.0f + 0.5f * width;

    const auto sr = static_cast<float> (sampleRate);
    const float delay1 = msToSamples (tapTimeMs (tap1));
    // The hidden line trails tap 1 by up to 25 ms scaled by width (1200 samples at 48 kHz and full
    // width), capped at the line's size − 2.
    const float delay2 = isSingle ? std::clamp (delay1 + kSingleSpreadMs * width * 0.001f * sr, 1.0f, static_cast<float> (tap2.size - 2))
                                  : msToSamples (time2);

    for (auto& tap : taps)
    {
        updateFilters (tap);
        const float levelDb = load (tap.bindings.level, 0.0f);
        // Example: −6 dB gives 10^−0.3 ≈ 0.501.
        tap.level = levelDb < kMuteBelowDb ? 0.0f : std::pow (10.0f, 0.05f * levelDb);
        tap.feedback = load (tap.bindings.feedback, 0.0f);
    }

    if (isSingle)
    {
        // The hidden line copies tap 1's level and feedback and is muted at zero width.
        tap2.level = width <= 0.0f ? 0.0f : tap1.level;
        tap2.feedback = tap1.feedback;
        setPan (tap1, -kSinglePan * width);
        setPan (tap2, kSinglePan * width);
    }
    else
    {
        // Example: width 0.335 gives spread 0.5; any width of 0.67 or more pans the taps fully
        // apart.
        const float spread = std::min (width / kHardPanWidth, 1.0f);
        setPan (tap1, -spread);
        setPan (tap2, spread);
    }

    tap1.delaySmoother.setTargetValue (delay1);
    tap2.delaySmoother.setTargetValue (delay2);

    // The shorter line takes the input; with equal delays tap 1 does.
    settings.inputTap = settings.mode == pingPong && delay1 > delay2 ? 1 : 0;

    const std::array<int, 2> styles { style1, style2 };
    for (size_t i = 0; i < styles.size(); ++i)
    {
        auto& block = settings.taps[i];
        block.style = styles[i];
        // Style indices outside 1 .. kNumDelayStyles − 1 render as Digital.
        block.coloured = styles[i] >= 1 && styles[i] < kNumDelayStyles;
        block.decorrelate = i == 1 && ! isSingle;
    }

    return settings;
}

void MultiTapDelay::nextDelays (DelayTap& tap, const TapBlock& block, float* lineDelays, int numSamples) noexcept
{
    const auto longest = static_cast<float> (tap.size - 2);

    for (int n = 0; n < numSamples; ++n)
    {
        // The glide advances one step per sample. The decorrelated tap reads tap2Offset further
        // back, capped at size − 2.
        const float delay = tap.delaySmoother.getNextValue();
        lineDelays[n] = block.decorrelate ? std::min (longest, delay + tap2Offset) : delay;
    }
}

// One line fed from the mono input and its own feedback. The loop always carries the plain
// filtered signal, so the output treatments never accumulate over the repeats.
template <int StyleIndex>
void MultiTapDelay::renderLineInStyle (DelayTap& tap, const float* lineDelays, float* plain, int numSamples) noexcept
{
    float* line = tap.buffer.data();
    const int mask = tap.mask;
    const float feedback = tap.feedback;
    // The write position and filters are worked on in locals and stored back after the loop.
    int write = tap.writeIndex;
    float feedbackSample = tap.feedbackSample;
    auto filters = tap.filters;
    typename LineFeedback<StyleIndex>::Type treatment (styleTables, tap.style);
    treatment.begin (numSamples);

    for (int n = 0; n < numSamples; ++n)
    {
        // The line is written before it is read. The fed-back part is the value computed from the
        // previous sample, carried in feedbackSample.
        line[write] = mono[static_cast<size_t> (n)] + feedbackSample;
        const float w = filters.process (DelayTap::readBehind (line, mask, write, lineDelays[n]));
        plain[n] = w;
        // The feedback treatment shapes only what goes back into the line; plain keeps the
        // untreated filtered value.
        feedbackSample = feedbackFrom (treatment (w), feedback);
        write = (write + 1) & mask;
    }

    treatment.save (tap.style);
    tap.filters = filters;
    tap.feedbackSample = feedbackSample;
    tap.writeIndex = write;
}

void MultiTapDelay::renderLine (size_t tapIndex, const TapBlock& block, int numSamples) noexcept
{
    // The lambda receives an integral_constant, so decltype(style)::value picks the template
    // instance at compile time.
    withLineStyle (block.coloured ? block.style : digitalStyle, [&] (auto style)
                   { renderLineInStyle<decltype (style)::value> (taps[tapIndex], delays[tapIndex].data(), filtered[tapIndex].data(), numSamples); });
}

// The reads, filters and feedback treatment of a line over a chunk whose reads all lie before
// it, so nothing is written: the writes follow once the other line's feedback is known.
template <int StyleIndex>
void MultiTapDelay::readLineInStyle (DelayTap& tap, const float* lineDelays, float* plain, float* fed, int numSamples) noexcept
{
    const float* line = tap.buffer.data();
    const int mask = tap.mask;
    const float feedback = tap.feedback;
    // The write index advances only locally and tap.writeIndex stays put, so the crossed write
    // loop starts from the same position.
    int write = tap.writeIndex;
    auto filters = tap.filters;
    typename LineFeedback<StyleIndex>::Type treatment (styleTables, tap.style);
    treatment.begin (numSamples);

    for (int n = 0; n < numSamples; ++n)
    {
        const float w = filters.process (DelayTap::readBehind (line, mask, write, lineDelays[n]));
        plain[n] = w;
        // Stores each sample's feedback for the crossed writes that follow.
        fed[n] = feedbackFrom (treatment (w), feedback);
        write = (write + 1) & mask;
    }

    treatment.save (tap.style);
    tap.filters = filters;
}

// True when every read of both lines in the chunk lies at least the chunk's length behind.
bool MultiTapDelay::readsOnlyEarlierChunks (int numSamples) const noexcept
{
    float shortest = std::numeric_limits<float>::max();
    for (const auto& lineDelays : delays)
        for (int n = 0; n < numSamples; ++n)
            shortest = std::min (shortest, lineDelays[static_cast<size_t> (n)]);
    // Example: in a 32-sample chunk, a delay of 20 would read samples written in this chunk, so
    // the method returns false.
    return shortest >= static_cast<float> (numSamples);
}

// PING PONG: the shorter line takes the input and each line takes the other's feedback. Both
// inputs use the feedback left by the previous sample. When the lines read only behind the
// chunk, each line runs alone and the crossed writes follow; otherwise both advance together.
void MultiTapDelay::renderLinesCrossed (const BlockSettings& settings, int numSamples) noexcept
{
    if (! readsOnlyEarlierChunks (numSamples))
    {
        renderLinesCrossedBySample (settings, numSamples);
        return;
    }

    for (size_t t = 0; t < taps.size(); ++t)
    {
        const auto& block = settings.taps[t];
        withLineStyle (block.coloured ? block.style : digitalStyle, [&] (auto style)
                       { readLineInStyle<decltype (style)::value> (taps[t], delays[t].data(), filtered[t].data(), fedBack[t].data(), numSamples); });
    }

    const auto source = static_cast<size_t> (settings.inputTap);
    const auto other = 1 - source;
    auto& from = taps[source];
    auto& to = taps[other];
    const float* fromFed = fedBack[source].data();
    const float* toFed = fedBack[other].data();
    float fromFeedback = from.feedbackSample, toFeedback = to.feedbackSample;

    for (int n = 0; n < numSamples; ++n)
    {
        // The source line takes the mono input plus the other line's feedback, and the other line
        // takes only the source's feedback.
        from.buffer[static_cast<size_t> (from.writeIndex)] = mono[static_cast<size_t> (n)] + toFeedback;
        to.buffer[static_cast<size_t> (to.writeIndex)] = fromFeedback;
        from.writeIndex = (from.writeIndex + 1) & from.mask;
        to.writeIndex = (to.writeIndex + 1) & to.mask;
        // Feedback computed at sample n is written at n + 1, the same timing as the per-sample
        // path.
        fromFeedback = fromFed[n];
        toFeedback = toFed[n];
    }

    // The last fed values become the first writes of the next chunk.
    from.feedbackSample = fromFeedback;
    to.feedbackSample = toFeedback;
}

void MultiTapDelay::renderLinesCrossedBySample (const BlockSettings& settings, int numSamples) noexcept
{
    const auto source = static_cast<size_t> (settings.inputTap);
    const auto other = 1 - source;

    for (int n = 0; n < numSamples; ++n)
    {
        const auto k = static_cast<size_t> (n);
        std::array<float, 2> inputs;
        // Both inputs are formed before either line updates, so each uses the other's feedback
        // from the previous sample.
        inputs[source] = mono[k] + taps[other].feedbackSample;
        inputs[other] = taps[source].feedbackSample;

        for (size_t t = 0; t < taps.size(); ++t)
        {
            auto& tap = taps[t];
            const auto& block = settings.taps[t];
            tap.buffer[static_cast<size_t> (tap.writeIndex)] = inputs[t];
            const float w = tap.filters.process (DelayTap::readBehind (tap.buffer.data(), tap.mask, tap.writeIndex, delays[t][k]));
            filtered[t][k] = w;
            // Coloured styles run styleFeedback per sample here instead of a Feedback object.
            const float loop = block.coloured ? styleTables.styleFeedback (tap.style, block.style, w) : w;
            tap.feedbackSample = feedbackFrom (loop, tap.feedback);
            tap.writeIndex = (tap.writeIndex + 1) & tap.mask;
        }
    }
}

// The taps' outputs before panning: their plain filtered signals, tap 2's decorrelated outside
// SINGLE, coloured and saturated by their styles, times their levels.
void MultiTapDelay::renderOutputs (const BlockSettings& settings, int numSamples) noexcept
{
    for (size_t t = 0; t < taps.size(); ++t)
    {
        // outputs gets a copy, so filtered still holds the plain signal that styleOutputPair
        // receives alongside it.
        std::copy_n (filtered[t].data(), numSamples, outputs[t].data());
        if (settings.taps[t].decorrelate)
            decorrelator.process (outputs[t].data(), numSamples);
    }

    std::array<DelayStyleTables::OutputLane, 2> lanes;
    for (size_t t = 0; t < taps.size(); ++t)
        lanes[t] = { &taps[t].style, settings.taps[t].coloured ? settings.taps[t].style : digitalStyle, outputs[t].data(), filtered[t].data() };
    // Both taps go through one call that shares the block's saturation setting.
    styleTables.styleOutputPair (lanes, numSamples, settings.saturation);

    for (size_t t = 0; t < taps.size(); ++t)
    {
        const float level = taps[t].level;
        float* out = outputs[t].data();
        for (int n = 0; n < numSamples; ++n)
            out[n] *= level;
    }
}

void MultiTapDelay::renderChunk (const float* left, const float* right, int numSamples, const BlockSettings& settings) noexcept
{
    for (int n = 0; n < numSamples; ++n)
        mono[static_cast<size_t> (n)] = (left[n] + right[n]) * 0.5f;

    for (size_t t = 0; t < taps.size(); ++t)
        nextDelays (taps[t], settings.taps[t], delays[t].data(), numSamples);

    if (settings.mode == pingPong)
    {
        renderLinesCrossed (settings, numSamples);
    }
    else
    {
        // In these modes the lines share no state, so the order of these two calls does not change
        // the result.
        renderLine (0, settings.taps[0], numSamples);
        renderLine (1, settings.taps[1], numSamples);
    }

    renderOutputs (settings, numSamples);
}

bool MultiTapDelay::canRender (const juce::AudioBuffer<float>& buffer) const noexcept
{
    // A zero line size means prepare has not run.
    return taps[0].size > 0 && buffer.getNumSamples() > 0 && buffer.getNumChannels() > 0;
}

void MultiTapDelay::process (juce::AudioBuffer<float>& buffer) noexcept
{
    if (! canRender (buffer))
        return;

    const auto settings = readBlockSettings();
    auto* left = buffer.getWritePointer (0);
    // In a mono buffer, right aliases left.
    auto* right = buffer.getNumChannels() > 1 ? buffer.getWritePointer (1) : left;

    // The pans are set once per block in readBlockSettings.
    const float panL1 = taps[0].panL, panR1 = taps[0].panR;
    const float panL2 = taps[1].panL, panR2 = taps[1].panR;

    for (int start = 0; start < buffer.getNumSamples(); start += kChunk)
    {
        const int numSamples = std::min (kChunk, buffer.getNumSamples() - start);
        renderChunk (left + start, right + start, numSamples, settings);

        const float* out1 = outputs[0].data();
        const float* out2 = outputs[1].data();
        float* l = left + start;
        float* r = right + start;

        for (int n = 0; n < numSamples; ++n)
        {
            const float lOut = out1[n] * panL1 + out2[n] * panL2;
            const float rOut = out1[n] * panR1 + out2[n] * panR2;
            // When right aliases left, the later write to l keeps the left mix.
            r[n] = rOut;
            l[n] = lOut;
        }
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
    // The scratch buffers must be stereo and at least one block long.
    const auto fits = [numSamples] (const juce::AudioBuffer<float>& b) { return b.getNumChannels() >= 2 && b.getNumSamples() >= numSamples; };
    if (! fits (tap1Scratch) || ! fits (tap2Scratch))
    {
        jassertfalse; // the scratch buffers must be stereo and hold a whole block
        // Falls back to the panned render, leaving the scratch buffers untouched.
        process (buffer);
        return;
    }

    tap1Scratch.clear();
    tap2Scratch.clear();

    const auto settings = readBlockSettings();
    const auto* left = buffer.getReadPointer (0);
    // A mono buffer reads channel 0 twice.
    const auto* right = buffer.getReadPointer (std::min (1, buffer.getNumChannels() - 1));
    auto* tap1L = tap1Scratch.getWritePointer (0);
    auto* tap1R = tap1Scratch.getWritePointer (1);
    auto* tap2L = tap2Scratch.getWritePointer (0);
    auto* tap2R = tap2Scratch.getWritePointer (1);

    for (int start = 0; start < numSamples; start += kChunk)
    {
        const int n = std::min (kChunk, numSamples - start);
        renderChunk (left + start, right + start, n, settings);
        // Each tap is written unpanned, with the same value in both scratch channels.
        std::copy_n (outputs[0].data(), n, tap1L + start);
        std::copy_n (outputs[0].data(), n, tap1R + start);
        std::copy_n (outputs[1].data(), n, tap2L + start);
        std::copy_n (outputs[1].data(), n, tap2R + start);
    }

    rotator1.setTempo (tempo);
    if (symmetricMotion)
    {
        // Symmetric motion drives both taps from rotator1 alone; rotator2 gets no tempo and is not
        // run.
        rotator1.processMirrored (tap1Scratch, tap2Scratch, numSamples);
    }
    else
    {
        rotator2.setTempo (tempo);
        rotator1.process (tap1Scratch, numSamples);
        rotator2.process (tap2Scratch, numSamples);
    }

    // Only the first two channels receive the sum; any further channels stay cleared.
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
