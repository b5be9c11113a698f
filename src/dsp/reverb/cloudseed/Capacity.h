// CloudSeed::Capacity: the lengths, in samples, of the reverb's delay memories. A delay whose
// read positions (its sweep included) fit its buffer sounds the same whatever the buffer's
// length, so an owner that knows how far its settings can reach may size the buffers to that
// and save memory. Full() holds every setting the building blocks accept at a sample rate:
// all-pass stages of 19200 samples, line delays of two seconds, the early-reflection taps and
// the pre-delay one second each. Plain values, any thread.
#pragma once

#include "ModulatedAllpass.h"

namespace CloudSeed
{
struct Capacity
{
    int allpassLength;   // each all-pass stage of the early and the line diffusers
    int lineDelayLength; // each line's modulated delay
    int multitapLength;  // the early-reflection stage
    int preDelayLength;

    static Capacity Full (int sampleRate) noexcept
    {
        return { ModulatedAllpass::kBufferLength, 2 * sampleRate, sampleRate, sampleRate };
    }
};
} // namespace CloudSeed
