/*
 * Turns the reverb controls into diffusion-network parameters. The style preset goes first, and
 * the settings after it override it. Each setting is passed as a normalised value plus its applied
 * value in units, scaled through a value-table curve.
 */
#include "dsp/reverb/CloudSeedControlMapping.h"

#include "dsp/reverb/AudioLibValueTables.h"
#include "dsp/reverb/CloudSeedStylePresets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velvra
{
namespace
{
using AudioLib::ValueTables;
using CloudSeed::Parameter;

// Table lookups that bend a normalised 0..1 value along a response curve; the callers scale the
// result into units.
double response2Dec (double x) noexcept { return ValueTables::Get (ValueTables::Response2Dec, x); }
double response3Dec (double x) noexcept { return ValueTables::Get (ValueTables::Response3Dec, x); }
double response4Oct (double x) noexcept { return ValueTables::Get (ValueTables::Response4Oct, x); }

// Normalised line delay per style: longer lines for "Hall", shorter for "Chamber".
double lineDelayNormalised (ReverbStyle style) noexcept
{
    switch (style)
    {
        case ReverbStyle::hall:    return 0.7;
        case ReverbStyle::chamber: return 0.37;
        case ReverbStyle::gated:   return 0.52;
        case ReverbStyle::plate:
        case ReverbStyle::plate2:  break;
    }

    // Both plate styles fall through to this middle value.
    return 0.5;
}
} // namespace

void applyCloudSeedControls (CloudSeed::ReverbController& controller, const ReverbControls& c) noexcept
{
    constexpr double pi = std::numbers::pi;
    const auto set = [&controller] (Parameter p, double normalised, double applied) { controller.SetParameter (p, normalised, applied); };
    const bool gated = c.style == ReverbStyle::gated;

    applyCloudSeedStylePreset (controller, c.style);

    const double lineDelay = lineDelayNormalised (c.style);
    set (Parameter::lineDelay, lineDelay, static_cast<int> (20.0 + 980.0 * response2Dec (lineDelay)));

    // Decay 0.1..20 s on a square-root curve; "Gated" keeps a long, fixed line decay and lets
    // its gate shorten the tail.
    const double n = std::sqrt (std::clamp ((c.decaySeconds - 0.1) / 19.9, 0.0, 1.0));
    // Decay of 5.1 s gives 5.0 / 19.9 ≈ 0.251 and a square root of about 0.50, so lineDecay ≈ 0.50
    // unless gated pins it to 0.85.
    const double lineDecay = gated ? 0.85 : n;
    set (Parameter::lineDecay, lineDecay, 0.05 + 59.95 * response3Dec (lineDecay));

    // Late feedback follows the same curve, from 0.55 at 0.1 s to 0.92 at 20 s; at 5.1 s it is
    // about 0.735.
    const double lateFeedback = std::clamp (0.55 + 0.37 * n, 0.55, 0.92);
    set (Parameter::lateDiffusionFeedback, lateFeedback, lateFeedback);
    set (Parameter::earlyDiffusionFeedback, c.diffusion, c.diffusion);
    set (Parameter::cutoffEnabled, 1.0, 1.0);

    // Damping 0 leaves the cutoff control at 1, and damping 1 lowers it to 0.15.
    const double cutoff = 1.0 - 0.85 * c.damping;
    set (Parameter::cutoffFrequency, cutoff, 400.0 + 19600.0 * response4Oct (cutoff));

    // Size moves the balance from early reflections to the lines, with a lift in the middle.
    const double s = c.size;
    // Size 0 gives early = 1 − 0.6·damping and main 0, and size 1 gives early 0 and main 1. At 0.5
    // the lift of 1.45 makes main ≈ 1.03 before the clamp cuts it to 1.
    const double lift = 1.0 + 0.45 * std::sin (pi * s);
    const double early = std::clamp ((1.0 - 0.6 * c.damping) * std::cos (pi * s / 2.0) * lift, 0.0, 1.0);
    const double main = std::clamp (std::sin (pi * s / 2.0) * lift, 0.0, 1.0);
    set (Parameter::earlyOut, early, response2Dec (early));
    set (Parameter::lineOut, main, response2Dec (main));

    // "Hall" doubles the pre-delay.
    const double preDelay = std::clamp (c.preDelayMs * (c.style == ReverbStyle::hall ? 2.0 : 1.0) / 1000.0, 0.0, 1.0);
    set (Parameter::preDelay, preDelay, static_cast<int> (preDelay * 1000.0));

    // A low cut of 21 Hz or less switches the input high-pass off and leaves its frequency as it
    // was.
    const bool highPassOn = c.lowCutHz > 21.0f;
    set (Parameter::highPassEnabled, highPassOn ? 1.0 : 0.0, highPassOn ? 1.0 : 0.0);
    if (highPassOn)
    {
        const double v = std::clamp ((c.lowCutHz - 20.0) / 980.0, 0.0, 1.0);
        set (Parameter::highPass, v, 20.0 + 980.0 * response4Oct (v));
    }

    // Likewise, a high cut of 19999 Hz or more switches the low-pass off.
    const bool lowPassOn = c.highCutHz < 19999.0f;
    set (Parameter::lowPassEnabled, lowPassOn ? 1.0 : 0.0, lowPassOn ? 1.0 : 0.0);
    if (lowPassOn)
    {
        const double v = std::clamp ((c.highCutHz - 400.0) / 19600.0, 0.0, 1.0);
        set (Parameter::lowPass, v, 400.0 + 19600.0 * response4Oct (v));
    }
}
} // namespace velvra
