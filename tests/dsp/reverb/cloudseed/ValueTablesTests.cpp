/*
 * Checks three lookup tables against the curves (base^(range·x) − 1)/(base^range − 1) at x =
 * i/4000, together with their exact 0 and 1 ends and the Get lookup at both ends and at 0.5.
 */
#include "dsp/reverb/cloudseed/ValueTables.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (AudioLibValueTables, EntriesFollowTheirCurvesWithExactEnds)
{
    using AudioLib::ValueTables;

    struct Case { const ValueTables::Table* table; double base; double range; const char* name; };
    const Case cases[] {
        { &ValueTables::Response2Dec, 10.0, 2.0, "Response2Dec" },
        { &ValueTables::Response3Dec, 10.0, 3.0, "Response3Dec" },
        { &ValueTables::Response4Oct, 2.0, 4.0, "Response4Oct" },
    };

    for (const auto& c : cases)
    {
        const auto& table = *c.table;
        EXPECT_EQ (table.front(), 0.0) << c.name;
        EXPECT_EQ (table.back(), 1.0) << c.name;
        EXPECT_EQ (ValueTables::Get (table, 0.0), 0.0) << c.name;
        EXPECT_EQ (ValueTables::Get (table, 1.0), 1.0) << c.name;

        for (int i : { 1, 400, 1000, 2000, 3000, 3999 })
        {
            const double x = i / 4000.0;
            // For Response4Oct at i = 2000 this is (2² − 1)/(2⁴ − 1) = 3/15 = 0.2, the value
            // checked exactly below.
            const double expected = (std::pow (c.base, c.range * x) - 1.0) / (std::pow (c.base, c.range) - 1.0);
            EXPECT_NEAR (table[static_cast<size_t> (i)], expected, 1e-13) << c.name << " entry " << i;
        }
    }

    // Entry 1000 is x = 0.25, giving (10^0.5 − 1)/99 ≈ 2.1623/99 ≈ 0.02184.
    EXPECT_NEAR (ValueTables::Response2Dec[1000], 0.02184, 1e-5);
    EXPECT_NEAR (ValueTables::Response4Oct[2000], 0.2, 1e-15);
    // Lookup rounds x × 4000.999 down: x = 0.5 reads entry 2000.
    EXPECT_EQ (ValueTables::Get (ValueTables::Response4Oct, 0.5), ValueTables::Response4Oct[2000]);
}
