// Counts the mutex locks (pthread_mutex_lock, which std::mutex and juce::CriticalSection use)
// that the calling thread takes while a ScopedLockCount is alive. Interposes the C library's
// function in the test binary; available on glibc builds without a sanitizer, elsewhere
// isAvailable() is false and tests should skip.
#pragma once

namespace velvra::test
{
class ScopedLockCount
{
public:
    ScopedLockCount() noexcept;
    ~ScopedLockCount();

    long count() const noexcept;
    static bool isAvailable() noexcept;

private:
    long previous;
};
} // namespace velvra::test
