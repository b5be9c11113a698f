// The plug-in's 72 host parameters as data: IDs, display names, kinds, ranges, defaults
// and choice lists, in the order a host lists them. createParameterLayout() builds the
// JUCE parameters from this table; nothing here touches processor state.
#pragma once

#include <array>
#include <string_view>

namespace velvra
{
// The three shapes a table entry can take; makeParameter in PluginParameters.cpp picks the JUCE
// parameter class from it.
enum class ParamKind
{
    // A continuous value over start..end, snapped to step, with skew shaping how a host slider
    // maps onto the range.
    floating,
    // An on/off switch: range 0..1 in steps of 1, its default 0 or 1.
    toggle,
    // A list of named items whose stored value is the item's index, 0 to numChoices − 1.
    choice
};

// One host parameter's full description. The helpers below fill it by position, so the field order
// here must match their brace lists.
struct ParamSpec
{
    std::string_view id;
    std::string_view name;
    ParamKind kind;
    // Range and mapping as NormalisableRange takes them: step 0 leaves the value continuous, and a
    // skew below 1 gives the low end more slider travel. For example, with HPF 20..2000 and skew
    // 0.3, normalised 0.5 maps to 20 + 1980 × 0.5^(1/0.3), about 216 Hz after the step of 1.
    float start = 0.0f, end = 1.0f, step = 0.0f, skew = 1.0f;
    float defaultValue = 0.0f;                 // plain units; choice index; 0/1 for switches
    const std::string_view* choices = nullptr; // choice items, for ParamKind::choice
    // Length of the array that choices points to. choiceParam sets both from the same array, so
    // they always agree.
    int numChoices = 0;
};

// In each list, an item's position is its stored value, so reordering or inserting items changes
// what saved states and the processor read. The module chain treats routing index 1 as reverb
// first and 2 or 3 as parallel.
inline constexpr std::string_view kRoutingChoices[] { "Throw->Vrb", "Vrb->Throw", "Parallel reverbLast", "Parallel reverbFirst" };
inline constexpr std::string_view kPreDelayDivisionChoices[] { "1/32", "1/16", "1/8" };
inline constexpr std::string_view kModifierChoices[] { "Dot", "Note", "Trip" };
// The module chain tests delay_mode for index 0, so "SINGLE" must stay first.
inline constexpr std::string_view kDelayModeChoices[] { "SINGLE", "DUAL", "PING PONG" };
inline constexpr std::string_view kDelayStyleChoices[] { "Digital", "Studio Tape", "Old Tape", "Tube", "Lo-Fi" };
inline constexpr std::string_view kReverbStyleChoices[] { "Plate", "Plate 2", "Hall", "Chamber", "Gated" };
inline constexpr std::string_view kWaveformChoices[] { "sine", "tri", "random" };

// Builds a floating entry; the arguments fill ParamSpec's fields in order, and the choice fields
// stay empty.
constexpr ParamSpec floatParam (std::string_view id, std::string_view name, float start, float end, float step, float skew, float def)
{
    return { id, name, ParamKind::floating, start, end, step, skew, def };
}

// Builds a switch entry with range 0..1 and step 1, so 0 and 1 are its only values; true becomes
// default 1.0.
constexpr ParamSpec switchParam (std::string_view id, std::string_view name, bool def)
{
    return { id, name, ParamKind::toggle, 0.0f, 1.0f, 1.0f, 1.0f, def ? 1.0f : 0.0f };
}

// Builds a choice entry. N is deduced from the array, so the range is 0..N−1 in steps of 1 and
// numChoices is N; kDelayStyleChoices, for example, gives 0..4 with 5 items. The default is an
// index stored as a float. The arrays have static storage, so the choices pointer stays valid.
template <size_t N>
constexpr ParamSpec choiceParam (std::string_view id, std::string_view name, const std::string_view (&items)[N], int def)
{
    return { id, name, ParamKind::choice, 0.0f, float (N - 1), 1.0f, 1.0f, float (def), items, int (N) };
}

// Parameters created before the per-tap loop.
inline constexpr ParamSpec kParamsBeforeTaps[] {
    // The order within these arrays is the order hosts list the parameters. IDs are the keys of
    // saved state: rename one, and an older save's value for it no longer matches, so the
    // parameter keeps its current value.
    floatParam ("macro_width", "WIDTH", 0.0f, 100.0f, 0.01f, 1.0f, 67.0f),
    floatParam ("macro_space", "SPACE", 0.0f, 100.0f, 0.01f, 1.0f, 100.0f),
    floatParam ("delay_tone", "Delay Tone", -1.0f, 1.0f, 0.001f, 1.0f, 0.0f),
    floatParam ("macro_feedback", "FEEDBACK", 0.0f, 1.0f, 0.001f, 1.0f, 0.3f),
    switchParam ("feedback_locked", "Feedback Locked", true),
    floatParam ("tap2_feedback_independent", "Tap 2 Feedback (Independent)", 0.0f, 0.95f, 0.001f, 1.0f, 0.5f),
    floatParam ("wet_dry", "Wet/Dry", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f),
    floatParam ("input_gain", "Input Gain", -24.0f, 24.0f, 0.1f, 1.0f, 0.0f),
    floatParam ("output_gain", "Output Gain", -24.0f, 24.0f, 0.1f, 1.0f, 0.0f),
    choiceParam ("routing_mode", "Routing Mode", kRoutingChoices, 0),
    switchParam ("delay_bypass", "Delay Active", true),
    switchParam ("reverb_bypass", "Reverb Active", true),
    switchParam ("motion_bypass", "Motion Active", true),
    switchParam ("master_bypass", "Master Bypass", false),
    switchParam ("gui_enabled", "Visuals Enabled", true),
    floatParam ("predelay_ms", "Pre-Delay Time", 0.0f, 50.0f, 0.1f, 1.0f, 0.0f),
    switchParam ("predelay_sync", "Pre-Delay Sync", false),
    choiceParam ("predelay_division", "Pre-Delay Division", kPreDelayDivisionChoices, 1),
    floatParam ("detune_cents", "Detune (cents)", 0.0f, 3.0f, 0.01f, 1.0f, 0.0f),
};

// The nine per-tap parameters, made for tap 1 then tap 2. The ID is "tap<N>" + suffix and
// the name "Tap <N> " + word; only the time default depends on N (250 ms × N).
struct TapParamSpec
{
    // Appended to "tap1" or "tap2" to form the ID, for example "tap2_hpf".
    std::string_view suffix;
    // Follows "Tap <N> " in the display name, for example "Tap 2 HPF".
    std::string_view word;
    // The range, step, skew and default shared by both taps; the time default set here is replaced
    // per tap when the layout is built.
    ParamSpec shape; // id and name unused
};

// Entries are created in this order for each tap, so all nine of tap 1's come before any of tap
// 2's.
inline constexpr TapParamSpec kTapParams[] {
    { "_time_ms", "Time", floatParam ({}, {}, 0.0f, 1000.0f, 0.1f, 1.0f, 250.0f) },
    { "_sync", "Sync", switchParam ({}, {}, true) },
    { "_division", "Division", floatParam ({}, {}, 0.0f, 8.0f, 1.0f, 1.0f, 3.0f) },
    { "_division_modifier", "Division Modifier", choiceParam ({}, {}, kModifierChoices, 1) },
    { "_pan", "Pan", floatParam ({}, {}, -1.0f, 1.0f, 0.01f, 1.0f, 0.0f) },
    { "_level", "Level", floatParam ({}, {}, -24.0f, 12.0f, 0.1f, 1.0f, 0.0f) },
    { "_feedback", "Feedback", floatParam ({}, {}, 0.0f, 0.95f, 0.001f, 1.0f, 0.3f) },
    { "_hpf", "HPF", floatParam ({}, {}, 20.0f, 2000.0f, 1.0f, 0.3f, 20.0f) },
    { "_lpf", "LPF", floatParam ({}, {}, 1000.0f, 20000.0f, 1.0f, 0.3f, 20000.0f) },
};

// The number of times kTapParams is instantiated; changing it changes the parameter count and
// trips the assertion below.
inline constexpr int kNumTaps = 2;

// Parameters created after the per-tap loop.
inline constexpr ParamSpec kParamsAfterTaps[] {
    // The host's listing resumes here, after tap 2's last parameter, "tap2_lpf".
    switchParam ("pingpong_mode", "Ping-Pong Mode", false),
    floatParam ("spread_amount", "Spread Amount", 0.0f, 100.0f, 0.01f, 1.0f, 0.0f),
    choiceParam ("delay_mode", "Delay Mode", kDelayModeChoices, 1),
    floatParam ("delay_mix", "Delay Mix", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f),
    choiceParam ("delay_style", "Delay Style", kDelayStyleChoices, 0),
    choiceParam ("delay_style_2", "Delay 2 Style", kDelayStyleChoices, 0),
    floatParam ("delay_saturation", "Saturation", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f),
    floatParam ("reverb_size", "Reverb Size", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f),
    floatParam ("reverb_decay", "Reverb Decay", 0.1f, 20.0f, 0.01f, 0.4f, 4.0f),
    floatParam ("reverb_diffusion", "Reverb Diffusion", 0.0f, 1.0f, 0.001f, 1.0f, 0.7f),
    floatParam ("reverb_damping", "Reverb Damping", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
    floatParam ("reverb_output_gain", "Reverb Output Gain", -24.0f, 12.0f, 0.1f, 1.0f, 0.0f),
    floatParam ("reverb_predelay", "Reverb Pre-Delay", 0.0f, 150.0f, 0.1f, 1.0f, 0.0f),
    floatParam ("reverb_lowcut", "Reverb Low Cut", 20.0f, 2000.0f, 1.0f, 0.3f, 20.0f),
    floatParam ("reverb_highcut", "Reverb High Cut", 500.0f, 20000.0f, 1.0f, 0.3f, 20000.0f),
    choiceParam ("reverb_style", "Reverb Style", kReverbStyleChoices, 0),
    floatParam ("rotator_rate", "Rotator Rate", 0.01f, 4.0f, 0.01f, 0.5f, 0.3f),
    floatParam ("rotator_division", "Rotator Division", 0.0f, 8.0f, 1.0f, 1.0f, 4.0f),
    choiceParam ("rotator_division_modifier", "Rotator Division Modifier", kModifierChoices, 1),
    floatParam ("rotator_depth", "Rotator Depth", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f),
    floatParam ("rotator_chaos", "Rotator Chaos", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
    choiceParam ("rotator_waveform", "Rotator Waveform", kWaveformChoices, 0),
    switchParam ("rotator_sync", "Rotator Sync", false),
    floatParam ("rotator_secondary_rate", "Rotator Secondary Rate", 0.01f, 2.0f, 0.01f, 0.5f, 0.15f),
    floatParam ("rotator_secondary_depth", "Rotator Secondary Depth", 0.0f, 0.5f, 0.001f, 1.0f, 0.0f),
    floatParam ("rotator_smoothness", "Rotator Smoothness", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f),
    floatParam ("ducker_amount", "Ducker Amount", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
    switchParam ("motion_symmetric", "Motion Symmetric", true),
    floatParam ("rotator2_rate", "Rotator 2 Rate", 0.01f, 4.0f, 0.01f, 0.5f, 0.3f),
    floatParam ("rotator2_division", "Rotator 2 Division", 0.0f, 8.0f, 1.0f, 1.0f, 4.0f),
    floatParam ("rotator2_depth", "Rotator 2 Depth", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f),
    floatParam ("rotator2_chaos", "Rotator 2 Chaos", 0.0f, 1.0f, 0.001f, 1.0f, 0.0f),
    choiceParam ("rotator2_waveform", "Rotator 2 Waveform", kWaveformChoices, 0),
    switchParam ("rotator2_sync", "Rotator 2 Sync", false),
    floatParam ("rotator2_smoothness", "Rotator 2 Smoothness", 0.0f, 1.0f, 0.001f, 1.0f, 1.0f),
};

// 19 parameters before the taps, plus 2 × 9 tap parameters, plus 35 after them, gives 72.
inline constexpr int kNumParameters = int (std::size (kParamsBeforeTaps)) + kNumTaps * int (std::size (kTapParams))
                                      + int (std::size (kParamsAfterTaps));
// Adding or removing any entry breaks the build until this count is updated as well.
static_assert (kNumParameters == 72);
} // namespace velvra
