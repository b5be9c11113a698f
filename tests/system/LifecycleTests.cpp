// What hosts do to an instance's life besides playing: prepare it again with another rate and
// block size while it holds audio (no releaseResources between), release it and go on
// processing without a new prepare, hand it blocks shorter than prepared, empty ones included,
// and delete it on a thread of their own. After each processing step the delay must still echo
// at its set time in milliseconds, the output must pass the output checks, and processBlock
// must neither allocate nor lock.
#include "support/BlockDriver.h"
#include "support/ProcessorHarness.h"
#include "support/TestAudio.h"

#include "presets/FactoryPresets.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace velvra::test;

namespace
{
constexpr float kPeakLimit = 4.0f;
constexpr double kEchoMs = 100.0;

void setPlain (MoravelAudioProcessor& p, const char* id, float plain)
{
    auto* parameter = p.parameterTree.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
}

// One clean echo: tap 1 alone, free time kEchoMs, no feedback, half dry and half echo;
// reverb, motion, ducker, pre-delay and colouring off.
void setUpSingleEcho (MoravelAudioProcessor& p)
{
    velvra::applyFactoryPresetEntries (p.parameterTree, 0);
    for (const auto& [id, value] : { std::pair { "delay_mode", 0.0f }, { "delay_style", 0.0f }, { "tap1_sync", 0.0f },
                                     { "tap1_time_ms", float (kEchoMs) }, { "macro_feedback", 0.0f }, { "delay_mix", 0.5f },
                                     { "delay_saturation", 0.0f }, { "delay_tone", 0.0f }, { "reverb_bypass", 0.0f },
                                     { "motion_bypass", 0.0f }, { "ducker_amount", 0.0f }, { "predelay_ms", 0.0f },
                                     { "wet_dry", 1.0f } })
        setPlain (p, id, value);
}

// Samples between the direct sound of an impulse (the loudest sample on the left channel: the
// echo is spread over both sides) and its echo (the loudest from half the echo time on).
int echoLag (const juce::AudioBuffer<float>& out, double rate)
{
    const auto louder = [] (float a, float b) { return std::abs (a) < std::abs (b); };
    const auto* left = out.getReadPointer (0);
    const auto* end = left + out.getNumSamples();
    const auto* direct = std::max_element (left, end, louder);
    const auto* echo = std::max_element (std::min (end, direct + juce::roundToInt (0.5 * kEchoMs * 0.001 * rate)), end, louder);
    return int (echo - direct);
}

juce::AudioBuffer<float> impulseThenSilence (double rate)
{
    juce::AudioBuffer<float> x (2, juce::roundToInt (0.3 * rate));
    x.clear();
    x.setSample (0, 16, 0.5f);
    x.setSample (1, 16, 0.5f);
    return x;
}

void expectCleanRun (const BlockDriver& driver, const juce::String& when)
{
    EXPECT_TRUE (driver.stats.clean (kPeakLimit)) << when << ": " << driver.stats.describe();
    EXPECT_EQ (driver.allocations, 0) << when;
    EXPECT_EQ (driver.locks, 0) << when;
}
} // namespace

TEST (Lifecycle, PreparedAgainWithNewRateAndBlockSizeWithoutRelease)
{
    struct Setting
    {
        double rate;
        int block;
    };
    constexpr Setting kSettings[] { { 44100.0, 512 }, { 96000.0, 64 }, { 22050.0, 4096 }, { 192000.0, 1 }, { 48000.0, 7 }, { 88200.0, 333 } };

    FixedPlayHead playHead;
    playHead.bpm = 120.0;
    MoravelAudioProcessor p;
    p.setPlayHead (&playHead);
    setUpSingleEcho (p);

    for (const auto& s : kSettings)
    {
        const auto when = juce::String (s.rate) + " Hz, blocks of " + juce::String (s.block);
        p.setRateAndBufferSizeDetails (s.rate, s.block);
        p.prepareToPlay (s.rate, s.block);

        BlockDriver driver (p, s.block);
        juce::AudioBuffer<float> out;
        driver.run (impulseThenSilence (s.rate), s.block, &out);
        expectCleanRun (driver, when);
        EXPECT_NEAR (echoLag (out, s.rate), kEchoMs * 0.001 * s.rate, 0.0005 * s.rate) << when;

        // Music keeps playing into the next prepare, so the lines hold audio when it comes.
        driver.run (whiteNoise (s.rate, 0.1, 0.5f, 7), s.block);
        expectCleanRun (driver, when + ", noise");
    }
}

