// The threads a host runs around the audio thread: the message thread moving every parameter
// through the host-notifying setters, and a background thread saving and restoring the state,
// both while the audio thread processes small blocks; and saves on a background thread while
// the editor opens and closes. Built with ThreadSanitizer these show
// any data race; in every build the audio stays clean and processBlock neither allocates nor
// locks while the other threads work. The test's own thread is the message thread.
#include "support/BlockDriver.h"
#include "support/ProcessorHarness.h"
#include "support/TestAudio.h"

#include "editor/PluginEditor.h"
#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

#include <thread>

using namespace velvra::test;

namespace
{
constexpr int kBlock = 32;
constexpr float kInputPeak = 0.5f;
constexpr double kBusyMs = 1200.0; // how long the other threads keep at it

// Processes noise in small blocks on its own thread until stopped.
class AudioThread
{
public:
    explicit AudioThread (MoravelAudioProcessor& p) : driver (p, kBlock), thread ([this] { run(); }) {}
    ~AudioThread() { stop(); }

    void stop()
    {
        running = false;
        if (thread.joinable())
            thread.join();
    }

    long blocksDone() const noexcept { return blocks.load(); }

    BlockDriver driver; // read only after stop()

private:
    void run()
    {
        const auto noise = whiteNoise (48000.0, 0.05, kInputPeak, 77);
        while (running)
        {
            driver.run (noise, kBlock);
            blocks += noise.getNumSamples() / kBlock;
        }
    }

    std::atomic<bool> running { true };
    std::atomic<long> blocks { 0 };
    std::thread thread;
};

// Runs `step` on the calling (message) thread until the busy time is over, turning the message
// loop in between so that timers and posted calls run as in a host.
template <typename Step>
int keepBusy (Step&& step)
{
    int rounds = 0;
    for (const auto start = juce::Time::getMillisecondCounterHiRes(); juce::Time::getMillisecondCounterHiRes() - start < kBusyMs; ++rounds)
    {
        step();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    return rounds;
}

void expectCleanAudio (AudioThread& audio, MoravelAudioProcessor& p)
{
    audio.stop();
    EXPECT_GT (audio.blocksDone(), 100);
    EXPECT_TRUE (audio.driver.stats.clean (loudestOutputAllowed (p, kInputPeak))) << audio.driver.stats.describe();
    EXPECT_EQ (audio.driver.allocations, 0);
    EXPECT_EQ (audio.driver.locks, 0);
}

juce::MemoryBlock presetState (int preset)
{
    MoravelAudioProcessor source;
    velvra::applyFactoryPresetEntries (source.parameterTree, preset);
    juce::MemoryBlock block;
    source.getStateInformation (block);
    return block;
}
} // namespace

TEST (Concurrency, MessageThreadMovesEveryParameterWhileAudioRuns)
{
    ProcessorHarness h (48000.0, kBlock);
    h.processor.seedRandomSources (5);
    auto* masterBypass = h.processor.parameterTree.getParameter ("master_bypass");
    juce::Random random (8);

    AudioThread audio (h.processor);
    const int rounds = keepBusy ([&]
    {
        for (auto* parameter : h.processor.getParameters())
            parameter->setValueNotifyingHost (parameter == masterBypass ? float (random.nextInt (20) == 0) : random.nextFloat());
    });

    expectCleanAudio (audio, h.processor);
    EXPECT_GT (rounds, 10);
}

TEST (Concurrency, BackgroundThreadSavesAndRestoresWhileAudioRuns)
{
    const juce::MemoryBlock states[] { presetState (10), presetState (12), presetState (7) };
    ProcessorHarness h (48000.0, kBlock);
    h.processor.seedRandomSources (6);
    AudioThread audio (h.processor);

    std::atomic<bool> saving { true };
    std::atomic<int> exchanges { 0 }, unreadableSaves { 0 };
    std::thread background ([&]
    {
        for (int i = 0; saving; ++i, ++exchanges)
        {
            juce::MemoryBlock saved;
            h.processor.getStateInformation (saved);
            if (juce::AudioProcessor::getXmlFromBinary (saved.getData(), int (saved.getSize())) == nullptr)
                ++unreadableSaves;
            const auto& next = states[size_t (i) % std::size (states)];
            h.processor.setStateInformation (next.getData(), int (next.getSize()));
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    keepBusy ([] {});
    saving = false;
    background.join();
    expectCleanAudio (audio, h.processor);
    EXPECT_GT (exchanges.load(), 10);
    EXPECT_EQ (unreadableSaves.load(), 0);

    // The last restore wins, whole: saving now gives exactly that block back.
    h.processor.setStateInformation (states[0].getData(), int (states[0].getSize()));
    juce::MemoryBlock saved;
    h.processor.getStateInformation (saved);
    EXPECT_EQ (saved, states[0]);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20); // the posted refreshes run
}

// A host saving on a thread of its own while the user opens and closes the editor. A save
// writes changed parameter values into the tree and so walks the tree's listener list on that
// thread; opening and closing the editor must not change that list under it.
TEST (Concurrency, BackgroundThreadSavesWhileTheEditorOpensAndCloses)
{
    ProcessorHarness h (48000.0, kBlock);
    auto* tapTime = h.processor.parameterTree.getParameter ("tap1_time_ms");

    std::atomic<bool> saving { true };
    std::atomic<int> saves { 0 }, unreadableSaves { 0 };
    std::thread background ([&]
    {
        juce::Random random (9);
        while (saving)
        {
            tapTime->setValueNotifyingHost (random.nextFloat()); // something for the save to write
            juce::MemoryBlock saved;
            h.processor.getStateInformation (saved);
            if (juce::AudioProcessor::getXmlFromBinary (saved.getData(), int (saved.getSize())) == nullptr)
                ++unreadableSaves;
            ++saves;
        }
    });

    const int editors = keepBusy ([&] { MoravelAudioProcessorEditor editor (h.processor); });
    saving = false;
    background.join();

    EXPECT_GT (editors, 3);
    EXPECT_GT (saves.load(), 10);
    EXPECT_EQ (unreadableSaves.load(), 0);
}
