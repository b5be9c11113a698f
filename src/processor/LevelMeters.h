// Block level measurement and the smoothing of the editor's meters and energy value.
// Audio thread only (the processor publishes the results through atomics); no allocation.
#pragma once

#include <algorithm>
#include <cmath>

namespace velvra::meters
{
// Level of one channel block in dB (20·log10 of its RMS), floored at kSilentDb; an empty
// block or one whose RMS is 0 counts as silent and reads kSilentDb.
inline constexpr float kSilentDb = -60.0f;

inline float blockLevelDb (const float* samples, int numSamples) noexcept
{
    if (samples == nullptr || numSamples <= 0)
        return kSilentDb;

    double sum = 0.0;
    for (int i = 0; i < numSamples; ++i)
        sum += static_cast<double> (samples[i]) * static_cast<double> (samples[i]);

    const double rms = std::sqrt (sum / static_cast<double> (numSamples));
    if (! (rms > 0.0))
        return kSilentDb;

    return std::max (kSilentDb, static_cast<float> (20.0 * std::log10 (rms)));
}

// Meter position for a block level: -50 dB and below read 0, -3 dB and above read 1.
inline constexpr float kMeterFloorDb = -50.0f, kMeterCeilingDb = -3.0f;

inline float meterTarget (float levelDb) noexcept
{
    return std::clamp ((std::max (levelDb, kSilentDb) - kMeterFloorDb) / (kMeterCeilingDb - kMeterFloorDb), 0.0f, 1.0f);
}

// The level in dB a (smoothed) meter position stands for: the inverse of meterTarget, so
// position 0 reads kMeterFloorDb and 1 reads kMeterCeilingDb.
inline float meterPositionDb (float position) noexcept
{
    return kMeterFloorDb + std::clamp (position, 0.0f, 1.0f) * (kMeterCeilingDb - kMeterFloorDb);
}

// Each meter moves a fifth of the way to its target per block.
inline float smoothMeter (float current, float target) noexcept
{
    return current + (target - current) * 0.2f;
}

// Energy value for the visuals: 0 at -50 dB and below, 0.615 at -15 dB, 1 at -3 dB, and
// unbounded above (about 1.1 for a full-scale output).
inline float energyTarget (float levelDb) noexcept
{
    if (levelDb <= -50.0f)
        return 0.0f;
    if (levelDb <= -15.0f)
        return (levelDb + 50.0f) * 0.615f / 35.0f;
    return 0.615f + (levelDb + 15.0f) * 0.385f / 12.0f;
}

// Energy rises quickly (0.1 of the way per block) and falls slowly (0.011 per block).
inline float smoothEnergy (float current, float target) noexcept
{
    const float rate = target > current ? 0.1f : 0.011f;
    return current + (target - current) * rate;
}
} // namespace velvra::meters
