// Hosts open and close the editor whenever the user asks, whatever state the processor is in:
// before any prepareToPlay, while audio runs, and after releaseResources. Each time the editor
// is created, lives through a few turns of the message loop (its timers run) and one paint,
// and is deleted by the host; the processor must know it while it lives and forget it after.
// Headless: the editor is not put on the desktop. Message thread = the test's thread.
#include "support/BlockDriver.h"
#include "support/ProcessorHarness.h"
#include "support/TestAudio.h"

#include <gtest/gtest.h>

#include <thread>

using namespace velvra::test;

namespace
{
constexpr int kOpenings = 10;

void openAndCloseTheEditor (MoravelAudioProcessor& p)
{
    for (int i = 0; i < kOpenings; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (p.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (p.getActiveEditor(), editor.get());
        EXPECT_GT (editor->getWidth(), 0);
        EXPECT_GT (editor->getHeight(), 0);

        juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
        const auto snapshot = editor->createComponentSnapshot (editor->getLocalBounds());
        EXPECT_TRUE (snapshot.isValid());

        editor.reset();
        EXPECT_EQ (p.getActiveEditor(), nullptr);
    }
}
} // namespace

TEST (EditorLifecycle, OpensAndClosesBeforeAnyPrepare)
{
    MoravelAudioProcessor p;
    openAndCloseTheEditor (p);
}

TEST (EditorLifecycle, OpensAndClosesWhileAudioRunsAndAfterRelease)
{
    ProcessorHarness h (48000.0, 64);
    std::atomic<bool> running { true };
    BlockDriver driver (h.processor, 64);
    std::thread audio ([&]
    {
        const auto noise = whiteNoise (48000.0, 0.05, 0.5f, 4);
        while (running)
            driver.run (noise, 64);
    });

    openAndCloseTheEditor (h.processor);
    running = false;
    audio.join();
    EXPECT_TRUE (driver.stats.clean (4.0f)) << driver.stats.describe();
    EXPECT_EQ (driver.allocations, 0);
    EXPECT_EQ (driver.locks, 0);

    h.processor.releaseResources();
    openAndCloseTheEditor (h.processor);
}
