/*
 * Moves the stereo image of a buffer with a modulator that steps once per sample and keeps its
 * state across blocks. readBlockSettings reads the bound parameters once per block. nextPosition
 * advances the main, secondary and chaos phases and returns a quantised, slew-limited position.
 * process turns that position into a rotation angle, crossfading over sudden jumps, and
 * processMirrored turns it into opposite pans of two taps. prepare must run before either form
 * acts.
 */
#include "dsp/motion/StereoRotator.h"

#include "dsp/common/TempoSync.h"

#include <algorithm>
#include <cmath>

namespace velvra
{
namespace
{
constexpr double kTwoPi = juce::MathConstants<double>::twoPi;
constexpr float kQuarterPi = juce::MathConstants<float>::pi * 0.25f;
constexpr float kSqrt2 = juce::MathConstants<float>::sqrt2;
constexpr double kMinRateHz = 0.001;
constexpr float kJumpThreshold = 0.15f; // radians between two samples that count as a jump

float readOr (const std::atomic<float>* parameter, float fallback) noexcept
{
    return parameter != nullptr ? parameter->load (std::memory_order_relaxed) : fallback;
}

// Equal-power pan of the mono sum of a stereo sample pair: theta 0 is hard left, π/2 hard
// right, π/4 centre (where the pair comes back unchanged).
void panMonoSum (float& left, float& right, float theta) noexcept
{
    const float mono = (left + right) * 0.5f;
    left = std::cos (theta) * mono * kSqrt2;
    right = std::sin (theta) * mono * kSqrt2;
}
} // namespace

StereoRotator::StereoRotator()
{
    reset (0.0);
}

void StereoRotator::bind (const juce::AudioProcessorValueTreeState& parameters, const ParameterIds& ids)
{
    // Null IDs, such as rotator 2's modifier, leave the pointer null, so readOr's fallback
    // applies.
    const auto raw = [&parameters] (const char* id) { return id != nullptr ? parameters.getRawParameterValue (id) : nullptr; };

    rateParam = raw (ids.rate);
    depthParam = raw (ids.depth);
    chaosParam = raw (ids.chaos);
    waveformParam = raw (ids.waveform);
    syncParam = raw (ids.sync);
    divisionParam = raw (ids.division);
    modifierParam = raw (ids.divisionModifier);
    secondaryRateParam = raw (ids.secondaryRate);
    secondaryDepthParam = raw (ids.secondaryDepth);
    smoothnessParam = raw (ids.smoothness);
}

void StereoRotator::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    reset (0.0);
    enabled = true;
}

void StereoRotator::reset (double startPhase) noexcept
{
    phase = startPhase;
    heldRandom = 0.0f;
    secondaryPhase = 0.0;
    chaosPhase = 0.0;
    // Draws a fresh chaos target, so the same seed before reset repeats the walk.
    chaosValue = draw();
    position = 0.0f;
    lastAngle = 0.0f;
    lastCos = 1.0f;
    lastSin = 0.0f;
    crossfade = 0.0f;
    crossfadeStep = 0.0f;
}

float StereoRotator::draw() noexcept
{
    return 2.0f * random.nextFloat() - 1.0f;
}

StereoRotator::BlockSettings StereoRotator::readBlockSettings() const noexcept
{
    BlockSettings s {};
    s.depth = readOr (depthParam, 0.5f);
    s.chaos = readOr (chaosParam, 0.0f);
    s.waveform = static_cast<int> (readOr (waveformParam, 0.0f));
    s.secondaryDepth = readOr (secondaryDepthParam, 0.2f);
    s.smoothness = readOr (smoothnessParam, 0.0f);

    // Quantisation step: 2/3 at smoothness 0 (five levels), finer as smoothness rises.
    const float g = std::pow (2.0f, 6.0f * s.smoothness);
    // At smoothness 0.5, g = 8 and the step is 2/31 ≈ 0.065. At smoothness 1 the step is still
    // computed, but nextPosition skips quantising.
    s.step = 4.0f * g > 1.0f ? 2.0f / (4.0f * g - 1.0f) : 2.0f;

    auto rate = static_cast<double> (readOr (rateParam, 0.3f));
    if (readOr (syncParam, 0.0f) > 0.5f)
        rate = tempo::syncedRotatorRateHz (tempo, tempo::divisionIndex (readOr (divisionParam, 4.0f)),
                                           tempo::modifierFactor (modifierParam));

    s.base = std::max (rate, kMinRateHz);
    // Largest position change per sample: at 48 kHz, 2/48 ≈ 0.042, so a −1 → +1 swing takes 48
    // samples.
    s.slew = static_cast<float> (2.0 / (sampleRate * 0.001));
    s.secondaryIncrement = std::max (static_cast<double> (readOr (secondaryRateParam, 0.15f)), kMinRateHz) / sampleRate;
    // At chaos 0 new chaos targets come at the main rate; at chaos 1 they come eight times as
    // often.
    s.chaosIncrement = (1.0 + 7.0 * static_cast<double> (s.chaos)) * s.base / sampleRate;
    return s;
}

