// The reverb module's styles, in the order of the "reverb_style" choice. "Plate" runs the plate
// reverb; the other four run the diffusion-network (CloudSeed) reverb, each with its own
// settings. Plain values, any thread.
#pragma once

#include <algorithm>
#include <cmath>

namespace velvra
{
enum class ReverbStyle
{
    plate = 0,
    plate2 = 1,
    hall = 2,
    chamber = 3,
    gated = 4
};

// A raw "reverb_style" value rounded half away from zero and clamped to the five styles.
inline ReverbStyle reverbStyleFromRaw (float raw) noexcept
{
    return static_cast<ReverbStyle> (std::clamp (static_cast<int> (std::round (raw)), 0, 4));
}
} // namespace velvra
