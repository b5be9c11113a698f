// AudioLib::ValueTables: response curves that turn a normalised control value x (0 to 1)
// into a curved 0 to 1 range. Each table holds 4001 doubles, entry i for x = i / 4000; entry 0
// is exactly 0 and entry 4000 exactly 1.
//   Response2Dec: (10^(2x) - 1) / (10^2 - 1)   two decades
//   Response3Dec: (10^(3x) - 1) / (10^3 - 1)   three decades
//   Response4Oct: (2^(4x) - 1) / (2^4 - 1)     four octaves
// The tables are built once when the library loads and are read-only afterwards, so any
// thread may read them at any time.
#pragma once

#include <array>
#include <cstddef>

namespace AudioLib
{
class ValueTables
{
public:
    static constexpr int kTableSize = 4001;
    using Table = std::array<double, kTableSize>;

    static const Table Response2Dec;
    static const Table Response3Dec;
    static const Table Response4Oct;

    // Lookup of a normalised x in 0 to 1: table[int(x × 4000.999)].
    static double Get (const Table& table, double x) noexcept
    {
        return table[static_cast<std::size_t> (x * 4000.999)];
    }
};
} // namespace AudioLib
