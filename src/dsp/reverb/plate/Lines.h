// Circular sample lines of the plate reverb: a plain delay and a Schroeder all-pass, each
// with optional output taps that advance and wrap together with the write position.
//
// Memory is a fixed array of kPlateLineCapacity samples inside the object (no allocation);
// the usable length (samples) is clamped to that capacity. Audio thread only, except the
// setup calls made while the owning reverb is not processing.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

namespace velvra
{
inline constexpr int kPlateLineCapacity = 96000;

// Truncates a length in samples to an int and clamps it to the line capacity.
inline int plateLineLength (double samples) noexcept
{
    return static_cast<int> (std::clamp (samples, 0.0, static_cast<double> (kPlateLineCapacity)));
}

// Storage and indices shared by both line kinds. Index 1 (indices[0]) is the read/write
// position; indices 2..NumIndices are output taps, numbered as in tap (n).
template <typename T, size_t NumIndices>
class PlateLine
{
public:
    static_assert (NumIndices >= 1);

    void clear() noexcept { buffer.fill (T (0)); }

    // Restarts the write position at 0 and places the taps (not clamped: callers keep them
    // below the length).
    void setup (int newLength, const std::array<int, NumIndices - 1>& tapPositions = {}) noexcept
    {
        setLength (newLength);
        indices[0] = 0;
        std::copy (tapPositions.begin(), tapPositions.end(), indices.begin() + 1);
    }

    // Changes the length without moving the indices; an index past the new end wraps on
    // its next advance.
    void setLength (int newLength) noexcept { length = std::clamp (newLength, 0, kPlateLineCapacity); }

    // Output tap n (2..NumIndices), read at its current position.
    T tap (size_t n) const noexcept { return buffer[static_cast<size_t> (indices[n - 1])]; }

protected:
    T current() const noexcept { return buffer[static_cast<size_t> (indices[0])]; }

    void writeAndAdvance (T x) noexcept
    {
        buffer[static_cast<size_t> (indices[0])] = x;

        for (auto& index : indices)
            if (++index >= length)
                index = 0;
    }

private:
    std::array<T, static_cast<size_t> (kPlateLineCapacity)> buffer {};
    std::array<int, NumIndices> indices {};
    int length = 0;
};

template <typename T, size_t NumIndices = 1>
class PlateDelay : public PlateLine<T, NumIndices>
{
public:
    T process (T x) noexcept
    {
        const T out = this->current();
        this->writeAndAdvance (x);
        return out;
    }
};

template <typename T, size_t NumIndices = 1>
class PlateAllpass : public PlateLine<T, NumIndices>
{
public:
    void setFeedback (T newFeedback) noexcept { feedback = newFeedback; }

    T process (T x) noexcept
    {
        const T out = this->current() - feedback * x;
        this->writeAndAdvance (x + feedback * out);
        return out;
    }

private:
    T feedback = T (0);
};
} // namespace velvra
