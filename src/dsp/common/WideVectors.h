// Helpers for hot sample loops.
//
// VELVRA_WIDE_VECTORS marks a function to be compiled twice, for the baseline x86-64 instruction
// set and for AVX2, with the choice made once per process when the library loads (GNU indirect
// functions). The AVX2 copy takes four doubles or eight floats per instruction instead of two or
// four; it is built without fused multiply-add, so every operation rounds exactly as in the
// baseline copy and both give the same samples. Elsewhere (other compilers, other processors,
// sanitizer builds) the marker is empty and the function compiles once.
//
// FourDoubles: four consecutive samples as one value, so a short run is written as a few whole
// operations whatever the compiler's cost model thinks of the loop. Each lane does exactly the
// arithmetic a scalar loop would. Loads and stores are unaligned.
#pragma once

#include <cstring>

// Only GCC: clang also defines __GNUC__, but it refuses a multiversioned definition whose
// declaration in the class was not marked, and it announces sanitizers through __has_feature
// rather than __SANITIZE_ADDRESS__.
#if defined(__GNUC__) && ! defined(__clang__) && defined(__x86_64__) && defined(__linux__) \
    && ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
    #define VELVRA_WIDE_VECTORS __attribute__ ((target_clones ("avx2", "default")))
#else
    #define VELVRA_WIDE_VECTORS
#endif

namespace velvra::wide
{
#if defined(__GNUC__)
// Four doubles in one value (one AVX register, or two SSE2 registers in the baseline copy).
using FourDoubles = double __attribute__ ((vector_size (4 * sizeof (double))));

// Macros rather than functions: a function taking or returning a vector by value would change
// its calling convention between the baseline and the AVX2 copy. The copies go through memcpy
// because a dereference of a vector type is an aligned access under clang whatever alignment
// attribute the type carries (movapd, which faults on a sample address); a 32-byte memcpy
// compiles to unaligned moves (movupd / vmovupd) under every compiler.
    #define VELVRA_LOAD_FOUR(p)                                  \
        (__extension__ ({                                        \
            velvra::wide::FourDoubles loaded_;                   \
            __builtin_memcpy (&loaded_, (p), sizeof (loaded_));  \
            loaded_;                                             \
        }))
    #define VELVRA_STORE_FOUR(p, v)                              \
        do                                                       \
        {                                                        \
            const velvra::wide::FourDoubles stored_ = (v);       \
            __builtin_memcpy ((p), &stored_, sizeof (stored_));  \
        } while (false)
    #define VELVRA_SPLAT_FOUR(x) (velvra::wide::FourDoubles { (x), (x), (x), (x) })
#else
struct FourDoubles
{
    double v[4];
};

inline FourDoubles loadFour (const double* p) noexcept
{
    FourDoubles r;
    std::memcpy (r.v, p, sizeof r.v);
    return r;
}

    #define VELVRA_LOAD_FOUR(p) (velvra::wide::loadFour (p))
    #define VELVRA_STORE_FOUR(p, v) (std::memcpy ((p), (v).v, sizeof (v).v))
    #define VELVRA_SPLAT_FOUR(x) (velvra::wide::FourDoubles { { (x), (x), (x), (x) } })

#define VELVRA_FOUR_DOUBLES_OPERATOR(op)                                        \
    inline FourDoubles operator op (FourDoubles a, const FourDoubles& b) noexcept \
    {                                                                           \
        for (int i = 0; i < 4; ++i)                                             \
            a.v[i] = a.v[i] op b.v[i];                                          \
        return a;                                                               \
    }
VELVRA_FOUR_DOUBLES_OPERATOR (+)
VELVRA_FOUR_DOUBLES_OPERATOR (-)
VELVRA_FOUR_DOUBLES_OPERATOR (*)
#undef VELVRA_FOUR_DOUBLES_OPERATOR
#endif
} // namespace velvra::wide
