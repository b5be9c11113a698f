// Note divisions, modifiers and every tempo formula the plug-in uses, in one place.
// Pure functions of plain numbers: callable from any thread, no allocation.
//
// Units: tempo in BPM (quarter notes per minute), lengths in beats (quarter notes),
// times in milliseconds, rates in Hz. Division indices address kDivBeats (0 = "1/64" ...
// 8 = "4/1"); modifier indices are 0 "Dot", 1 "Note", 2 "Trip".
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace velvra::tempo
{
inline constexpr int kNumDivisions = 9;

// Beat lengths of the division table. All powers of two, so both precisions agree exactly.
inline constexpr std::array<double, kNumDivisions> kDivBeats { 0.0625, 0.125, 0.25, 0.5, 1.0, 2.0, 4.0, 8.0, 16.0 };
inline constexpr std::array<float, kNumDivisions> kDivBeatsF { 0.0625f, 0.125f, 0.25f, 0.5f, 1.0f, 2.0f, 4.0f, 8.0f, 16.0f };
inline constexpr std::array<const char*, kNumDivisions> kDivNames { "1/64", "1/32", "1/16", "1/8", "1/4", "1/2", "1/1", "2/1", "4/1" };

inline constexpr double kDefaultTempo = 120.0;    // block tempo when the host gives none
inline constexpr float kDuckerFallbackBpm = 115.0f; // ducker tempo until a host tempo was seen

// Raw division value (a float parameter) to a table index: truncated, clamped to 0..8.
inline int divisionIndex (float rawValue) noexcept
{
    return std::clamp (static_cast<int> (rawValue), 0, kNumDivisions - 1);
}

// Modifier factor for a truncated modifier index: negative counts as "Dot", 2 or more as "Trip".
inline constexpr double modifierFactor (int index) noexcept
{
    if (index <= 0)
        return 1.5;
    if (index == 1)
        return 1.0;
    return 2.0 / 3.0;
}

// Modifier factor from a bound parameter (raw value truncated); 1 when unbound.
inline double modifierFactor (const std::atomic<float>* modifier) noexcept
{
    return modifier != nullptr ? modifierFactor (static_cast<int> (modifier->load (std::memory_order_relaxed))) : 1.0;
}

// Synced delay tap time in ms: (60000 / tempo) × beats × factor, computed in double and
// rounded to float. The delay clamps it to [one sample, 5000 ms] itself.
inline float syncedTapTimeMs (double tempo, int divisionIdx, double factor) noexcept
{
    return static_cast<float> ((60000.0 / tempo) * kDivBeats[static_cast<size_t> (divisionIdx)] * factor);
}

// Synced motion rate in Hz: one LFO cycle lasts one (modified) note value.
inline double syncedRotatorRateHz (double tempo, int divisionIdx, double factor) noexcept
{
    return tempo / (kDivBeats[static_cast<size_t> (divisionIdx)] * 60.0 * factor);
}

// Pre-delay division (raw `predelay_division` value, truncated) to beats:
// 0 "1/32" 0.125, 1 "1/16" 0.25, anything else 0.5; 0.25 when unbound.
inline double preDelayBeats (const std::atomic<float>* division) noexcept
{
    if (division == nullptr)
        return 0.25;

    switch (static_cast<int> (division->load (std::memory_order_relaxed)))
    {
        case 0: return 0.125;
        case 1: return 0.25;
        default: return 0.5;
    }
}

// Synced pre-delay time in ms (before the pre-delay's own 0..50 ms limit).
inline double syncedPreDelayMs (double tempo, double beats) noexcept
{
    return (60.0 / tempo) * beats * 1000.0;
}

// Ducker hold in ms from the last host tempo (`hostBpm`, 0 until one was reported):
// 150 ms at 80 BPM and below, 125 ms at 115 BPM, 100 ms at 150 BPM and above, linear between.
inline double duckerHoldMs (float hostBpm) noexcept
{
    const double b = hostBpm > 0.0f ? static_cast<double> (hostBpm) : static_cast<double> (kDuckerFallbackBpm);

    if (b <= 80.0)
        return 150.0;
    if (b <= 115.0)
        return 150.0 + (b - 80.0) / -35.0 * 25.0;
    if (b <= 150.0)
        return 125.0 + (b - 115.0) / -35.0 * 25.0;
    return 100.0;
}

inline int duckerHoldSamples (float hostBpm, double sampleRate) noexcept
{
    return static_cast<int> (duckerHoldMs (hostBpm) * 0.001 * sampleRate);
}

// Normalised motion rate published for the editor's visuals: ln-mapped so 0.01 Hz -> 0 and
// 4 Hz -> 1. `rateHz` is the free rate; when synced, the rate follows the division with the
// modifier rounded to the nearest index, in single precision.
inline float publishedMotionRate (float rateHz, bool synced, float rawDivision, float rawModifier, double tempo) noexcept
{
    float rate = rateHz;

    if (synced)
    {
        const auto factor = static_cast<float> (modifierFactor (static_cast<int> (std::lround (rawModifier))));
        const float beats = factor * kDivBeatsF[static_cast<size_t> (divisionIndex (rawDivision))];
        if (beats > 0.0f)
            rate = (static_cast<float> (tempo) / 60.0f) / beats;
    }

    const float normalised = (std::log (rate) + std::log (100.0f)) / std::log (400.0f);
    return std::clamp (normalised, 0.0f, 1.0f);
}
} // namespace velvra::tempo
