// Reading raw parameter values on the audio thread: a null pointer (a parameter the tree
// does not hold) gives the caller's fallback. A switch is on above 0.5.
#pragma once

#include <atomic>

namespace velvra
{
inline float loadRaw (const std::atomic<float>* p, float fallback) noexcept
{
    return p != nullptr ? p->load (std::memory_order_relaxed) : fallback;
}

inline bool isOn (const std::atomic<float>* p, bool fallback) noexcept
{
    return p != nullptr ? p->load (std::memory_order_relaxed) > 0.5f : fallback;
}
} // namespace velvra
