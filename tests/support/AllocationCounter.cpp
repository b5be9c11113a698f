/*
 * Counts the heap allocations of the calling thread by defining malloc, calloc, realloc and the
 * aligned allocators in the test binary, on glibc builds without a sanitizer; each hook forwards
 * to glibc's internal __libc_* entry point. A thread-local counter holds -1 when nothing is
 * counting. ScopedAllocationCount sets it to 0 while it lives and puts back the value it found, so
 * allocations inside an inner scope are never added to the outer count. free is not hooked, so
 * frees are never counted.
 */
#include "support/AllocationCounter.h"

#include <cstddef>
#include <cstdlib>

#if defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
        // Sanitizers supply their own allocator, so the hooks are left out of those builds.
        #define VELVRA_TEST_SANITIZED 1
    #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define VELVRA_TEST_SANITIZED 1
#endif

#if defined(__GLIBC__) && ! defined(VELVRA_TEST_SANITIZED)
    // The hooks rely on glibc's __libc_* functions, so only glibc builds count.
    #define VELVRA_TEST_COUNTS_ALLOCATIONS 1
#endif

namespace
{
// -1 while the thread is not counting. Plain thread_local ints of the executable need no
// allocation to reach, so the hooks below may touch them.
thread_local long threadCount = -1;
} // namespace

#if VELVRA_TEST_COUNTS_ALLOCATIONS
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);

    // Every hook calls this before it allocates; a thread that is not inside a
    // ScopedAllocationCount keeps -1, which this never changes.
    static inline void noteAllocation() noexcept
    {
        if (threadCount >= 0)
            ++threadCount;
    }

    void* malloc (size_t size) noexcept
    {
        noteAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size) noexcept
    {
        noteAllocation();
        return __libc_calloc (count, size);
    }

    // Every realloc call counts as one allocation, even one that shrinks a block.
    void* realloc (void* pointer, size_t size) noexcept
    {
        noteAllocation();
        return __libc_realloc (pointer, size);
    }

    void* memalign (size_t alignment, size_t size) noexcept
    {
        noteAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size) noexcept
    {
        noteAllocation();
        // aligned_alloc goes to the same glibc memalign as memalign itself.
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size) noexcept
    {
        noteAllocation();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : 12; // ENOMEM
    }
}
#endif

namespace velvra::test
{
// The saved value is what the destructor puts back, whether it is -1 or the count of an outer
// scope.
ScopedAllocationCount::ScopedAllocationCount() noexcept : previous (threadCount)
{
    threadCount = 0;
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    threadCount = previous;
}

long ScopedAllocationCount::count() const noexcept
{
    return threadCount;
}

// Tests call this first, since without the hooks count() only reports increments that never
// happen.
bool ScopedAllocationCount::isAvailable() noexcept
{
#if VELVRA_TEST_COUNTS_ALLOCATIONS
    return true;
#else
    return false;
#endif
}
} // namespace velvra::test