TEST (Lifecycle, ProcessingAfterReleaseWithoutPrepare)
{
    ProcessorHarness h (48000.0, 256);
    auto& p = h.processor;
    setUpSingleEcho (p);

    BlockDriver driver (p, 256);
    driver.run (whiteNoise (48000.0, 0.5, 0.5f, 3), 256);
    driver.run (impulseThenSilence (48000.0), 256); // the delay line empties (no feedback)
    p.releaseResources();

    juce::AudioBuffer<float> out;
    driver.run (impulseThenSilence (48000.0), 256, &out);
    expectCleanRun (driver, "after releaseResources");
    EXPECT_NEAR (echoLag (out, 48000.0), kEchoMs * 48.0, 24.0);

    // A second release in a row, and a preset with every module running.
    p.releaseResources();
    velvra::applyFactoryPresetEntries (p.parameterTree, 10); // "Vocal Delay AND Reverb"
    driver.run (demoVocalExcerpt (48000.0, 1.0), 256, &out);
    expectCleanRun (driver, "vocal after a second release");
    EXPECT_GT (out.getRMSLevel (0, 0, out.getNumSamples()), 0.001f);
}

TEST (Lifecycle, BlocksShorterThanPreparedAndEmptyBlocks)
{
    constexpr int kPrepared = 512;
    constexpr int kSizes[] { 0, 1, 511, 3, 512, 0, 64, 257 };
    ProcessorHarness h (48000.0, kPrepared);
    setUpSingleEcho (h.processor);

    BlockDriver driver (h.processor, kPrepared);
    juce::AudioBuffer<float> out;
    driver.run (impulseThenSilence (48000.0), std::span<const int> (kSizes), [] (int, int) {}, &out);
    expectCleanRun (driver, "short and empty blocks");
    EXPECT_NEAR (echoLag (out, 48000.0), kEchoMs * 48.0, 24.0);
}

// JUCE's LV2 client deletes the instance on the host's thread while the plug-in's message thread
// runs the parameter tree's timer, which writes changed parameters into the tree. Here a tree
// listener holds the message thread inside that write while another thread deletes the
// instance: the delete must wait until the write is over, not free the tree under it.
TEST (Lifecycle, DeletedOnAnotherThreadWhileTheMessageThreadWritesTheTree)
{
    struct HoldingListener final : juce::ValueTree::Listener
    {
        std::atomic<bool> entered { false }, deleting { false }, released { false };

        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override
        {
            if (entered.exchange (true))
                return;
            while (! deleting.load())
                juce::Thread::sleep (1);
            juce::Thread::sleep (100); // time for an unguarded delete to finish under us
            released = true;
        }
    } listener;

    auto processor = std::make_unique<MoravelAudioProcessor>();
    processor->parameterTree.state.addListener (&listener);
    setPlain (*processor, "tap1_time_ms", 321.0f); // something for the timer to write

    std::atomic<bool> deletedAfterRelease { false }, done { false };
    const auto deadline = juce::Time::getMillisecondCounter() + 10000;
    std::thread host ([&]
    {
        while (! listener.entered.load() && juce::Time::getMillisecondCounter() < deadline)
            juce::Thread::sleep (1);
        listener.deleting = true;
        processor.reset();
        deletedAfterRelease = listener.released.load();
        done = true;
    });

    while (! done.load() && juce::Time::getMillisecondCounter() < deadline)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    host.join();

    EXPECT_TRUE (listener.entered);
    EXPECT_TRUE (deletedAfterRelease);
}

// A host whose message thread waits for the thread that deletes the instance: the delete cannot
// take the message thread, and must give up waiting for it rather than hang both threads.
TEST (Lifecycle, DeletedOnAnotherThreadWhileTheMessageThreadWaitsForIt)
{
    auto processor = std::make_unique<MoravelAudioProcessor>();
    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        processor.reset();
        done = true;
    });

    // The message thread blocks, turning no messages, as a host waiting on that thread would.
    const auto start = juce::Time::getMillisecondCounter();
    while (! done.load() && juce::Time::getMillisecondCounter() - start < MoravelAudioProcessor::kTeardownWaitMs + 10000)
        juce::Thread::sleep (5);
    EXPECT_TRUE (done.load()) << "the delete is still waiting for the message thread";

    while (! done.load()) // lets a delete that waits for ever finish, so the test can end
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    host.join();
}
