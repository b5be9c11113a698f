/*
 * Counts mutex locks per thread by defining pthread_mutex_lock and pthread_mutex_trylock in the
 * test binary; both bump a thread-local counter, then forward to glibc's versioned entry points. A
 * ScopedLockCount turns counting on for its thread by zeroing the counter.
 */
#include "support/LockCounter.h"

#include <pthread.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define VELVRA_TEST_LOCKS_SANITIZED 1
#endif

#if defined(__GLIBC__) && ! defined(VELVRA_TEST_LOCKS_SANITIZED)
    #define VELVRA_TEST_COUNTS_LOCKS 1
#endif

namespace
{
thread_local long threadLockCount = -1; // -1 while the thread is not counting
} // namespace

#if VELVRA_TEST_COUNTS_LOCKS
extern "C"
{
    // glibc's own entry points, exported only under their old version tag.
    int velvraRealMutexLock (pthread_mutex_t*);
    int velvraRealMutexTrylock (pthread_mutex_t*);
    // Binds each name to glibc's symbol at that version tag, so the calls reach the library's
    // mutex code rather than these definitions.
    __asm__ (".symver velvraRealMutexLock, __pthread_mutex_lock@GLIBC_2.2.5");
    __asm__ (".symver velvraRealMutexTrylock, __pthread_mutex_trylock@GLIBC_2.2.5");

    int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
    {
        if (threadLockCount >= 0)
            ++threadLockCount;
        return velvraRealMutexLock (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
    {
        if (threadLockCount >= 0)
            ++threadLockCount;
        return velvraRealMutexTrylock (mutex);
    }
}
#endif

namespace velvra::test
{
ScopedLockCount::ScopedLockCount() noexcept : previous (threadLockCount)
{
    threadLockCount = 0;
}

// Restores the enclosing scope's count, so locks taken inside this scope are not added to it.
ScopedLockCount::~ScopedLockCount()
{
    threadLockCount = previous;
}

long ScopedLockCount::count() const noexcept
{
    return threadLockCount;
}

bool ScopedLockCount::isAvailable() noexcept
{
#if VELVRA_TEST_COUNTS_LOCKS
    return true;
#else
    return false;
#endif
}
} // namespace velvra::test
