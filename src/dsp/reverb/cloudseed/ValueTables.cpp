#include "ValueTables.h"

#include <cmath>

namespace AudioLib
{
namespace
{
    // Fills b^(n·x) / b^n, then maps [t0, 1] onto [0, 1] (t0 = the first entry before the
    // mapping) and pins entry 0 to exactly 0. Entry 4000 is (1 - t0) / (1 - t0), exactly 1.
    ValueTables::Table makeResponse (double base, double exponentRange)
    {
        ValueTables::Table table {};
        constexpr int last = ValueTables::kTableSize - 1;

        for (int i = 0; i < last; ++i)
        {
            const double x = i / static_cast<double> (last);
            table[static_cast<size_t> (i)] = std::pow (base, exponentRange * x) / std::pow (base, exponentRange);
        }

        table[last] = 1.0;

        const double t0 = table[0];

        for (size_t i = 1; i <= last; ++i)
            table[i] = (table[i] - t0) / (1.0 - t0);

        table[0] = 0.0;
        return table;
    }
} // namespace

const ValueTables::Table ValueTables::Response2Dec = makeResponse (10.0, 2.0);
const ValueTables::Table ValueTables::Response3Dec = makeResponse (10.0, 3.0);
const ValueTables::Table ValueTables::Response4Oct = makeResponse (2.0, 4.0);
} // namespace AudioLib
