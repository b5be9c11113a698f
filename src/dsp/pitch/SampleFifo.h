// SampleFifo: a first-in first-out queue of float samples in a ring of fixed capacity.
// allocate sizes it (preparation only); clear, push and pop never allocate and run on the audio
// thread. The owner keeps the count within the capacity: push asserts that it fits.
#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <vector>

namespace velvra
{
class SampleFifo
{
public:
    void allocate (int newCapacity)
    {
        ring.assign (static_cast<size_t> (newCapacity), 0.0f);
        readIndex = writeIndex = count = 0;
    }

    // Refills the ring with zeros and empties the queue.
    void clear() noexcept
    {
        std::fill (ring.begin(), ring.end(), 0.0f);
        readIndex = writeIndex = count = 0;
    }

    int capacity() const noexcept { return static_cast<int> (ring.size()); }
    int size() const noexcept { return count; }

    void push (const float* source, int numSamples) noexcept
    {
        append (numSamples, [source] (float* to, int done, int run) { std::copy_n (source + done, run, to); });
    }

    // Queues numSamples zeros.
    void pushSilence (int numSamples) noexcept
    {
        append (numSamples, [] (float* to, int, int run) { std::fill_n (to, run, 0.0f); });
    }

    void pop (float* destination, int numSamples) noexcept
    {
        jassert (numSamples <= count);
        for (int done = 0; done < numSamples;)
        {
            const int run = std::min (numSamples - done, capacity() - readIndex);
            std::copy_n (ring.data() + readIndex, run, destination + done);
            readIndex = (readIndex + run) % capacity();
            done += run;
        }
        count -= numSamples;
    }

private:
    // Writes numSamples at the write index in at most two runs (the ring wraps once):
    // write (destination, samples done so far, run length).
    template <typename Write>
    void append (int numSamples, Write&& write) noexcept
    {
        jassert (count + numSamples <= capacity());
        for (int done = 0; done < numSamples;)
        {
            const int run = std::min (numSamples - done, capacity() - writeIndex);
            write (ring.data() + writeIndex, done, run);
            writeIndex = (writeIndex + run) % capacity();
            done += run;
        }
        count += numSamples;
    }

    std::vector<float> ring;
    int readIndex = 0, writeIndex = 0, count = 0;
};
} // namespace velvra
