// A measurement, not a check: what the editor costs the message thread while it is on screen,
// at silence with motion off and while a vocal-like phrase plays with motion on and high
// saturation, and what one starfield frame costs. The machine's load decides the numbers, so
// nothing is asserted and the case is disabled; run it on a display with
//   DISPLAY=:N velvra_tests --gtest_also_run_disabled_tests --gtest_filter='*EditorCpu*'
// An audio thread feeds the processor in real time, as a host would; the message thread is
// the test's thread, and only its own CPU time is counted.
#include "editor/visuals/StarfieldComponent.h"
#include "support/ProcessorHarness.h"
#include "support/VocalLikeSignal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

using namespace velvra::test;

namespace
{
constexpr double kSampleRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kSeconds = 20;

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

// Milliseconds of one starfield tick that renders a frame, at the given published values.
double starfieldFrameMs (float energy, float depth, float saturation, float motionOn, float reverb)
{
    std::atomic<float> e { energy }, d { depth }, space { 0.6f }, sat { saturation }, on { motionOn }, rate { 0.5f },
        rv { reverb }, active { 1.0f };
    StarfieldComponent field;
    field.setInputs ({ &e, &d, &space, &sat, &on, &rate, &rv, &active });
    field.setPanelRects ({ juce::Rectangle<float> (8, 50, 286, 470), { 306, 50, 286, 470 }, { 604, 50, 286, 470 } });
    field.setBounds (0, 0, 900, 560);

    constexpr int frames = 300;
    const double before = threadCpuSeconds();
    for (int i = 0; i < frames; ++i)
    {
        // A moving level keeps every tick rendering, as during a phrase.
        e = energy * (0.8f + 0.2f * std::sin (0.7f * static_cast<float> (i)));
        field.timerCallback();
    }
    return 1000.0 * (threadCpuSeconds() - before) / frames;
}
} // namespace

TEST (DISABLED_EditorCpu, MessageThreadCostAtSilenceAndFullActivity)
{
    ProcessorHarness h (kSampleRate, kBlock);
    h.set ("motion_bypass", 0.0f); // motion off

    juce::AudioBuffer<float> silence (2, static_cast<int> (kSampleRate));
    silence.clear();
    const auto vocal = vocalLikePhrase (kSampleRate, static_cast<int> (kSampleRate));

    // The loop itself polls the message queue every millisecond while idle (a host's loop
    // blocks instead): its cost without an editor is the floor of the numbers below.
    const double loopAlone = messageThreadPercent (kSeconds / 2);

    std::unique_ptr<juce::AudioProcessorEditor> editor (h.processor.createEditorIfNeeded());
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
    editor->setVisible (true);
    ASSERT_EQ (editor->getWidth(), 900);
    ASSERT_EQ (editor->getHeight(), 560);

    double quiet = 0.0, busy = 0.0;
    {
        RealTimeFeeder feeder (h.processor, silence);
        quiet = messageThreadPercent (kSeconds);
        juce::Image shot = editor->createComponentSnapshot (editor->getLocalBounds());
        juce::PNGImageFormat().writeImageToStream (shot, *juce::File ("/tmp/editorcpu-harness-silence.png").createOutputStream());
    }

    h.set ("motion_bypass", 1.0f);
    h.set ("delay_saturation", 0.9f);
    h.set ("rotator_depth", 0.8f);
    {
        RealTimeFeeder feeder (h.processor, vocal);
        busy = messageThreadPercent (kSeconds);
        juce::Image shot = editor->createComponentSnapshot (editor->getLocalBounds());
        juce::PNGImageFormat().writeImageToStream (shot, *juce::File ("/tmp/editorcpu-harness-busy.png").createOutputStream());
    }

    // The same with the reverb at 80: halos around the stars seen through the panels.
    h.set ("reverb_bypass", 1.0f);
    h.set ("macro_space", 80.0f);
    double busyWithHalos = 0.0;
    {
        RealTimeFeeder feeder (h.processor, vocal);
        busyWithHalos = messageThreadPercent (kSeconds);
        juce::Image shot = editor->createComponentSnapshot (editor->getLocalBounds());
        juce::PNGImageFormat().writeImageToStream (shot, *juce::File ("/tmp/editorcpu-harness-halos.png").createOutputStream());
    }
    editor.reset();

    const double frameQuiet = starfieldFrameMs (0.0f, 0.0f, 0.3f, 0.0f, 0.0f);
    const double frameBusy = starfieldFrameMs (0.8f, 0.8f, 0.9f, 1.0f, 0.5f);

    std::printf ("message loop without an editor: %.2f %% of one core\n", loopAlone);
    std::printf ("message thread at silence, motion off: %.2f %% of one core\n", quiet);
    std::printf ("message thread with the phrase, motion on, saturation 0.9: %.2f %% of one core\n", busy);
    std::printf ("the same with the reverb at 80: %.2f %% of one core\n", busyWithHalos);
    std::printf ("one starfield frame: %.3f ms at silence, %.3f ms at full activity\n", frameQuiet, frameBusy);
}
