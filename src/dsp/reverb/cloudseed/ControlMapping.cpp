#include "dsp/reverb/cloudseed/ControlMapping.h"

#include "dsp/reverb/cloudseed/ValueTables.h"
#include "dsp/reverb/cloudseed/StylePresets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velvra
{
namespace
{
using AudioLib::ValueTables;
using CloudSeed::Parameter;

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

    return 0.5;
}

// The line delay the style's lines spread around, in whole milliseconds.
double lineDelayMs (ReverbStyle style) noexcept
{
    return static_cast<int> (20.0 + 980.0 * response2Dec (lineDelayNormalised (style)));
}
} // namespace

void applyCloudSeedControls (CloudSeed::ReverbController& controller, const ReverbControls& c) noexcept
{
    constexpr double pi = std::numbers::pi;
    const auto set = [&controller] (Parameter p, double normalised, double applied) { controller.SetParameter (p, normalised, applied); };
    const bool gated = c.style == ReverbStyle::gated;

    applyCloudSeedStylePreset (controller, c.style);

    set (Parameter::lineDelay, lineDelayNormalised (c.style), lineDelayMs (c.style));

    // Decay 0.1..20 s on a square-root curve; "Gated" keeps a long, fixed line decay and lets
    // its gate shorten the tail.
    const double n = std::sqrt (std::clamp ((c.decaySeconds - 0.1) / 19.9, 0.0, 1.0));
    const double lineDecay = gated ? 0.85 : n;
    set (Parameter::lineDecay, lineDecay, 0.05 + 59.95 * response3Dec (lineDecay));

    const double lateFeedback = std::clamp (0.55 + 0.37 * n, 0.55, 0.92);
    set (Parameter::lateDiffusionFeedback, lateFeedback, lateFeedback);
    set (Parameter::earlyDiffusionFeedback, c.diffusion, c.diffusion);
    set (Parameter::cutoffEnabled, 1.0, 1.0);

    const double cutoff = 1.0 - 0.85 * c.damping;
    set (Parameter::cutoffFrequency, cutoff, 400.0 + 19600.0 * response4Oct (cutoff));

    // Size moves the balance from early reflections to the lines, with a lift in the middle.
    const double s = c.size;
    const double lift = 1.0 + 0.45 * std::sin (pi * s);
    const double early = std::clamp ((1.0 - 0.6 * c.damping) * std::cos (pi * s / 2.0) * lift, 0.0, 1.0);
    const double main = std::clamp (std::sin (pi * s / 2.0) * lift, 0.0, 1.0);
    set (Parameter::earlyOut, early, response2Dec (early));
    set (Parameter::lineOut, main, response2Dec (main));

    // "Hall" doubles the pre-delay.
    const double preDelay = std::clamp (c.preDelayMs * (c.style == ReverbStyle::hall ? 2.0 : 1.0) / 1000.0, 0.0, 1.0);
    set (Parameter::preDelay, preDelay, static_cast<int> (preDelay * 1000.0));

    const bool highPassOn = c.lowCutHz > 21.0f;
    set (Parameter::highPassEnabled, highPassOn ? 1.0 : 0.0, highPassOn ? 1.0 : 0.0);
    if (highPassOn)
    {
        const double v = std::clamp ((c.lowCutHz - 20.0) / 980.0, 0.0, 1.0);
        set (Parameter::highPass, v, 20.0 + 980.0 * response4Oct (v));
    }

    const bool lowPassOn = c.highCutHz < 19999.0f;
    set (Parameter::lowPassEnabled, lowPassOn ? 1.0 : 0.0, lowPassOn ? 1.0 : 0.0);
    if (lowPassOn)
    {
        const double v = std::clamp ((c.highCutHz - 400.0) / 19600.0, 0.0, 1.0);
        set (Parameter::lowPass, v, 400.0 + 19600.0 * response4Oct (v));
    }
}

CloudSeed::Capacity cloudSeedCapacity (int sampleRate) noexcept
{
    const double sr = sampleRate;
    const auto samples = [sr] (double ms) { return static_cast<double> (static_cast<int> (sr * ms / 1000.0)); };

    // Random spreads: a stage's sweep is 0.85 to 1.15 times its diffuser's amount and a stage's
    // delay at most the diffuser delay; a line's sweep is 0.7 to 1 times the line amount and its
    // delay at most 1.5 times the line delay (or the sweep + 2 when that is longer).
    double diffuserDelay = 0.0, stageSweep = 0.0, lineDelay = 0.0, lineSweep = 0.0, tapLength = 0.0;

    for (auto style : { ReverbStyle::plate, ReverbStyle::plate2, ReverbStyle::hall, ReverbStyle::chamber, ReverbStyle::gated })
    {
        for (const auto& [parameter, normalised, applied] : cloudSeedStyleSettings (style))
        {
            if (parameter == Parameter::earlyDiffusionDelay || parameter == Parameter::lateDiffusionDelay)
                diffuserDelay = std::max (diffuserDelay, samples (applied));
            else if (parameter == Parameter::earlyModAmount || parameter == Parameter::lateModAmount)
                stageSweep = std::max (stageSweep, 1.15 * sr * applied / 1000.0);
            else if (parameter == Parameter::lineModAmount)
                lineSweep = std::max (lineSweep, applied / 1000.0 * sr);
            else if (parameter == Parameter::tapLength)
                tapLength = std::max (tapLength, samples (applied));
        }

        lineDelay = std::max (lineDelay, 1.5 * static_cast<int> (lineDelayMs (style) / 1000.0 * sr));
    }

    lineDelay = std::max (lineDelay, lineSweep + 2.0);

    // A read position reaches the delay plus the sweep, and one sample further for the
    // interpolation; the write position must stay clear of both.
    const auto length = [] (double reach, int full) { return std::min (full, static_cast<int> (std::ceil (reach)) + 2); };
    const auto full = CloudSeed::Capacity::Full (sampleRate);

    return { length (diffuserDelay + stageSweep, full.allpassLength),
             length (lineDelay + lineSweep, full.lineDelayLength),
             length (tapLength + CloudSeed::kMaxChunkSize, full.multitapLength),
             full.preDelayLength };
}
} // namespace velvra
