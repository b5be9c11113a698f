// What the editor costs the message thread while it is on screen, at silence with motion off,
// while a vocal-like phrase plays with motion on and high saturation, and the same with the
// reverb's halos; and what one starfield frame costs. The editor needs a display (X11): without
// one the editor benchmarks report that and measure nothing, e.g.
//   DISPLAY=:N velvra_bench --benchmark_filter=Editor
// An audio thread feeds the processor in real time, as a host would; the message thread is the
// benchmark's thread, and only its own CPU time is counted ("core_percent": percent of one core).
#include "editor/visuals/StarfieldComponent.h"
#include "support/ProcessorHarness.h"
#include "support/VocalLikeSignal.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <chrono>
#include <ctime>
#include <thread>

using namespace velvra::test;

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kSeconds = 5; // of the editor on screen per measurement

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
}

// Feeds blocks of `input` (looped) to the processor at the pace of real audio.
class RealTimeFeeder
{
public:
    RealTimeFeeder (MoravelAudioProcessor& p, const juce::AudioBuffer<float>& in) : processor (p), input (in)
    {
        audio = std::thread ([this] { run(); });
    }

    ~RealTimeFeeder()
    {
        running = false;
        audio.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> block (2, kBlock);
        juce::MidiBuffer midi;
        const auto period = std::chrono::microseconds (static_cast<long> (1.0e6 * kBlock / kSampleRate));
        auto next = std::chrono::steady_clock::now();
        int position = 0;

        while (running)
        {
            for (int ch = 0; ch < 2; ++ch)
                block.copyFrom (ch, 0, input, ch, position, kBlock);
            position = (position + kBlock) % (input.getNumSamples() - kBlock);
            processor.processBlock (block, midi);

            next += period;
            std::this_thread::sleep_until (next);
        }
    }

    MoravelAudioProcessor& processor;
    const juce::AudioBuffer<float>& input;
    std::atomic<bool> running { true };
    std::thread audio;
};

// Percent of one core the message thread spent over `seconds` of the editor's life on screen.
double messageThreadPercent (int seconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (1000); // settle
    const double before = threadCpuSeconds();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (seconds * 1000);
    return 100.0 * (threadCpuSeconds() - before) / seconds;
}


// The editor on screen while the processor plays: 0 silence with motion off, 1 the phrase with
// motion on and saturation 0.9, 2 the same with the reverb at 80 (halos around the stars).
void EditorMessageThread (benchmark::State& state)
{
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
    {
        state.SkipWithError ("needs a display (set DISPLAY)");
        return;
    }

    const int scene = static_cast<int> (state.range (0));
    ProcessorHarness h (kSampleRate, kBlock);
    h.set ("motion_bypass", scene == 0 ? 0.0f : 1.0f);
    if (scene > 0)
    {
        h.set ("delay_saturation", 0.9f);
        h.set ("rotator_depth", 0.8f);
    }
    if (scene == 2)
    {
        h.set ("reverb_bypass", 1.0f);
        h.set ("macro_space", 80.0f);
    }

    juce::AudioBuffer<float> input (2, static_cast<int> (kSampleRate));
    if (scene == 0)
        input.clear();
    else
        input = vocalLikePhrase (kSampleRate, static_cast<int> (kSampleRate));

    std::unique_ptr<juce::AudioProcessorEditor> editor (h.processor.createEditorIfNeeded());
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);

    double percent = 0.0;
    for (auto _ : state)
    {
        RealTimeFeeder feeder (h.processor, input);
        percent = messageThreadPercent (kSeconds);
    }
    state.counters["core_percent"] = percent;
}
BENCHMARK (EditorMessageThread)->DenseRange (0, 2)->Iterations (1)->Unit (benchmark::kSecond);

// The message loop alone polls the queue every millisecond while idle (a host's loop blocks
// instead): its cost without an editor is the floor of the numbers above.
void MessageLoopWithoutEditor (benchmark::State& state)
{
    double percent = 0.0;
    for (auto _ : state)
        percent = messageThreadPercent (kSeconds);
    state.counters["core_percent"] = percent;
}
BENCHMARK (MessageLoopWithoutEditor)->Iterations (1)->Unit (benchmark::kSecond);

// One starfield tick that renders a frame: 0 at silence, 1 at full activity.
void StarfieldFrame (benchmark::State& state)
{
    const bool busy = state.range (0) == 1;
    const float energy = busy ? 0.8f : 0.0f;
    std::atomic<float> e { energy }, d { busy ? 0.8f : 0.0f }, space { 0.6f }, sat { busy ? 0.9f : 0.3f },
        on { busy ? 1.0f : 0.0f }, rate { 0.5f }, rv { busy ? 0.5f : 0.0f }, active { 1.0f };
    StarfieldComponent field;
    field.setInputs ({ &e, &d, &space, &sat, &on, &rate, &rv, &active });
    field.setPanelRects ({ juce::Rectangle<float> (8, 50, 286, 470), { 306, 50, 286, 470 }, { 604, 50, 286, 470 } });
    field.setBounds (0, 0, 900, 560);

    int i = 0;
    for (auto _ : state)
    {
        // A moving level keeps every tick rendering, as during a phrase.
        e = energy * (0.8f + 0.2f * std::sin (0.7f * static_cast<float> (i++)));
        field.timerCallback();
    }
}
BENCHMARK (StarfieldFrame)->DenseRange (0, 1)->Unit (benchmark::kMillisecond);
} // namespace
