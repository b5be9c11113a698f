/*
 * Reads the reverb controls from parameter atomics into one ReverbControls snapshot, falling back
 * to the struct's defaults for any unbound pointer. Snapshots can be compared so that the engine
 * reconfigures only on change.
 */
#include "dsp/reverb/ReverbControls.h"

#include <algorithm>

namespace velvra
{
namespace
{
float load (const std::atomic<float>* p, float fallback) noexcept
{
    // These are relaxed loads: each control is read on its own, so a block may pair an old value
    // of one control with a new value of another.
    return p != nullptr ? p->load (std::memory_order_relaxed) : fallback;
}
} // namespace

bool ReverbControls::sameCloudSeedControls (const ReverbControls& other) const noexcept
{
    // Exact comparison: any change, however small, counts as different and triggers a reconfigure.
    const auto same = [] (float a, float b) { return juce::exactlyEqual (a, b); };

    return style == other.style && same (size, other.size) && same (decaySeconds, other.decaySeconds)
           && same (diffusion, other.diffusion) && same (damping, other.damping)
           && same (preDelayMs, other.preDelayMs) && same (lowCutHz, other.lowCutHz)
           && same (highCutHz, other.highCutHz);
}

ReverbParameterPointers ReverbParameterPointers::bind (const juce::AudioProcessorValueTreeState& tree)
{
    ReverbParameterPointers p;
    p.size = tree.getRawParameterValue ("reverb_size");
    p.decay = tree.getRawParameterValue ("reverb_decay");
    p.diffusion = tree.getRawParameterValue ("reverb_diffusion");
    p.damping = tree.getRawParameterValue ("reverb_damping");
    p.preDelay = tree.getRawParameterValue ("reverb_predelay");
    p.lowCut = tree.getRawParameterValue ("reverb_lowcut");
    p.highCut = tree.getRawParameterValue ("reverb_highcut");
    p.style = tree.getRawParameterValue ("reverb_style");
    p.outputGain = tree.getRawParameterValue ("reverb_output_gain");
    return p;
}

ReverbControls ReverbParameterPointers::read() const noexcept
{
    // A default-constructed snapshot supplies the fallback for each unbound control.
    const ReverbControls fallback;
    ReverbControls c;
    c.size = std::clamp (load (size, fallback.size), 0.0f, 1.0f);
    c.decaySeconds = load (decay, fallback.decaySeconds);
    c.diffusion = std::clamp (load (diffusion, fallback.diffusion), 0.0f, 1.0f);
    c.damping = std::clamp (load (damping, fallback.damping), 0.0f, 1.0f);
    c.preDelayMs = load (preDelay, fallback.preDelayMs);
    c.lowCutHz = load (lowCut, fallback.lowCutHz);
    c.highCutHz = load (highCut, fallback.highCutHz);
    // Read here rather than through load, since the fallback is a style and not a float.
    c.style = style != nullptr ? reverbStyleFromRaw (style->load (std::memory_order_relaxed)) : fallback.style;
    c.outputGainDb = std::clamp (load (outputGain, fallback.outputGainDb), -24.0f, 12.0f);
    return c;
}
} // namespace velvra
