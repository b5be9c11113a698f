// Sample-accurate automation as the hosts that split blocks at automation points deliver it:
// before every 32-sample sub-block up to ten random parameters jump to random values, style,
// mode and routing switches included, with the master bypass flicking on now and then and
// the host tempo coming and going. The output must stay finite, free of subnormals and within
// the gain the controls allow, and processBlock must neither allocate nor lock.
#include "support/BlockDriver.h"
#include "support/ProcessorHarness.h"
#include "support/TestAudio.h"

#include <gtest/gtest.h>

using namespace velvra::test;

namespace
{
constexpr int kSubBlock = 32;
constexpr int kPreparedBlock = 512;
constexpr int kMaxChangesPerSubBlock = 10;
constexpr double kSignalSeconds = isSanitizedBuild() ? 0.2 : 1.0;
constexpr float kInputPeak = 0.5f;

class AutomationStress : public ::testing::TestWithParam<double>
{
};

TEST_P (AutomationStress, RandomParameterJumpsBeforeEverySubBlock)
{
    const double rate = GetParam();
    FixedPlayHead playHead;
    MoravelAudioProcessor p;
    p.setPlayConfigDetails (2, 2, rate, kPreparedBlock);
    p.setPlayHead (&playHead);
    p.seedRandomSources (11);
    p.prepareToPlay (rate, kPreparedBlock);

    auto& parameters = p.getParameters();
    auto* masterBypass = p.parameterTree.getParameter ("master_bypass");
    juce::Random random (static_cast<juce::int64> (rate));
    int subBlocks = 0, changes = 0;

    const auto automate = [&] (int, int)
    {
        for (int k = random.nextInt (kMaxChangesPerSubBlock + 1); --k >= 0; ++changes)
            if (auto* parameter = parameters[random.nextInt (parameters.size())]; parameter != masterBypass)
                parameter->setValueNotifyingHost (random.nextFloat());

        masterBypass->setValueNotifyingHost (random.nextInt (64) == 0 ? 1.0f : 0.0f);
        if (subBlocks++ % 200 == 0)
            playHead.bpm = random.nextBool() ? std::optional<double> (40.0 + 200.0 * random.nextDouble()) : std::nullopt;
    };

    BlockDriver driver (p, kPreparedBlock);
    driver.run (whiteNoise (rate, kSignalSeconds, kInputPeak, 0xa070), kSubBlock, automate);
    driver.run (demoVocalExcerpt (rate, kSignalSeconds), kSubBlock, automate);

    EXPECT_GT (changes, subBlocks * 4);
    const float limit = loudestOutputAllowed (p, kInputPeak);
    EXPECT_TRUE (driver.stats.clean (limit)) << driver.stats.describe() << " (limit " << limit << ")";
    EXPECT_EQ (driver.allocations, 0);
    EXPECT_EQ (driver.locks, 0);
}

INSTANTIATE_TEST_SUITE_P (Rates, AutomationStress,
                          ::testing::Values (22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0),
                          [] (const auto& testInfo) { return std::to_string (int (testInfo.param)) + "Hz"; });
} // namespace
