/*
 * Builds a style's CloudSeed settings from two constant tables. The common rows are used by every
 * style, and the style rows are read in the column that setFor picks. scaled turns each row's
 * normalised value into its applied value. cloudSeedStyleSettings fills the fixed array in table
 * order, and applyCloudSeedStylePreset passes each pair to the controller in that same order. The
 * static_assert ties the two table sizes to the array length.
 */
#include "dsp/reverb/cloudseed/StylePresets.h"

#include "dsp/reverb/cloudseed/ValueTables.h"

namespace velvra
{
namespace
{
using CloudSeed::Parameter;

// How a normalised value becomes the applied value.
enum class Scale
{
    unscaled,
    response2Dec,   // two-decade curve, 0..1
    seed,           // v × 1000000
    tapLength,      // 500 × v ms
    diffusionDelay, // int(10 + 90 × v) ms
    modAmount,      // 2.5 × v ms
    modRate,        // 5 × two-decade curve Hz
    // The normalised value is still passed on, but the applied value is the row's own count, not
    // one derived from it.
    listedCount     // the count given in the table
};

struct CommonRow
{
    Parameter parameter;
    Scale scale;
    double normalised;
};

// Settings every style shares, in order of application.
constexpr std::array<CommonRow, 14> kCommonSettings { {
    { Parameter::inputMix, Scale::unscaled, 0.0 },
    { Parameter::tapGain, Scale::response2Dec, 1.0 },
    { Parameter::tapDecay, Scale::unscaled, 0.86 },
    { Parameter::earlyDiffusionEnabled, Scale::unscaled, 1.0 },
    { Parameter::lateDiffusionEnabled, Scale::unscaled, 1.0 },
    { Parameter::tapSeed, Scale::seed, 0.00115 },
    { Parameter::earlyDiffusionSeed, Scale::seed, 0.000189 },
    { Parameter::lineSeed, Scale::seed, 0.000337 },
    { Parameter::lateDiffusionSeed, Scale::seed, 0.000501 },
    { Parameter::crossSeed, Scale::unscaled, 0.5 },
    { Parameter::dryOut, Scale::response2Dec, 0.0 },
    { Parameter::preDelayOut, Scale::response2Dec, 0.0 },
    { Parameter::interpolation, Scale::unscaled, 1.0 },
    { Parameter::lateStageTap, Scale::unscaled, 1.0 },
} };

// Sets by column: default ("Plate 2", "Gated", "Plate"), hall, chamber.
enum Set
{
    defaultSet,
    hallSet,
    chamberSet,
    setCount
};

struct StyleRow
{
    Parameter parameter;
    Scale scale;
    std::array<double, setCount> normalised;
    // Left zero for rows whose scale is not listedCount; scaled ignores it then.
    std::array<int, setCount> counts; // applied counts of the listedCount rows
};

constexpr std::array<StyleRow, 16> kStyleSettings { {
    { Parameter::tapCount, Scale::listedCount, { 0.36, 0.9, 0.45 }, { 18, 45, 23 } },
    { Parameter::tapLength, Scale::tapLength, { 0.55, 0.8, 0.4 }, {} },
    { Parameter::earlyDiffusionStages, Scale::listedCount, { 0.43, 0.85, 0.71 }, { 4, 7, 6 } },
    { Parameter::earlyDiffusionDelay, Scale::diffusionDelay, { 0.43, 0.57, 0.34 }, {} },
    { Parameter::lineCount, Scale::listedCount, { 0.7, 0.82, 0.36 }, { 9, 10, 5 } },
    { Parameter::lateDiffusionStages, Scale::listedCount, { 0.28, 0.71, 0.43 }, { 3, 6, 4 } },
    { Parameter::lateDiffusionDelay, Scale::diffusionDelay, { 0.5, 0.7, 0.3 }, {} },
    { Parameter::lateDiffusionFeedback, Scale::unscaled, { 0.66, 0.72, 0.62 }, {} },
    { Parameter::earlyModAmount, Scale::modAmount, { 0.5, 0.4, 0.18 }, {} },
    { Parameter::earlyModRate, Scale::modRate, { 0.42, 0.3, 0.25 }, {} },
    { Parameter::lineModAmount, Scale::modAmount, { 0.59, 0.3, 0.15 }, {} },
    { Parameter::lineModRate, Scale::modRate, { 0.47, 0.25, 0.2 }, {} },
    { Parameter::lateModAmount, Scale::modAmount, { 0.62, 0.4, 0.18 }, {} },
    { Parameter::lateModRate, Scale::modRate, { 0.42, 0.3, 0.25 }, {} },
    { Parameter::earlyOut, Scale::response2Dec, { 0.78, 0.8, 0.85 }, {} },
    { Parameter::lineOut, Scale::response2Dec, { 0.95, 0.95, 0.85 }, {} },
} };

// Each row writes settings[next++], so a table that grew without the count would write past the
// array; this stops the build instead (14 + 16 = 30).
static_assert (kCommonSettings.size() + kStyleSettings.size() == kCloudSeedPresetSettingCount);

double scaled (Scale scale, double v, int listedCount) noexcept
{
    // Table lookup: tapGain's 1.0 reads entry 4000, exactly 1, and dryOut's 0.0 reads entry 0,
    // exactly 0.
    const auto response2Dec = [] (double x) { return AudioLib::ValueTables::Get (AudioLib::ValueTables::Response2Dec, x); };

    switch (scale)
    {
        case Scale::unscaled:       return v;
        case Scale::response2Dec:   return response2Dec (v);
        case Scale::seed:           return v * 1000000.0;
        case Scale::tapLength:      return 500.0 * v;
        // Truncates: 0.43 gives int(10 + 38.7) = 48 ms, returned as 48.0.
        case Scale::diffusionDelay: return static_cast<int> (10.0 + 90.0 * v);
        case Scale::modAmount:      return 2.5 * v;
        case Scale::modRate:        return 5.0 * response2Dec (v);
        case Scale::listedCount:    return listedCount;
    }

    // Only reached for a value outside the enumerators; it is returned unchanged.
    return v;
}

Set setFor (ReverbStyle style) noexcept
{
    switch (style)
    {
        case ReverbStyle::hall:    return hallSet;
        case ReverbStyle::chamber: return chamberSet;
        case ReverbStyle::plate:
        case ReverbStyle::plate2:
        case ReverbStyle::gated:   break;
    }

    // Plate, Plate 2 and Gated share the default column.
    return defaultSet;
}
} // namespace

std::array<CloudSeedSetting, kCloudSeedPresetSettingCount> cloudSeedStyleSettings (ReverbStyle style) noexcept
{
    std::array<CloudSeedSetting, kCloudSeedPresetSettingCount> settings {};
    size_t next = 0;

    for (const auto& row : kCommonSettings)
        settings[next++] = { row.parameter, row.normalised, scaled (row.scale, row.normalised, 0) };

    const auto set = static_cast<size_t> (setFor (style));
    for (const auto& row : kStyleSettings)
        settings[next++] = { row.parameter, row.normalised[set], scaled (row.scale, row.normalised[set], row.counts[set]) };

    return settings;
}

void applyCloudSeedStylePreset (CloudSeed::ReverbController& controller, ReverbStyle style) noexcept
{
    // Follows the array order, so the common settings, seeds among them, reach the controller
    // before the style settings.
    for (const auto& setting : cloudSeedStyleSettings (style))
        controller.SetParameter (setting.parameter, setting.normalised, setting.applied);
}
} // namespace velvra
