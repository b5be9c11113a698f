// AudioLib::Biquad: one second-order section in direct form I, 64-bit, coefficients from the
// Audio EQ Cookbook. The shelf factor A is used as the cookbook's A directly (it is not derived
// from decibels), so a low shelf gains A² far below its frequency and A at it.
// Setters only store; Update() recomputes the coefficients. Process runs in place.
// Thread: whoever owns it (the reverb runs it on the audio thread); never allocates.
#pragma once

namespace AudioLib
{
class Biquad
{
public:
    enum class FilterType
    {
        LowPass = 0,
        HighPass,
        BandPass,
        Notch,
        Peak,
        LowShelf,
        HighShelf
    };

    Biquad (FilterType type, double sampleRate) noexcept;

    void SetFrequency (double hz) noexcept { frequency = hz; }
    void SetQ (double newQ) noexcept { q = newQ; }
    void SetShelfFactor (double a) noexcept { shelfFactor = a; }
    void SetSlope (double s) noexcept { slope = s; }

    void Update() noexcept;
    void Process (double* buffer, int numSamples) noexcept;
    void ClearBuffers() noexcept;

private:
    double sampleRate;
    double q = 0.7071067811865476;
    double a0 = 1.0, a1 = 0.0, a2 = 0.0, b0 = 1.0, b1 = 0.0, b2 = 0.0;
    double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
    double shelfFactor = 1.0;
    FilterType type;
    double frequency = 1000.0;
    double slope = 1.0;
};
} // namespace AudioLib