float StereoRotator::waveformValue (int waveform) const noexcept
{
    switch (waveform)
    {
        // Triangle: phase 0 gives −1, 0.25 gives 0 and 0.5 gives +1, falling back to −1 at 1.
        case 1: return static_cast<float> (phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
        case 2: return heldRandom;
        default: return static_cast<float> (std::sin (kTwoPi * phase));
    }
}

float StereoRotator::nextPosition (const BlockSettings& s) noexcept
{
    const double wobble = std::sin (kTwoPi * secondaryPhase);
    secondaryPhase += s.secondaryIncrement;
    if (secondaryPhase >= 1.0)
        secondaryPhase -= 1.0;

    // With secondary depth 0.2 the wobble swings the speed between 0.8 and 1.2 times the base
    // rate; the floor keeps it positive when the depth exceeds 1.
    const double speed = std::max ((1.0 + wobble * static_cast<double> (s.secondaryDepth)) * s.base, kMinRateHz);

    // Chaos blends the waveform into the random walk: 0 is all waveform, 1 all chaos.
    float target = chaosValue * s.chaos + waveformValue (s.waveform) * (1.0f - s.chaos);

    if (s.smoothness < 1.0f)
        target = std::clamp (std::round (target / s.step) * s.step, -1.0f, 1.0f);

    if (target - position > s.slew)
        target = position + s.slew;
    else if (target - position < -s.slew)
        target = position - s.slew;
    position = target;

    // Phases advance after the value is taken, so the first sample after reset uses startPhase.
    phase += speed / sampleRate;
    if (phase >= 1.0)
    {
        phase -= 1.0;
        heldRandom = draw();
    }

    chaosPhase += s.chaosIncrement;
    if (chaosPhase >= 1.0)
    {
        chaosPhase -= 1.0;
        chaosValue = draw();
    }

    return position;
}

void StereoRotator::process (juce::AudioBuffer<float>& buffer) noexcept
{
    process (buffer, buffer.getNumSamples());
}

void StereoRotator::process (juce::AudioBuffer<float>& buffer, int numSamples) noexcept
{
    numSamples = std::min (numSamples, buffer.getNumSamples());
    if (! enabled || numSamples <= 0 || buffer.getNumChannels() < 2)
        return;

    const auto settings = readBlockSettings();
    float* left = buffer.getWritePointer (0);
    float* right = buffer.getWritePointer (1);

    for (int i = 0; i < numSamples; ++i)
    {
        // At depth 1 the angle sweeps ±π/4; position 0 leaves the pair as it is.
        const float angle = nextPosition (settings) * settings.depth * kQuarterPi;
        const float c = std::cos (angle);
        const float s = std::sin (angle);

        const float jump = std::abs (angle - lastAngle);
        // A fade starts only when none is running, so fadeFrom stays fixed until that fade ends.
        // At 48 kHz and depth 1 the slew keeps angle steps near 0.033 rad, so jumps come mostly
        // from depth changing between blocks.
        if (jump > kJumpThreshold && crossfade <= 0.0f)
        {
            crossfade = 1.0f;
            // Larger jumps fade longer: over 0.6 rad takes 512 samples, over 0.3 rad 256,
            // otherwise 96.
            crossfadeStep = jump > 0.6f ? 1.0f / 512.0f : (jump > 0.3f ? 1.0f / 256.0f : 1.0f / 96.0f);
            fadeFromCos = lastCos;
            fadeFromSin = lastSin;
        }

        const float l = left[i];
        const float r = right[i];
        const float rotatedL = l * c - r * s;
        const float rotatedR = l * s + r * c;

        if (crossfade > 0.0f)
        {
            // Blends the old rotation's output with the new one's, weighted by crossfade as it
            // falls from 1 to 0.
            left[i] = (l * fadeFromCos - r * fadeFromSin) * crossfade + rotatedL * (1.0f - crossfade);
            right[i] = (l * fadeFromSin + r * fadeFromCos) * crossfade + rotatedR * (1.0f - crossfade);
            crossfade = std::max (0.0f, crossfade - crossfadeStep);
        }
        else
        {
            left[i] = rotatedL;
            right[i] = rotatedR;
        }

        lastAngle = angle;
        lastCos = c;
        lastSin = s;
    }
}

// Neither lastAngle nor the crossfade is updated here, so the next process call compares against
// the angle process last produced.
void StereoRotator::processMirrored (juce::AudioBuffer<float>& tap1, juce::AudioBuffer<float>& tap2, int numSamples) noexcept
{
    numSamples = std::min ({ numSamples, tap1.getNumSamples(), tap2.getNumSamples() });
    if (! enabled || numSamples <= 0 || tap1.getNumChannels() < 2 || tap2.getNumChannels() < 2)
        return;

    const auto settings = readBlockSettings();
    float* l1 = tap1.getWritePointer (0);
    float* r1 = tap1.getWritePointer (1);
    float* l2 = tap2.getWritePointer (0);
    float* r2 = tap2.getWritePointer (1);

    for (int i = 0; i < numSamples; ++i)
    {
        // Clamped so both pan angles stay within 0 to π/2 whatever the depth.
        const float p = std::clamp (nextPosition (settings) * settings.depth, -1.0f, 1.0f);
        panMonoSum (l1[i], r1[i], (p + 1.0f) * kQuarterPi);
        // Tap 2 takes the opposite position: p = 0.5 puts tap 1 at 3π/8 and tap 2 at π/8.
        panMonoSum (l2[i], r2[i], (1.0f - p) * kQuarterPi);
    }
}
} // namespace velvra
