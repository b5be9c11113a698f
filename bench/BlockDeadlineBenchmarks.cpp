// The worst blocks, not the average: processBlock driven in real-time order at 48 kHz with
// host blocks of 32, 64, 128 and 256 samples, every factory preset, each block timed on the
// thread's CPU clock. Reported per case: p50, p99, p99.9 and the maximum block time in
// microseconds ("p50_us" ...) and as a fraction of the block's duration, its deadline
// ("p50_of_deadline" ...). A singer tracking through the plug-in hears the worst block: one
// that costs more than its deadline is a dropout.
//
// Each case runs a second of warm-up, then kMeasuredSeconds of the looping phrase; keep both
// short, `make bench` runs every case.
//
// ParameterChangeBlock: the same at 64-sample blocks, but the timed blocks are the ones right
// after a parameter change whose work lands on that block (a reverb style or size that re-lays
// the diffusion network's lines, a decay, the delay mode): one change every eighth block,
// alternating between two values.
#include "BenchSupport.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr double kWarmUpSeconds = 1.0;
constexpr double kMeasuredSeconds = 4.0;

double percentile (const std::vector<double>& sorted, double fraction)
{
    const auto index = static_cast<size_t> (fraction * static_cast<double> (sorted.size() - 1) + 0.5);
    return sorted[std::min (index, sorted.size() - 1)];
}

// p50, p99, p99.9 and max of the block times, in microseconds and as fractions of the deadline.
void reportBlockTimes (benchmark::State& state, std::vector<double> seconds, int block)
{
    std::sort (seconds.begin(), seconds.end());
    const double deadline = block / kRate;
    const std::pair<const char*, double> stats[] { { "p50", percentile (seconds, 0.5) }, { "p99", percentile (seconds, 0.99) },
                                                   { "p99.9", percentile (seconds, 0.999) }, { "max", seconds.back() } };
    for (const auto& [name, value] : stats)
    {
        state.counters[std::string (name) + "_us"] = 1.0e6 * value;
        state.counters[std::string (name) + "_of_deadline"] = value / deadline;
    }
}

void BlockDeadline (benchmark::State& state)
{
    const auto preset = static_cast<int> (state.range (0));
    const auto block = static_cast<int> (state.range (1));
    state.SetLabel (velvra::kFactoryPresetNames[preset]);

    const auto warmUpBlocks = static_cast<int> (kWarmUpSeconds * kRate) / block;
    const auto measuredBlocks = static_cast<int> (kMeasuredSeconds * kRate) / block;
    std::vector<double> seconds;
    seconds.reserve (static_cast<size_t> (measuredBlocks));

    for (auto _ : state)
    {
        velvra::bench::PreparedProcessor processor (preset, kRate, block);
        velvra::bench::LoopingInput input (kRate, block);
        for (int b = 0; b < warmUpBlocks; ++b)
            processor.process (input.next());

        seconds.clear();
        for (int b = 0; b < measuredBlocks; ++b)
        {
            auto& next = input.next();
            const double t0 = velvra::bench::threadCpuSeconds();
            processor.process (next);
            seconds.push_back (velvra::bench::threadCpuSeconds() - t0);
        }
    }

    reportBlockTimes (state, seconds, block);
}

BENCHMARK (BlockDeadline)
    ->ArgNames ({ "preset", "block" })
    ->ArgsProduct ({ benchmark::CreateDenseRange (0, velvra::kNumFactoryPresets - 1, 1), { 32, 64, 128, 256 } })
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);

struct ParameterChange
{
    const char* label;
    int preset;
    const char* id;
    float a, b; // plain values, set in turn
};

constexpr ParameterChange kChanges[] {
    { "reverb style Hall <-> Chamber", 9, "reverb_style", 2.0f, 3.0f },
    { "reverb style Plate <-> Hall", 9, "reverb_style", 0.0f, 2.0f },
    { "reverb size (Hall)", 9, "reverb_size", 0.3f, 0.7f },
    { "reverb decay (Hall)", 9, "reverb_decay", 3.0f, 6.0f },
    { "delay mode DUAL <-> PING PONG", 10, "delay_mode", 1.0f, 2.0f },
    { "tap 1 time", 10, "tap1_time_ms", 240.0f, 380.0f },
};

void ParameterChangeBlock (benchmark::State& state)
{
    constexpr int block = 64, changeEvery = 8, changes = 120;
    const auto& change = kChanges[static_cast<size_t> (state.range (0))];
    state.SetLabel (change.label);
    std::vector<double> seconds;

    for (auto _ : state)
    {
        velvra::bench::PreparedProcessor processor (change.preset, kRate, block);
        processor.set ("reverb_bypass", 1.0f);
        velvra::bench::LoopingInput input (kRate, block);
        for (int b = 0; b < static_cast<int> (kWarmUpSeconds * kRate) / block; ++b)
            processor.process (input.next());

        seconds.clear();
        for (int c = 0; c < changes; ++c)
        {
            processor.set (change.id, c % 2 == 0 ? change.b : change.a);
            for (int b = 0; b < changeEvery; ++b)
            {
                auto& next = input.next();
                const double t0 = velvra::bench::threadCpuSeconds();
                processor.process (next);
                if (b == 0)
                    seconds.push_back (velvra::bench::threadCpuSeconds() - t0);
            }
        }
    }

    reportBlockTimes (state, seconds, block);
}
BENCHMARK (ParameterChangeBlock)
    ->ArgName ("change")
    ->DenseRange (0, static_cast<int> (std::size (kChanges)) - 1)
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);
} // namespace
