// Counts the heap allocations (malloc, calloc, realloc, the aligned forms, and operator new, which
// goes through malloc) that the calling thread makes while a ScopedAllocationCount is alive. It
// works by interposing the C allocator in the test binary and is available on glibc builds
// without a sanitizer; elsewhere isAvailable() is false and tests should skip.
#pragma once

namespace velvra::test
{
class ScopedAllocationCount
{
public:
    ScopedAllocationCount() noexcept;
    ~ScopedAllocationCount();

    long count() const noexcept;
    static bool isAvailable() noexcept;

private:
    long previous;
};
} // namespace velvra::test
