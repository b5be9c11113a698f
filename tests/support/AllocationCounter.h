// Counts the heap allocations made through operator new on the calling thread while a
// ScopedAllocationCounter is alive. For tests of real-time code: run the audio-thread calls
// inside one and expect getCount() == 0. The replacement operators live in AllocationCounter.cpp
// and are linked into the whole test binary; outside a counter they only forward to malloc.
#pragma once

#include <cstddef>

namespace velvra::test
{
class ScopedAllocationCounter
{
public:
    ScopedAllocationCounter() noexcept;
    ~ScopedAllocationCounter();

    ScopedAllocationCounter (const ScopedAllocationCounter&) = delete;
    ScopedAllocationCounter& operator= (const ScopedAllocationCounter&) = delete;

    std::size_t getCount() const noexcept;

private:
    bool wasCounting;
    std::size_t startCount;
};
} // namespace velvra::test
