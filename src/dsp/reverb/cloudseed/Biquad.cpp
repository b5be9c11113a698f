/*
 * Computes second-order filter coefficients from the stored frequency, Q, shelf factor and slope,
 * and filters buffers in place. The setters only store values, so Update must run after them and
 * before Process. Process keeps two past inputs and two past outputs between calls, so consecutive
 * chunks join into one continuous signal. ClearBuffers resets that history but keeps the
 * coefficients.
 */
#include "Biquad.h"

#include <cmath>
#include <numbers>

namespace AudioLib
{
Biquad::Biquad (FilterType filterType, double rate) noexcept
    : sampleRate (rate), type (filterType)
{
}

void Biquad::Update() noexcept
{
    // Angular frequency in radians per sample: 1000 Hz at 48000 Hz gives w ≈ 0.1309.
    const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
    const double c = std::cos (w);
    const double s = std::sin (w);
    const double a = shelfFactor;

    double alpha = s / (2.0 * q);

    // The shelves take their bandwidth from the slope, not from q. With slope 1 the first factor
    // is 0, so alpha = (s / 2) × √2 = s / √2, the same value q = 0.7071 would give.
    if (type == FilterType::LowShelf || type == FilterType::HighShelf)
        alpha = (s / 2.0) * std::sqrt ((1.0 / slope - 1.0) * (1.0 / a + a) + 2.0);

    // Only the two shelf cases read beta.
    const double beta = 2.0 * std::sqrt (a) * alpha;

    switch (type)
    {
        case FilterType::LowPass:
            b0 = (1.0 - c) / 2.0;  b1 = 1.0 - c;     b2 = (1.0 - c) / 2.0;
            a0 = 1.0 + alpha;      a1 = -2.0 * c;    a2 = 1.0 - alpha;
            break;
        case FilterType::HighPass:
            b0 = (1.0 + c) / 2.0;  b1 = -(1.0 + c);  b2 = (1.0 + c) / 2.0;
            a0 = 1.0 + alpha;      a1 = -2.0 * c;    a2 = 1.0 - alpha;
            break;
        case FilterType::BandPass:
            b0 = alpha;            b1 = 0.0;         b2 = -alpha;
            a0 = 1.0 + alpha;      a1 = -2.0 * c;    a2 = 1.0 - alpha;
            break;
        case FilterType::Notch:
            b0 = 1.0;              b1 = -2.0 * c;    b2 = 1.0;
            a0 = 1.0 + alpha;      a1 = -2.0 * c;    a2 = 1.0 - alpha;
            break;
        case FilterType::Peak:
            b0 = 1.0 + alpha * a;  b1 = -2.0 * c;    b2 = 1.0 - alpha * a;
            a0 = 1.0 + alpha / a;  a1 = -2.0 * c;    a2 = 1.0 - alpha / a;
            break;
        case FilterType::LowShelf:
            b0 = a * ((a + 1.0) - (a - 1.0) * c + beta);
            b1 = 2.0 * a * ((a - 1.0) - (a + 1.0) * c);
            b2 = a * ((a + 1.0) - (a - 1.0) * c - beta);
            a0 = (a + 1.0) + (a - 1.0) * c + beta;
            a1 = -2.0 * ((a - 1.0) + (a + 1.0) * c);
            a2 = (a + 1.0) + (a - 1.0) * c - beta;
            break;
        case FilterType::HighShelf:
            b0 = a * ((a + 1.0) + (a - 1.0) * c + beta);
            b1 = -2.0 * a * ((a - 1.0) + (a + 1.0) * c);
            b2 = a * ((a + 1.0) + (a - 1.0) * c - beta);
            a0 = (a + 1.0) - (a - 1.0) * c + beta;
            a1 = 2.0 * ((a - 1.0) - (a + 1.0) * c);
            a2 = (a + 1.0) - (a - 1.0) * c - beta;
            break;
    }

    // Dividing by a0 lets Process treat a0 as 1. a0 itself is left unscaled, and Process never
    // reads it.
    b0 /= a0;
    b1 /= a0;
    b2 /= a0;
    a1 /= a0;
    a2 /= a0;
}

void Biquad::Process (double* buffer, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const double x = buffer[i];
        // Direct form I: x1 and x2 are the previous two inputs, y1 and y2 the previous two
        // outputs. Each sample's output is written over its own input only after the input has
        // been read.
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        buffer[i] = y;
    }
}

// Only the history is zeroed, so the next Process starts as if silence came before it; the
// coefficients stay as they are.
void Biquad::ClearBuffers() noexcept
{
    x1 = x2 = y1 = y2 = 0.0;
}
} // namespace AudioLib
