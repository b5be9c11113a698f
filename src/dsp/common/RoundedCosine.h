// roundedCosines: the cosines of four float angles (radians, 0 to 8π) at once, worked out in
// double precision and rounded to float. That is the correctly rounded cosine, as the C
// library's cosf gives it, apart from the rare argument whose cosine lies within about 1e-12 of
// halfway between two floats (then the two may differ by one unit in the last place). Written
// with GCC vector types so the four lanes run together; each lane does the scalar arithmetic.
// Any thread; no state.
#pragma once

#if ! defined(__GNUC__)
    #include <cmath>
#endif

namespace velvra
{
#if defined(__GNUC__)
using FourFloats = float __attribute__ ((vector_size (4 * sizeof (float))));

namespace detail
{
    using FourDoubleLanes = double __attribute__ ((vector_size (4 * sizeof (double))));
    using FourIntLanes = int __attribute__ ((vector_size (4 * sizeof (int))));
    using FourLongLanes = long long __attribute__ ((vector_size (4 * sizeof (long long))));
} // namespace detail

// Macro rather than function: a function taking or returning vectors by value would change its
// calling convention between the baseline and the AVX2 copies of its callers.
    #define VELVRA_ROUNDED_COSINES(angles, result)                                                                   \
        do                                                                                                           \
        {                                                                                                            \
            using velvra::detail::FourDoubleLanes;                                                                   \
            using velvra::detail::FourIntLanes;                                                                      \
            using velvra::detail::FourLongLanes;                                                                     \
            /* Quadrant q nearest the angle and the remainder r = x − q·π/2 (|r| ≤ π/4), π/2 split in two. */        \
            const FourDoubleLanes x_ = __builtin_convertvector ((angles), FourDoubleLanes);                           \
            const FourIntLanes q_ = __builtin_convertvector (x_ * 0.63661977236758134308 + 0.5, FourIntLanes);        \
            const FourDoubleLanes qd_ = __builtin_convertvector (q_, FourDoubleLanes);                               \
            const FourDoubleLanes r_ = (x_ - qd_ * 1.57079632679489655800) - qd_ * 6.12323399573676603587e-17;       \
            const FourDoubleLanes r2_ = r_ * r_;                                                                     \
            /* Taylor series to r^12 and r^13: below 1e-12 of error on |r| ≤ π/4. */                                \
            const FourDoubleLanes c_ = 1.0 + r2_ * (-1.0 / 2.0 + r2_ * (1.0 / 24.0 + r2_ * (-1.0 / 720.0 + r2_ * (1.0 / 40320.0 + r2_ * (-1.0 / 3628800.0 + r2_ * (1.0 / 479001600.0)))))); \
            const FourDoubleLanes s_ = r_ * (1.0 + r2_ * (-1.0 / 6.0 + r2_ * (1.0 / 120.0 + r2_ * (-1.0 / 5040.0 + r2_ * (1.0 / 362880.0 + r2_ * (-1.0 / 39916800.0 + r2_ * (1.0 / 6227020800.0))))))); \
            /* cos x = cos r, −sin r, −cos r, sin r in quadrants 0 to 3. */                                          \
            const FourIntLanes quadrant_ = q_ & 3;                                                                   \
            const FourLongLanes odd_ = __builtin_convertvector ((quadrant_ & 1) != 0, FourLongLanes);                \
            const FourLongLanes negative_ = __builtin_convertvector ((quadrant_ == 1) | (quadrant_ == 2), FourLongLanes); \
            const FourDoubleLanes magnitude_ = odd_ != 0 ? s_ : c_;                                                  \
            const FourDoubleLanes negated_ = -magnitude_;                                                            \
            (result) = __builtin_convertvector (negative_ != 0 ? negated_ : magnitude_, velvra::FourFloats);         \
        } while (false)
#else
struct FourFloats
{
    float v[4];
};

    #define VELVRA_ROUNDED_COSINES(angles, result)                                     \
        do                                                                             \
        {                                                                              \
            for (int lane_ = 0; lane_ < 4; ++lane_)                                    \
                (result).v[lane_] = std::cos ((angles).v[lane_]);                      \
        } while (false)
#endif
} // namespace velvra
