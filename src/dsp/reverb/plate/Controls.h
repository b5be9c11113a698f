// How the reverb module's user controls become the plate's normalised controls, and the
// plate's preparation with the module's fixed settings. The mappings are pure functions,
// callable from any thread; prepare allocates (its silent pre-roll block) and runs on the
// preparing thread only.
//
// Units: decay in seconds, pre-delay in milliseconds, size and damping 0..1.
#pragma once

#include "dsp/reverb/plate/MVerb.h"

#include <algorithm>
#include <vector>

namespace velvra::plate
{
inline constexpr float kBandwidth = 0.9f; // input band limit 16660 Hz
inline constexpr float kDensity = 0.7f;
inline constexpr float kSize = 0.5725f;
inline constexpr float kEarlyMixAtPreparation = 0.5f;

// Decay time to the tank's normalised decay; 0.1 s and below give the shortest tail.
inline float decayFactor (float decaySeconds) noexcept
{
    return std::clamp (1.0f - 0.8619048f / std::max (decaySeconds, 0.1f), 0.0f, 0.98f);
}

// Damping 0..1 to the normalised damping cutoff: about 18408 Hz at 0 down to 1020 Hz at 1.
inline float dampingFactor (float damping) noexcept
{
    return 1.0f - (0.945f * damping + 0.005f);
}

// Pre-delay ms to the normalised pre-delay: the 150 ms end of the control gives 200 ms.
inline float preDelayFactor (float preDelayMs) noexcept
{
    return std::clamp (preDelayMs / 150.0f, 0.0f, 1.0f);
}
// The user controls the plate follows; the defaults are the module's values for unbound
// parameters.
struct Controls
{
    float size = 0.5f; // 0 early reflections only .. 1 tank only
    float decaySeconds = 8.0f;
    float damping = 0.0f;
    float preDelayMs = 0.0f;
};

inline void apply (MVerb<float>& plate, const Controls& controls) noexcept
{
    plate.setParameter (MVerb<float>::Parameter::earlyMix, controls.size);
    plate.setParameter (MVerb<float>::Parameter::decay, decayFactor (controls.decaySeconds));
    plate.setParameter (MVerb<float>::Parameter::dampingFreq, dampingFactor (controls.damping));
    plate.setParameter (MVerb<float>::Parameter::preDelay, preDelayFactor (controls.preDelayMs));
}

// Sets the rate, resets, gives the plate its fixed settings and the controls, then runs one
// silent block of the host block size so the per-block glides start settled.
inline void prepare (MVerb<float>& plate, double sampleRate, int blockSize, const Controls& controls)
{
    using P = MVerb<float>::Parameter;

    plate.setSampleRate (static_cast<float> (sampleRate));
    plate.setParameter (P::gain, 1.0f);
    plate.setParameter (P::mix, 1.0f);
    plate.setParameter (P::earlyMix, kEarlyMixAtPreparation);
    plate.setParameter (P::bandwidthFreq, kBandwidth);
    plate.setParameter (P::size, kSize);
    plate.setParameter (P::density, kDensity);
    apply (plate, controls);

    const auto length = static_cast<size_t> (std::max (blockSize, 0));
    std::vector<float> silenceL (length, 0.0f), silenceR (length, 0.0f);
    float* channels[] { silenceL.data(), silenceR.data() };
    plate.process (channels, channels, static_cast<int> (length));
}
} // namespace velvra::plate
