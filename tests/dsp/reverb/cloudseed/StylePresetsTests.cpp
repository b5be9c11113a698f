// The per-style CloudSeed settings: every value and its place in the order of application,
// checked against the documented sets with the applied values worked out from their rules.
#include "dsp/reverb/cloudseed/StylePresets.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <vector>

namespace
{
using CloudSeed::Parameter;
using velvra::ReverbStyle;

// Maps 0..1 onto two decades with exact ends: 0 gives 0, 1 gives (100 − 1)/99 = 1, and 0.5 gives
// 9/99 ≈ 0.0909.
double twoDecades (double v) { return (std::pow (10.0, 2.0 * v) - 1.0) / 99.0; }

// One setting: the parameter, the normalised 0..1 value the controller stores, and the value it
// stands for once applied.
struct Expected
{
    Parameter parameter;
    double normalised, applied;
};

std::vector<Expected> commonSettings()
{
    // Seeds apply as a million times their stored value (0.00115 gives 1150), while the switches,
    // gains and crossSeed apply as stored.
    return { { Parameter::inputMix, 0, 0 },           { Parameter::tapGain, 1, 1 },
             { Parameter::tapDecay, 0.86, 0.86 },     { Parameter::earlyDiffusionEnabled, 1, 1 },
             { Parameter::lateDiffusionEnabled, 1, 1 }, { Parameter::tapSeed, 0.00115, 1150 },
             { Parameter::earlyDiffusionSeed, 0.000189, 189 }, { Parameter::lineSeed, 0.000337, 337 },
             { Parameter::lateDiffusionSeed, 0.000501, 501 }, { Parameter::crossSeed, 0.5, 0.5 },
             { Parameter::dryOut, 0, 0 },             { Parameter::preDelayOut, 0, 0 },
             { Parameter::interpolation, 1, 1 },      { Parameter::lateStageTap, 1, 1 } };
}

// One column of the style table: normalised values, the listed counts and the rest from their rules.
std::vector<Expected> styleSettings (std::vector<double> v, int taps, int earlyStages, int lines, int lateStages)
{
    // Delay times in ms truncate 10 + 90 x toward zero, so 0.43 gives 48.7 and is applied as 48.
    const auto ms = [] (double x) { return double (int (10 + 90 * x)); };
    // Counts and stage numbers are taken as listed, not derived from v; the rest follow their
    // rules, e.g. tapLength 0.55 applies as 275 and lineModRate 0.47 as 5 × (10^0.94 − 1)/99 ≈
    // 0.38938.
    return { { Parameter::tapCount, v[0], double (taps) },
             { Parameter::tapLength, v[1], 500 * v[1] },
             { Parameter::earlyDiffusionStages, v[2], double (earlyStages) },
             { Parameter::earlyDiffusionDelay, v[3], ms (v[3]) },
             { Parameter::lineCount, v[4], double (lines) },
             { Parameter::lateDiffusionStages, v[5], double (lateStages) },
             { Parameter::lateDiffusionDelay, v[6], ms (v[6]) },
             { Parameter::lateDiffusionFeedback, v[7], v[7] },
             { Parameter::earlyModAmount, v[8], 2.5 * v[8] },
             { Parameter::earlyModRate, v[9], 5 * twoDecades (v[9]) },
             { Parameter::lineModAmount, v[10], 2.5 * v[10] },
             { Parameter::lineModRate, v[11], 5 * twoDecades (v[11]) },
             { Parameter::lateModAmount, v[12], 2.5 * v[12] },
             { Parameter::lateModRate, v[13], 5 * twoDecades (v[13]) },
             { Parameter::earlyOut, v[14], twoDecades (v[14]) },
             { Parameter::lineOut, v[15], twoDecades (v[15]) } };
}

TEST (CloudSeedStylePresets, EachStyleAppliesItsSetInOrder)
{
    // Plate, plate2 and gated all share this set.
    const auto defaultSet = styleSettings ({ 0.36, 0.55, 0.43, 0.43, 0.7, 0.28, 0.5, 0.66, 0.5, 0.42, 0.59, 0.47, 0.62, 0.42, 0.78, 0.95 }, 18, 4, 9, 3);
    const auto hallSet = styleSettings ({ 0.9, 0.8, 0.85, 0.57, 0.82, 0.71, 0.7, 0.72, 0.4, 0.3, 0.3, 0.25, 0.4, 0.3, 0.8, 0.95 }, 45, 7, 10, 6);
    const auto chamberSet = styleSettings ({ 0.45, 0.4, 0.71, 0.34, 0.36, 0.43, 0.3, 0.62, 0.18, 0.25, 0.15, 0.2, 0.18, 0.25, 0.85, 0.85 }, 23, 6, 5, 4);

    struct Case
    {
        ReverbStyle style;
        const std::vector<Expected>& set;
    };
    const Case cases[] { { ReverbStyle::plate, defaultSet },  { ReverbStyle::plate2, defaultSet },
                         { ReverbStyle::hall, hallSet },      { ReverbStyle::chamber, chamberSet },
                         { ReverbStyle::gated, defaultSet } };

    for (const auto& c : cases)
    {
        auto expected = commonSettings();
        // The common settings come first and the style's sixteen follow, so index i checks each
        // setting's place in the order as well as its values.
        expected.insert (expected.end(), c.set.begin(), c.set.end());

        const auto actual = velvra::cloudSeedStyleSettings (c.style);
        // ASSERT ends this style's checks on a size mismatch, so the loop below never indexes past
        // either vector.
        ASSERT_EQ (actual.size(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE ("style " + std::to_string (int (c.style)) + ", setting " + std::to_string (i));
            EXPECT_EQ (actual[i].parameter, expected[i].parameter);
            EXPECT_DOUBLE_EQ (actual[i].normalised, expected[i].normalised);
            EXPECT_NEAR (actual[i].applied, expected[i].applied, 1.0e-9);
        }
    }

    // The documented rates, rounded to five places.
    EXPECT_NEAR (hallSet[9].applied, 0.15056, 5.0e-6);
    // Index 11 of the style entries is lineModRate at 0.47; index 9 above is hall's earlyModRate
    // at 0.3, which gives 5 × (10^0.6 − 1)/99 ≈ 0.15056.
    EXPECT_NEAR (defaultSet[11].applied, 0.38938, 5.0e-6);
}

TEST (CloudSeedStylePresets, ApplyingStoresTheNormalisedValuesInTheController)
{
    juce::Random phases (7);
    CloudSeed::ReverbController controller (48000, phases);

    for (const auto style : { ReverbStyle::hall, ReverbStyle::chamber })
    {
        // Hall is applied first, so reading chamber's values back shows that they replaced hall's
        // in the controller.
        velvra::applyCloudSeedStylePreset (controller, style);

        // The controller holds the normalised value, not the applied one.
        for (const auto& setting : velvra::cloudSeedStyleSettings (style))
            EXPECT_DOUBLE_EQ (controller.GetParameter (setting.parameter), setting.normalised);
    }
}
} // namespace
