#include "dsp/common/RoundedCosine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

// The widener's window needs the cosine of angles from 0 to 2π, and the four-lane form must give
// every lane its own angle's cosine, in every quadrant and at the quadrant edges.
TEST (RoundedCosine, EveryLaneIsTheRoundedCosineOfItsAngle)
{
    constexpr int kSteps = 200000;
    constexpr double kTop = 8.0 * 3.14159265358979323846;
    int worstUlps = 0;

    for (int i = 0; i < kSteps; i += 4)
    {
        float angles[4];
        for (int lane = 0; lane < 4; ++lane)
            angles[lane] = static_cast<float> (kTop * (i + lane) / kSteps);

        velvra::FourFloats in, out;
        std::memcpy (&in, angles, sizeof in);
        VELVRA_ROUNDED_COSINES (in, out);
        float results[4];
        std::memcpy (results, &out, sizeof results);

        for (int lane = 0; lane < 4; ++lane)
        {
            // The float nearest the true cosine, from the double-precision library cosine.
            const auto expected = static_cast<float> (std::cos (static_cast<double> (angles[lane])));
            ASSERT_TRUE (std::isfinite (results[lane]));
            const float gap = std::abs (results[lane] - expected);
            const float ulp = std::nextafter (std::abs (expected), 2.0f) - std::abs (expected);
            worstUlps = std::max (worstUlps, static_cast<int> (std::ceil (gap / ulp)));
        }
    }

    EXPECT_LE (worstUlps, 1);
}

TEST (RoundedCosine, QuadrantEdgesAndWholeTurns)
{
    const float angles[4] { 0.0f, 1.5707963f, 3.1415927f, 6.2831855f };
    velvra::FourFloats in, out;
    std::memcpy (&in, angles, sizeof in);
    VELVRA_ROUNDED_COSINES (in, out);
    float results[4];
    std::memcpy (results, &out, sizeof results);

    EXPECT_EQ (results[0], 1.0f);
    EXPECT_NEAR (results[1], 0.0f, 1.0e-7f);
    EXPECT_EQ (results[2], -1.0f);
    EXPECT_EQ (results[3], 1.0f);
}
