// Second-order filter sections from the audio-EQ cookbook formulas, and their direct-form-I
// step. Designs are computed in double and stored as floats divided by a0; frequencies in Hz,
// gains in dB, sample rates in Hz. The design functions run at preparation or when a control
// moves; processBiquad and magnitudeSquared are pure and allocation-free (any thread).
#pragma once

namespace velvra
{
// b0, b1, b2, a1, a2, already divided by a0. The default is the identity (b0 = 1).
struct BiquadCoefficients
{
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
};

// Direct-form-I memories: the last two inputs and the last two outputs.
struct BiquadState
{
    float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
};

// One direct-form-I step: y = b0·x + b1·x1 + b2·x2 − a1·y1 − a2·y2, then the memories shift.
inline float processBiquad (const BiquadCoefficients& c, BiquadState& s, float x) noexcept
{
    const float y = c.b0 * x + c.b1 * s.x1 + c.b2 * s.x2 - c.a1 * s.y1 - c.a2 * s.y2;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

// |N(e^iω)|² and |D(e^iω)|² of a stored section at ω in radians per sample.
struct BiquadMagnitude
{
    double numeratorSquared = 0.0, denominatorSquared = 0.0;
};
BiquadMagnitude magnitudeSquared (const BiquadCoefficients& c, double omega) noexcept;

namespace cookbook
{
    // Peaking EQ: α = sin ω / (2Q).
    BiquadCoefficients peak (double frequency, double gainDb, double q, double sampleRate);
    // Shelves with slope 1: α = sin ω / √2.
    BiquadCoefficients highShelf (double frequency, double gainDb, double sampleRate);
    BiquadCoefficients lowShelf (double frequency, double gainDb, double sampleRate);
    // High- and low-pass with α = sin ω / (2Q).
    BiquadCoefficients highPass (double frequency, double q, double sampleRate);
    BiquadCoefficients lowPass (double frequency, double q, double sampleRate);
} // namespace cookbook
} // namespace velvra
