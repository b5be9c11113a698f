// The audio thread's rule: once prepared, processBlock allocates nothing and takes no lock,
// whatever the parameters do between blocks (style, mode and routing switches included).
#include "support/AllocationCounter.h"
#include "support/LockCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using velvra::test::ProcessorHarness;

TEST (RealtimeSafety, ProcessBlockNeitherAllocatesNorLocks)
{
    if (! velvra::test::ScopedAllocationCount::isAvailable() || ! velvra::test::ScopedLockCount::isAvailable())
        GTEST_SKIP() << "allocation and lock counting need an uninstrumented glibc build";

    {
        // The instruments themselves see a lock and an allocation.
        velvra::test::ScopedAllocationCount allocationCount;
        velvra::test::ScopedLockCount lockCount;
        juce::CriticalSection section;
        const juce::ScopedLock lock (section);
        auto probe = std::make_unique<int> (1);
        ASSERT_GE (allocationCount.count(), 1);
        ASSERT_EQ (lockCount.count(), 1);
    }

    ProcessorHarness h (48000.0, 256);
    h.processor.seedRandomSources (3);
    h.playHead.bpm = 97.0;

    auto& parameters = h.processor.getParameters();
    juce::Random random (42);
    juce::AudioBuffer<float> block (2, 256);
    long allocations = 0, locks = 0;

    for (int i = 0; i < 1000; ++i)
    {
        // Automation between blocks, as a host delivers it: a few random parameters, with the
        // master bypass kept off most of the time so the stages run.
        for (int k = 0; k < 4; ++k)
            parameters[random.nextInt (parameters.size())]->setValueNotifyingHost (random.nextFloat());
        h.set ("master_bypass", i % 50 == 49 ? 1.0f : 0.0f);
        h.playHead.bpm = i % 100 < 50 ? std::optional<double> (60.0 + i % 120) : std::nullopt;

        const int n = 1 + random.nextInt (256);
        block.setSize (2, n, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            for (int s = 0; s < n; ++s)
                block.setSample (ch, s, random.nextFloat() * 0.5f - 0.25f);

        juce::MidiBuffer midi;
        velvra::test::ScopedAllocationCount allocationCount;
        velvra::test::ScopedLockCount lockCount;
        h.processor.processBlock (block, midi);
        allocations += allocationCount.count();
        locks += lockCount.count();
    }

    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (locks, 0);
}
