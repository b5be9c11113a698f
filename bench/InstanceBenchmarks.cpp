// What one instance costs a session: the memory of a prepared processor (resident-size growth
// and heap bytes over ten instances prepared at 48 kHz, 512-sample blocks), the time to
// construct and prepare one, and the time to save and restore its state.
#include "BenchSupport.h"

#include <malloc.h>

#include <chrono>
#include <fstream>
#include <vector>

namespace
{
using velvra::bench::PreparedProcessor;

constexpr int kInstances = 10;
constexpr double kMegabyte = 1024.0 * 1024.0;

double residentBytes()
{
    long pages = 0, resident = 0;
    std::ifstream ("/proc/self/statm") >> pages >> resident;
    return static_cast<double> (resident) * static_cast<double> (sysconf (_SC_PAGESIZE));
}

double heapBytes()
{
    const auto info = mallinfo2();
    return static_cast<double> (info.uordblks) + static_cast<double> (info.hblkhd);
}

// Run first (registered first), while the heap holds no freed blocks an instance could reuse
// unseen by the resident size.
void InstanceMemory (benchmark::State& state)
{
    for (auto _ : state)
    {
        const double rss0 = residentBytes(), heap0 = heapBytes();
        std::vector<std::unique_ptr<PreparedProcessor>> instances;
        for (int i = 0; i < kInstances; ++i)
            instances.push_back (std::make_unique<PreparedProcessor> (0, 48000.0, 512));
        const double rss1 = residentBytes(), heap1 = heapBytes();

        state.counters["MB_resident_per_instance"] = (rss1 - rss0) / kInstances / kMegabyte;
        state.counters["MB_heap_per_instance"] = (heap1 - heap0) / kInstances / kMegabyte;
    }
}
BENCHMARK (InstanceMemory)->Iterations (1)->Unit (benchmark::kMillisecond);

void ConstructAndPrepare (benchmark::State& state)
{
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        auto instance = std::make_unique<PreparedProcessor> (-1, 48000.0, 256);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime (std::chrono::duration<double> (end - start).count());
        benchmark::DoNotOptimize (instance.get());
    }
}
BENCHMARK (ConstructAndPrepare)->UseManualTime()->Unit (benchmark::kMillisecond);

void StateSaveAndRestore (benchmark::State& state)
{
    PreparedProcessor instance (12, 48000.0, 256);
    juce::MemoryBlock data;

    for (auto _ : state)
    {
        data.reset();
        instance.processor->getStateInformation (data);
        instance.processor->setStateInformation (data.getData(), static_cast<int> (data.getSize()));
    }

    // The restore posts an editor refresh to the message thread; deliver what piled up.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
}
BENCHMARK (StateSaveAndRestore)->Unit (benchmark::kMicrosecond);
} // namespace
