// The "Gated" reverb style's noise gate: keyed by the reverb module's input, it holds the wet
// signal open for a hold time that follows the decay control (0.05 to 1.5 s), then fades it
// out linearly over about 6 ms and keeps it shut until the key rises again.
//
// Key and output are float blocks; the key opens the gate when its peak envelope (fast attack,
// slow fall) exceeds 0.01. prepare runs on the preparing thread; process, open and reset are
// noexcept, allocate nothing and run on the audio thread.
#pragma once

namespace velvra
{
class ReverbGate
{
public:
    // Release length int(0.006 × sample rate) samples, at least 32; the gate starts closed.
    void prepare (double sampleRate) noexcept;

    // Closed, counter 0, envelope 0.
    void reset() noexcept;

    // Open and holding: the state the gate is left in while another style plays, so that
    // choosing "Gated" starts with the tail audible.
    void open() noexcept;

    // Hold time in samples for a decay control in seconds: 0.05 s at 0.1 s of decay rising
    // to 0.6 s at 1 s, then to 1.5 s at 8 s and above.
    static int holdSamples (float decaySeconds, double sampleRate) noexcept;

    // Multiplies left and right by the gate gain, sample by sample, keyed by the peak of
    // keyLeft and keyRight.
    void process (const float* keyLeft, const float* keyRight, float* left, float* right, int numSamples,
                  int holdLength) noexcept;

    int getReleaseLength() const noexcept { return releaseLength; }

private:
    enum class Mode
    {
        closed,
        holding,
        releasing
    };

    float nextGain (bool keyOpen, int holdLength) noexcept;

    Mode mode = Mode::closed;
    int counter = 0;
    float envelope = 0.0f;
    int releaseLength = 264;
};
} // namespace velvra
