// The factory preset bank: 15 built-in presets, each a complete snapshot of the 70 parameters
// a preset owns (every parameter except "master_bypass" and "gui_enabled"), so applying one never
// depends on what was set before. Preset 0, "Just a Delay", is also the processor's start-up state.
//
// A preset's index is its identity everywhere (menu, editor, saved state). Values are plain, in
// each parameter's own units: ms, Hz, dB, 0..1 amounts, 0/1 for switches, the division index
// 0..8 for the "_division" floats, and the item index for the choice parameters. Every preset
// lists the same IDs in ascending byte order of the ID string, which is the order they are applied
// in. Immutable, compile-time data: any thread may read it.
#pragma once

#include <array>
#include <string_view>

namespace velvra
{
// Sizes both kFactoryPresetNames and kFactoryPresets and bounds isFactoryPresetIndex, so a new
// preset needs a name and a data block appended at the same index. The two arrays react
// differently to a short initializer list. A missing name still compiles and leaves a null pointer
// at the end of kFactoryPresetNames. A missing data block is value-initialized with empty IDs,
// which makes the static_assert at the bottom of the header fail. Too many initializers in either
// array is a compile error.
inline constexpr int kNumFactoryPresets = 15;
// Fixes the length of every FactoryPreset through std::array, so each preset block must spell out
// exactly this many entries. More entries fail to compile. Fewer leave trailing entries with an
// empty id and a value of 0, and the sorted-ID check then fails. In preset 0 an empty id does not
// sort after the id before it; in any other row it differs from preset 0's id at that position.
// Adding a parameter therefore means raising this count and inserting the new ID at its sorted
// position in all 15 blocks.
inline constexpr int kNumFactoryPresetEntries = 70;

// Display names, indexed in step with kFactoryPresets: entry n names the data block marked n
// below, and the numbered comments on those blocks repeat the name so the pairing can be checked
// by eye. The pointers refer to string literals, which have static storage duration, so they stay
// valid for the whole run. The static_assert at the bottom checks only the IDs of the data rows,
// not this list. Reordering or inserting here without the same change in kFactoryPresets pairs
// names with the wrong settings without any build error.
inline constexpr const char* kFactoryPresetNames[kNumFactoryPresets] {
    "Just a Delay",
    "Nice Eighth Note Vocal Delay",
    "Nice Analog Delay",
    "Big Edge GTR Delay",
    "Wide Tape Slap",
    "Snare Slap",
    "Choppy Delay",
    "Circle Delay",
    "Just a Panner",
    "Just a Vocal Reverb",
    "Vocal Delay AND Reverb",
    "Basic Ducked Delay Insert",
    "BIG Throw",
    "Usable Vocal Chaos",
    "Less Usable Vocal Chaos",
};

// One parameter setting: the parameter's ID string and the plain value to give it. The struct has
// no constructors and only public members, so brace lists like { "delay_mix", 1 } build it by
// aggregate initialization inside constant expressions. This is what lets the whole bank be a
// constexpr object with static storage, fully built before any code runs.
struct FactoryPresetEntry
{
    // A view onto a string literal, so it cannot dangle and can be compared at compile time. The <
    // and == operators compare the characters through std::char_traits<char>, byte by byte, which
    // gives the ordering the static_assert enforces. For example "rotator2_chaos" sorts before
    // "rotator_chaos" because '2' is below '_'. "delay_style" sorts before "delay_style_2", and
    // "tap2_feedback" before "tap2_feedback_independent", because a proper prefix sorts first.
    std::string_view id;
    // Whole-number settings such as 20000 Hz or a division index of 4 are held exactly, since
    // float represents every integer up to 2^24. The int literals in the tables therefore convert
    // without loss. Fractional amounts such as 0.3f are stored as the nearest float, not the exact
    // decimal, so code that compares them should not expect an exact decimal match.
    float value; // plain units, see above
};

using FactoryPreset = std::array<FactoryPresetEntry, kNumFactoryPresetEntries>;

// Rows are indexed by preset number. The double braces are needed because std::array wraps a
// built-in array: the outer pair initializes the std::array and the inner pair its element array.
// Every row carries the same IDs in the same order, so entry i of any preset names the same
// parameter as entry i of preset 0. A position lookup worked out from preset 0 can therefore serve
// every row. For example, entry 0 is "delay_bypass" and entry 69 is "wet_dry" in all 15 rows.
// Because the IDs are sorted, a binary search by ID over any row also works.
inline constexpr FactoryPreset kFactoryPresets[kNumFactoryPresets] {
    // 0 "Just a Delay"
    { {
        { "delay_bypass", 1 }, { "delay_mix", 1 }, { "delay_mode", 2 }, { "delay_saturation", 0.3f },
        { "delay_style", 1 }, { "delay_style_2", 2 }, { "delay_tone", 0 }, { "detune_cents", 0 },
        { "ducker_amount", 0 }, { "feedback_locked", 1 }, { "input_gain", 0 }, { "macro_feedback", 0.3f },
        { "macro_space", 100 }, { "macro_width", 67 }, { "motion_bypass", 0 }, { "motion_symmetric", 1 },
        { "output_gain", 0 }, { "pingpong_mode", 0 }, { "predelay_division", 1 }, { "predelay_ms", 0 },
        { "predelay_sync", 0 }, { "reverb_bypass", 0 }, { "reverb_damping", 0 }, { "reverb_decay", 4 },
        { "reverb_diffusion", 0.7f }, { "reverb_highcut", 20000 }, { "reverb_lowcut", 20 },
        { "reverb_output_gain", 0 }, { "reverb_predelay", 0 }, { "reverb_size", 0.5f }, { "reverb_style", 2 },
        { "rotator2_chaos", 0.381f }, { "rotator2_depth", 0.467f }, { "rotator2_division", 4 },
        { "rotator2_rate", 2.9f }, { "rotator2_smoothness", 0.255f }, { "rotator2_sync", 0 },
        { "rotator2_waveform", 2 }, { "rotator_chaos", 0.216f }, { "rotator_depth", 1 }, { "rotator_division", 4 },
        { "rotator_division_modifier", 1 }, { "rotator_rate", 0.3f }, { "rotator_secondary_depth", 0 },
        { "rotator_secondary_rate", 0.15f }, { "rotator_smoothness", 1 }, { "rotator_sync", 0 },
        { "rotator_waveform", 0 }, { "routing_mode", 0 }, { "spread_amount", 0 }, { "tap1_division", 4 },
        { "tap1_division_modifier", 1 }, { "tap1_feedback", 0.3f }, { "tap1_hpf", 20 }, { "tap1_level", 0 },
        { "tap1_lpf", 20000 }, { "tap1_pan", 0 }, { "tap1_sync", 1 }, { "tap1_time_ms", 250 },
        { "tap2_division", 4 }, { "tap2_division_modifier", 1 }, { "tap2_feedback", 0.3f },
        { "tap2_feedback_independent", 0.649f }, { "tap2_hpf", 20 }, { "tap2_level", 0 }, { "tap2_lpf", 20000 },
        { "tap2_pan", 0 }, { "tap2_sync", 1 }, { "tap2_time_ms", 500 }, { "wet_dry", 1 }
    } },
    // 1 "Nice Eighth Note Vocal Delay"
    { {
        { "delay_bypass", 1 }, { "delay_mix", 1 }, { "delay_mode", 0 }, { "delay_saturation", 0.1f },
        { "delay_style", 2 }, { "delay_style_2", 2 }, { "delay_tone", -0.108f }, { "detune_cents", 0 },
        { "ducker_amount", 0 }, { "feedback_locked", 1 }, { "input_gain", 0 }, { "macro_feedback", 0.425f },
        { "macro_space", 15.36f }, { "macro_width", 0 }, { "motion_bypass", 0 }, { "motion_symmetric", 1 },
        { "output_gain", 0 }, { "pingpong_mode", 0 }, { "predelay_division", 1 }, { "predelay_ms", 0 },
        { "predelay_sync", 0 }, { "reverb_bypass", 1 }, { "reverb_damping", 0 }, { "reverb_decay", 1.75f },
        { "reverb_diffusion", 0.7f }, { "reverb_highcut", 6198 }, { "reverb_lowcut", 126 },
        { "reverb_output_gain", 0 }, { "reverb_predelay", 69 }, { "reverb_size", 0.342f }, { "reverb_style", 0 },
        { "rotator2_chaos", 0.381f }, { "rotator2_depth", 0.467f }, { "rotator2_division", 4 },
        { "rotator2_rate", 2.9f }, { "rotator2_smoothness", 0.255f }, { "rotator2_sync", 0 },
        { "rotator2_waveform", 2 }, { "rotator_chaos", 0.216f }, { "rotator_depth", 1 }, { "rotator_division", 4 },
        { "rotator_division_modifier", 1 }, { "rotator_rate", 0.3f }, { "rotator_secondary_depth", 0 },
        { "rotator_secondary_rate", 0.15f }, { "rotator_smoothness", 1 }, { "rotator_sync", 0 },
        { "rotator_waveform", 0 }, { "routing_mode", 0 }, { "spread_amount", 0 }, { "tap1_division", 3 },
        { "tap1_division_modifier", 1 }, { "tap1_feedback", 0.3f }, { "tap1_hpf", 20 }, { "tap1_level", 0 },
        { "tap1_lpf", 20000 }, { "tap1_pan", 0 }, { "tap1_sync", 1 }, { "tap1_time_ms", 337.9f },
        { "tap2_division", 4 }, { "tap2_division_modifier", 1 }, { "tap2_feedback", 0.3f },
        { "tap2_feedback_independent", 0.649f }, { "tap2_hpf", 20 }, { "tap2_level", 0 }, { "tap2_lpf", 20000 },
        { "tap2_pan", 0 }, { "tap2_sync", 1 }, { "tap2_time_ms", 500 }, { "wet_dry", 1 }
    } },
    // 2 "Nice Analog Delay"
    { {
        { "delay_bypass", 1 }, { "delay_mix", 1 }, { "delay_mode", 1 }, { "delay_saturation", 0.3f },
        { "delay_style", 3 }, { "delay_style_2", 3 }, { "delay_tone", -0.821f }, { "detune_cents", 0 },
        { "ducker_amount", 0 }, { "feedback_locked", 1 }, { "input_gain", 0 }, { "macro_feedback", 0.4f },
        { "macro_space", 100 }, { "macro_width", 67 }, { "motion_bypass", 1 }, { "motion_symmetric", 0 },
        { "output_gain", 0 }, { "pingpong_mode", 0 }, { "predelay_division", 1 }, { "predelay_ms", 0 },
        { "predelay_sync", 0 }, { "reverb_bypass", 0 }, { "reverb_damping", 0 }, { "reverb_decay", 4 },
        { "reverb_diffusion", 0.7f }, { "reverb_highcut", 8387 }, { "reverb_lowcut", 312 },
        { "reverb_output_gain", 2.9f }, { "reverb_predelay", 0 }, { "reverb_size", 0.5f }, { "reverb_style", 1 },
        { "rotator2_chaos", 0.114f }, { "rotator2_depth", 1 }, { "rotator2_division", 4 },
        { "rotator2_rate", 0.63f }, { "rotator2_smoothness", 1 }, { "rotator2_sync", 0 },
        { "rotator2_waveform", 0 }, { "rotator_chaos", 0.116f }, { "rotator_depth", 1 }, { "rotator_division", 2 },
        { "rotator_division_modifier", 1 }, { "rotator_rate", 0.36f }, { "rotator_secondary_depth", 0 },
        { "rotator_secondary_rate", 0.15f }, { "rotator_smoothness", 1 }, { "rotator_sync", 0 },
        { "rotator_waveform", 0 }, { "routing_mode", 0 }, { "spread_amount", 0 }, { "tap1_division", 4 },
        { "tap1_division_modifier", 1 }, { "tap1_feedback", 0.3f }, { "tap1_hpf", 20 }, { "tap1_level", 0 },
        { "tap1_lpf", 20000 }, { "tap1_pan", 0 }, { "tap1_sync", 1 }, { "tap1_time_ms", 250 },
        { "tap2_division", 4 }, { "tap2_division_modifier", 1 }, { "tap2_feedback", 0.3f },
        { "tap2_feedback_independent", 0.649f }, { "tap2_hpf", 20 }, { "tap2_level", 0 }, { "tap2_lpf", 20000 },
        { "tap2_pan", 0 }, { "tap2_sync", 1 }, { "tap2_time_ms", 500 }, { "wet_dry", 0.24f }
    } },
    // 3 "Big Edge GTR Delay"
    { {
        { "delay_bypass", 1 }, { "delay_mix", 1 }, { "delay_mode", 1 }, { "delay_saturation", 0.25f },
        { "delay_style", 0 }, { "delay_style_2", 0 }, { "delay_tone", 0 }, { "detune_cents", 0 },
        { "ducker_amount", 0 }, { "feedback_locked", 1 }, { "input_gain", 0 }, { "macro_feedback", 0.3f },
        { "macro_space", 15.76f }, { "macro_width", 67 }, { "motion_bypass", 0 }, { "motion_symmetric", 1 },
        { "output_gain", 0 }, { "pingpong_mode", 0 }, { "predelay_division", 1 }, { "predelay_ms", 0 },
        { "predelay_sync", 0 }, { "reverb_bypass", 1 }, { "reverb_damping", 0 }, { "reverb_decay", 4 },
        { "reverb_diffusion", 0.7f }, { "reverb_highcut", 20000 }, { "reverb_lowcut", 20 },
        { "reverb_output_gain", 0 }, { "reverb_predelay", 0 }, { "reverb_size", 0.5f }, { "reverb_style", 2 },
        { "rotator2_chaos", 0 }, { "rotator2_depth", 0.5f }, { "rotator2_division", 4 },
        { "rotator2_rate", 0.3f }, { "rotator2_smoothness", 1 }, { "rotator2_sync", 0 },
        { "rotator2_waveform", 0 }, { "rotator_chaos", 0 }, { "rotator_depth", 0.5f }, { "rotator_division", 4 },
        { "rotator_division_modifier", 1 }, { "rotator_rate", 0.3f }, { "rotator_secondary_depth", 0 },
        { "rotator_secondary_rate", 0.15f }, { "rotator_smoothness", 1 }, { "rotator_sync", 0 },
        { "rotator_waveform", 0 }, { "routing_mode", 0 }, { "spread_amount", 0 }, { "tap1_division", 3 },
        { "tap1_division_modifier", 0 }, { "tap1_feedback", 0.3f }, { "tap1_hpf", 20 }, { "tap1_level", 0 },
        { "tap1_lpf", 20000 }, { "tap1_pan", 0 }, { "tap1_sync", 1 }, { "tap1_time_ms", 250 },
        { "tap2_division", 3 }, { "tap2_division_modifier", 0 }, { "tap2_feedback", 0.3f },
        { "tap2_feedback_independent", 0.5f }, { "tap2_hpf", 20 }, { "tap2_level", 0 }, { "tap2_lpf", 20000 },
        { "tap2_pan", 0 }, { "tap2_sync", 1 }, { "tap2_time_ms", 500 }, { "wet_dry", 0.203f }
    } },
    // 4 "Wide Tape Slap"
    { {
        { "delay_bypass", 1 }, { "delay_mix", 1 }, { "delay_mode", 1 }, { "delay_saturation", 0 },
        { "delay_style", 1 }, { "delay_style_2", 2 }, { "delay_tone", 0 }, { "detune_cents", 0 },
        { "ducker_amount", 0 }, { "feedback_locked", 1 }, { "input_gain", 0 }, { "macro_feedback", 0 },
        { "macro_space", 100 }, { "macro_width", 100 }, { "motion_bypass", 0 }, { "motion_symmetric", 1 },
        { "output_gain", 0 }, { "pingpong_mode", 0 }, { "predelay_division", 1 }, { "predelay_ms", 0 },
        { "predelay_sync", 0 }, { "reverb_bypass", 0 }, { "reverb_damping", 0 }, { "reverb_decay", 4 },
        { "reverb_diffusion", 0.7f }, { "reverb_highcut", 8128 }, { "reverb_lowcut", 286 },
        { "reverb_output_gain", 0 }, { "reverb_predelay", 69 }, { "reverb_size", 0.5f }, { "reverb_style", 2 },
        { "rotator2_chaos", 0.381f }, { "rotator2_depth", 0.467f }, { "rotator2_division", 4 },
        { "rotator2_rate", 2.9f }, { "rotator2_smoothness", 0.255f }, { "rotator2_sync", 0 },
        { "rotator2_waveform", 2 }, { "rotator_chaos", 0.216f }, { "rotator_depth", 1 }, { "rotator_division", 4 },
        { "rotator_division_modifier", 1 }, { "rotator_rate", 0.3f }, { "rotator_secondary_depth", 0 },
        { "rotator_secondary_rate", 0.15f }, { "rotator_smoothness", 1 }, { "rotator_sync", 0 },
        { "rotator_waveform", 0 }, { "routing_mode", 0 }, { "spread_amount", 0 }, { "tap1_division", 4 },
        { "tap1_division_modifier", 1 }, { "tap1_feedback", 0.3f }, { "tap1_hpf", 20 }, { "tap1_level", 0 },
        { "tap1_lpf", 20000 }, { "tap1_pan", 0 }, { "tap1_sync", 0 }, { "tap1_time_ms", 84.4f },
        { "tap2_division", 4 }, { "tap2_division_modifier", 1 }, { "tap2_feedback", 0.3f },
        { "tap2_feedback_independent", 0.649f }, { "tap2_hpf", 20 }, { "tap2_level", 0 }, { "tap2_lpf", 20000 },
        { "tap2_pan", 0 }, { "tap2_sync", 0 }, { "tap2_time_ms", 107.5f }, { "wet_dry", 1 }
    } },
    // 5 "Snare Slap"
    { {
        { "delay_bypass", 1 }, { "delay_mix", 1 }, { "delay_mode", 1 }, { "delay_saturation", 0.47f },
        { "delay_style", 2 }, { "delay_style_2", 2 }, { "delay_tone", 0 }, { "detune_cents", 0 },
        { "ducker_amount", 0 }, { "feedback_locked", 1 }, { "input_gain", 0 }, { "macro_feedback", 0.069f },
        { "macro_space", 28.06f }, { "macro_width", 69.85f }, { "motion_bypass", 0 }, { "motion_symmetric", 1 },
        { "output_gain", 0 }, { "pingpong_mode", 0 }, { "predelay_division", 1 }, { "predelay_ms", 0 },
        { "predelay_sync", 0 }, { "reverb_bypass", 1 }, { "reverb_damping", 0 }, { "reverb_decay", 0.1f },
        { "reverb_diffusion", 0.7f }, { "reverb_highcut", 20000 }, { "reverb_lowcut", 20 },
        { "reverb_output_gain", 0 }, { "reverb_predelay", 0 }, { "reverb_size", 0.793f }, { "reverb_style", 4 },
        { "rotator2_chaos", 0 }, { "rotator2_depth", 0.5f }, { "rotator2_division", 4 },
        { "rotator2_rate", 0.3f }, { "rotator2_smoothness", 1 }, { "rotator2_sync", 0 },
        { "rotator2_waveform", 0 }, { "rotator_chaos", 0 }, { "rotator_depth", 0 }, { "rotator_division", 4 },
        { "rotator_division_modifier", 1 }, { "rotator_rate", 0.02f }, { "rotator_secondary_depth", 0 },
        { "rotator_secondary_rate", 0.15f }, { "rotator_smoothness", 1 }, { "rotator_sync", 0 },
        { "rotator_waveform", 0 }, { "routing_mode", 0 }, { "spread_amount", 0 }, { "tap1_division", 3 },
        { "tap1_division_modifier", 1 }, { "tap1_feedback", 0.3f }, { "tap1_hpf", 20 }, { "tap1_level", 0 },
        { "tap1_lpf", 20000 }, { "tap1_pan", 0 }, { "tap1_sync", 0 }, { "tap1_time_ms", 83 },
        { "tap2_division", 3 }, { "tap2_division_modifier", 1 }, { "tap2_feedback", 0.3f },
        { "tap2_feedback_independent", 0 }, { "tap2_hpf", 20 }, { "tap2_level", 0 }, { "tap2_lpf", 20000 },
        { "tap2_pan", 0 }, { "tap2_sync", 0 }, { "tap2_time_ms", 105.6f }, { "wet_dry", 0.198f }
    } },
    // 6 "Choppy Delay"
    { {
        { "delay_bypass", 1 }, { "delay_mix", 1 }, { "delay_mode", 0 }, { "delay_saturation", 0.3f },
        { "delay_style", 0 }, { "delay_style_2", 2 }, { "delay_tone", 0 }, { "detune_cents", 0 },
        { "ducker_amount", 0 }, { "feedback_locked", 1 }, { "input_gain", 0 }, { "macro_feedback", 0.3f },
        { "macro_space", 100 }, { "macro_width", 0 }, { "motion_bypass", 1 }, { "motion_symmetric", 1 },
        { "output_gain", 0 }, { "pingpong_mode", 0 }, { "predelay_division", 1 }, { "predelay_ms", 0 },
        { "predelay_sync", 0 }, { "reverb_bypass", 0 }, { "reverb_damping", 0 }, { "reverb_decay", 4 },
        { "reverb_diffusion", 0.7f }, { "reverb_highcut", 8387 }, { "reverb_lowcut", 312 },
        { "reverb_output_gain", 2.9f }, { "reverb_predelay", 0 }, { "reverb_size", 0.5f }, { "reverb_style", 1 },
        { "rotator2_chaos", 0.381f }, { "rotator2_depth", 0.467f }, { "rotator2_division", 4 },
        { "rotator2_rate", 2.9f }, { "rotator2_smoothness", 0.255f }, { "rotator2_sync", 0 },
        { "rotator2_waveform", 2 }, { "rotator_chaos", 0 }, { "rotator_depth", 1 }, { "rotator_division", 7 },
        { "rotator_division_modifier", 1 }, { "rotator_rate", 0.3f }, { "rotator_secondary_depth", 0 },
        { "rotator_secondary_rate", 0.15f }, { "rotator_smoothness", 0 }, { "rotator_sync", 1 },
        { "rotator_waveform", 0 }, { "routing_mode", 0 }, { "spread_amount", 0 }, { "tap1_division", 4 },
        { "tap1_division_modifier", 1 }, { "tap1_feedback", 0.3f }, { "tap1_hpf", 20 }, { "tap1_level", 0 },
        { "tap1_lpf", 20000 }, { "tap1_pan", 0 }, { "tap1_sync", 1 }, { "tap1_time_ms", 250 },
        { "tap2_division", 4 }, { "tap2_division_modifier", 1 }, { "tap2_feedback", 0.3f },
        { "tap2_feedback_independent", 0.649f }, { "tap2_hpf", 20 }, { "tap2_level", 0 }, { "tap2_lpf", 20000 },
        { "tap2_pan", 0 }, { "tap2_sync", 1 }, { "tap2_time_ms", 500 }, { "wet_dry", 1 }
    } },
    // 7 "Circle Delay"
    { {
        { "delay_bypass", 1 }, { "delay_mix", 1 }, { "delay_mode", 0 }, { "delay_saturation", 0 },
        { "delay_style", 0 }, { "delay_style_2", 2 }, { "delay_tone", 0 }, { "detune_cents", 0 },
        { "ducker_amount", 0 }, { "feedback_locked", 1 }, { "input_gain", 0 }, { "macro_feedback", 0.528f },
        { "macro_space", 100 }, { "macro_width", 0 }, { "motion_bypass", 1 }, { "motion_symmetric", 1 },
        { "output_gain", 0 }, { "pingpong_mode", 0 }, { "predelay_division", 1 }, { "predelay_ms", 0 },
        { "predelay_sync", 0 }, { "reverb_bypass", 0 }, { "reverb_damping", 0 }, { "reverb_decay", 4 },
        { "reverb_diffusion", 0.7f }, { "reverb_highcut", 8387 }, { "reverb_lowcut", 312 },
        { "reverb_output_gain", 2.9f }, { "reverb_predelay", 0 }, { "reverb_size", 0.5f }, { "reverb_style", 1 },
        { "rotator2_chaos", 0.381f }, { "rotator2_depth", 0.467f }, { "rotator2_division", 4 },
        { "rotator2_rate", 2.9f }, { "rotator2_smoothness", 0.255f }, { "rotator2_sync", 0 },
        { "rotator2_waveform", 2 }, { "rotator_chaos", 0 }, { "rotator_depth", 1 }, { "rotator_division", 4 },
        { "rotator_division_modifier", 1 }, { "rotator_rate", 0.3f }, { "rotator_secondary_depth", 0 },
        { "rotator_secondary_rate", 0.15f }, { "rotator_smoothness", 1 }, { "rotator_sync", 0 },
        { "rotator_waveform", 0 }, { "routing_mode", 0 }, { "spread_amount", 0 }, { "tap1_division", 4 },
        { "tap1_division_modifier", 1 }, { "tap1_feedback", 0.3f }, { "tap1_hpf", 20 }, { "tap1_level", 0 },
        { "tap1_lpf", 20000 }, { "tap1_pan", 0 }, { "tap1_sync", 1 }, { "tap1_time_ms", 250 },
        { "tap2_division", 4 }, { "tap2_division_modifier", 1 }, { "tap2_feedback", 0.3f },
        { "tap2_feedback_independent", 0.649f }, { "tap2_hpf", 20 }, { "tap2_level", 0 }, { "tap2_lpf", 20000 },
        { "tap2_pan", 0 }, { "tap2_sync", 1 }, { "tap2_time_ms", 500 }, { "wet_dry", 1 }
    } },
    // 8 "Just a Panner"
    { {
        { "delay_bypass", 0 }, { "delay_mix", 1 }, { "delay_mode", 0 }, { "delay_saturation", 0.3f },
        { "delay_style", 0 }, { "delay_style_2", 4 }, { "delay_tone", 0 }, { "detune_cents", 0 },
        { "ducker_amount", 0 }, { "feedback_locked", 1 }, { "input_gain", 0 }, { "macro_feedback", 0.3f },
        { "macro_space", 100 }, { "macro_width", 0 }, { "motion_bypass", 1 }, { "motion_symmetric", 1 },
        { "output_gain", 0 }, { "pingpong_mode", 0 }, { "predelay_division", 1 }, { "predelay_ms", 0 },
        { "predelay_sync", 0 }, { "reverb_bypass", 0 }, { "reverb_damping", 0 }, { "reverb_decay", 4 },
        { "reverb_diffusion", 0.7f }, { "reverb_highcut", 20000 }, { "reverb_lowcut", 20 },
        { "reverb_output_gain", 0 }, { "reverb_predelay", 0 }, { "reverb_size", 0.5f }, { "reverb_style", 2 },
        { "rotator2_chaos", 0.381f }, { "rotator2_depth", 0.467f }, { "rotator2_division", 4 },
        { "rotator2_rate", 2.9f }, { "rotator2_smoothness", 0.255f }, { "rotator2_sync", 0 },
        { "rotator2_waveform", 2 }, { "rotator_chaos", 0.216f }, { "rotator_depth", 1 }, { "rotator_division", 4 },
        { "rotator_division_modifier", 1 }, { "rotator_rate", 0.3f }, { "rotator_secondary_depth", 0 },
        { "rotator_secondary_rate", 0.15f }, { "rotator_smoothness", 1 }, { "rotator_sync", 0 },
        { "rotator_waveform", 0 }, { "routing_mode", 0 }, { "spread_amount", 0 }, { "tap1_division", 4 },
        { "tap1_division_modifier", 1 }, { "tap1_feedback", 0.3f }, { "tap1_hpf", 20 }, { "tap1_level", 0 },
        { "tap1_lpf", 20000 }, { "tap1_pan", 0 }, { "tap1_sync", 1 }, { "tap1_time_ms", 250 },
        { "tap2_division", 3 }, { "tap2_division_modifier", 1 }, { "tap2_feedback", 0.3f },
        { "tap2_feedback_independent", 0.649f }, { "tap2_hpf", 20 }, { "tap2_level", 0 }, { "tap2_lpf", 20000 },
        { "tap2_pan", 0 }, { "tap2_sync", 1 }, { "tap2_time_ms", 500 }, { "wet_dry", 1 }
    } },
    // 9 "Just a Vocal Reverb"
    { {
        { "delay_bypass", 0 }, { "delay_mix", 1 }, { "delay_mode", 1 }, { "delay_saturation", 0.3f },
        { "delay_style", 0 }, { "delay_style_2", 2 }, { "delay_tone", 0 }, { "detune_cents", 0 },
        { "ducker_amount", 0 }, { "feedback_locked", 1 }, { "input_gain", 0 }, { "macro_feedback", 0.3f },
        { "macro_space", 100 }, { "macro_width", 50 }, { "motion_bypass", 0 }, { "motion_symmetric", 1 },
        { "output_gain", 0 }, { "pingpong_mode", 0 }, { "predelay_division", 1 }, { "predelay_ms", 0 },
        { "predelay_sync", 0 }, { "reverb_bypass", 1 }, { "reverb_damping", 0 }, { "reverb_decay", 4 },
        { "reverb_diffusion", 0.7f }, { "reverb_highcut", 8128 }, { "reverb_lowcut", 286 },
        { "reverb_output_gain", 0 }, { "reverb_predelay", 69 }, { "reverb_size", 0.5f }, { "reverb_style", 2 },
        { "rotator2_chaos", 0.381f }, { "rotator2_depth", 0.467f }, { "rotator2_division", 4 },
        { "rotator2_rate", 2.9f }, { "rotator2_smoothness", 0.255f }, { "rotator2_sync", 0 },
        { "rotator2_waveform", 2 }, { "rotator_chaos", 0.216f }, { "rotator_depth", 1 }, { "rotator_division", 4 },
        { "rotator_division_modifier", 1 }, { "rotator_rate", 0.3f }, { "rotator_secondary_depth", 0 },
        { "rotator_secondary_rate", 0.15f }, { "rotator_smoothness", 1 }, { "rotator_sync", 0 },
        { "rotator_waveform", 0 }, { "routing_mode", 0 }, { "spread_amount", 0 }, { "tap1_division", 4 },
        { "tap1_division_modifier", 1 }, { "tap1_feedback", 0.3f }, { "tap1_hpf", 20 }, { "tap1_level", 0 },
        { "tap1_lpf", 20000 }, { "tap1_pan", 0 }, { "tap1_sync", 1 }, { "tap1_time_ms", 250 },
        { "tap2_division", 4 }, { "tap2_division_modifier", 1 }, { "tap2_feedback", 0.3f },
        { "tap2_feedback_independent", 0.649f }, { "tap2_hpf", 20 }, { "tap2_level", 0 }, { "tap2_lpf", 20000 },
        { "tap2_pan", 0 }, { "tap2_sync", 1 }, { "tap2_time_ms", 500 }, { "wet_dry", 1 }
    } },
    // 10 "Vocal Delay AND Reverb"
    { {
        { "delay_bypass", 1 }, { "delay_mix", 1 }, { "delay_mode", 1 }, { "delay_saturation", 0 },
        { "delay_style", 1 }, { "delay_style_2", 2 }, { "delay_tone", 0 }, { "detune_cents", 0 },
        { "ducker_amount", 0 }, { "feedback_locked", 1 }, { "input_gain", 0 }, { "macro_feedback", 0.248f },
        { "macro_space", 100 }, { "macro_width", 50 }, { "motion_bypass", 1 }, { "motion_symmetric", 1 },
        { "output_gain", 0 }, { "pingpong_mode", 0 }, { "predelay_division", 1 }, { "predelay_ms", 0 },
        { "predelay_sync", 0 }, { "reverb_bypass", 1 }, { "reverb_damping", 0 }, { "reverb_decay", 4 },
        { "reverb_diffusion", 0.7f }, { "reverb_highcut", 8387 }, { "reverb_lowcut", 312 },
        { "reverb_output_gain", 2.9f }, { "reverb_predelay", 79.9f }, { "reverb_size", 0.5f }, { "reverb_style", 2 },
        { "rotator2_chaos", 0.381f }, { "rotator2_depth", 0.467f }, { "rotator2_division", 4 },
        { "rotator2_rate", 2.9f }, { "rotator2_smoothness", 0.255f }, { "rotator2_sync", 0 },
        { "rotator2_waveform", 2 }, { "rotator_chaos", 0.226f }, { "rotator_depth", 1 }, { "rotator_division", 4 },
        { "rotator_division_modifier", 1 }, { "rotator_rate", 0.3f }, { "rotator_secondary_depth", 0 },
        { "rotator_secondary_rate", 0.15f }, { "rotator_smoothness", 1 }, { "rotator_sync", 0 },
        { "rotator_waveform", 0 }, { "routing_mode", 2 }, { "spread_amount", 0 }, { "tap1_division", 4 },
        { "tap1_division_modifier", 1 }, { "tap1_feedback", 0.3f }, { "tap1_hpf", 20 }, { "tap1_level", 0 },
        { "tap1_lpf", 20000 }, { "tap1_pan", 0 }, { "tap1_sync", 1 }, { "tap1_time_ms", 250 },
        { "tap2_division", 4 }, { "tap2_division_modifier", 1 }, { "tap2_feedback", 0.3f },
        { "tap2_feedback_independent", 0.649f }, { "tap2_hpf", 20 }, { "tap2_level", 0 }, { "tap2_lpf", 20000 },
        { "tap2_pan", 0 }, { "tap2_sync", 1 }, { "tap2_time_ms", 500 }, { "wet_dry", 0.333f }
    } },
    // 11 "Basic Ducked Delay Insert"
    { {
        { "delay_bypass", 1 }, { "delay_mix", 1 }, { "delay_mode", 0 }, { "delay_saturation", 0 },
        { "delay_style", 1 }, { "delay_style_2", 2 }, { "delay_tone", 0.0850001f }, { "detune_cents", 0 },
        { "ducker_amount", 0.502f }, { "feedback_locked", 1 }, { "input_gain", 0 }, { "macro_feedback", 0.248f },
        { "macro_space", 0 }, { "macro_width", 67 }, { "motion_bypass", 0 }, { "motion_symmetric", 1 },
        { "output_gain", 0 }, { "pingpong_mode", 0 }, { "predelay_division", 1 }, { "predelay_ms", 0 },
        { "predelay_sync", 0 }, { "reverb_bypass", 0 }, { "reverb_damping", 0 }, { "reverb_decay", 4 },
        { "reverb_diffusion", 0.7f }, { "reverb_highcut", 8387 }, { "reverb_lowcut", 312 },
        { "reverb_output_gain", 2.9f }, { "reverb_predelay", 0 }, { "reverb_size", 0.5f }, { "reverb_style", 1 },
        { "rotator2_chaos", 0.381f }, { "rotator2_depth", 0.467f }, { "rotator2_division", 4 },
        { "rotator2_rate", 2.9f }, { "rotator2_smoothness", 0.255f }, { "rotator2_sync", 0 },
        { "rotator2_waveform", 2 }, { "rotator_chaos", 0.226f }, { "rotator_depth", 1 }, { "rotator_division", 4 },
        { "rotator_division_modifier", 1 }, { "rotator_rate", 0.3f }, { "rotator_secondary_depth", 0 },
        { "rotator_secondary_rate", 0.15f }, { "rotator_smoothness", 1 }, { "rotator_sync", 0 },
        { "rotator_waveform", 0 }, { "routing_mode", 2 }, { "spread_amount", 0 }, { "tap1_division", 4 },
        { "tap1_division_modifier", 1 }, { "tap1_feedback", 0.3f }, { "tap1_hpf", 20 }, { "tap1_level", 0 },
        { "tap1_lpf", 20000 }, { "tap1_pan", 0 }, { "tap1_sync", 1 }, { "tap1_time_ms", 250 },
        { "tap2_division", 4 }, { "tap2_division_modifier", 1 }, { "tap2_feedback", 0.3f },
        { "tap2_feedback_independent", 0.649f }, { "tap2_hpf", 20 }, { "tap2_level", 0 }, { "tap2_lpf", 20000 },
        { "tap2_pan", 0 }, { "tap2_sync", 1 }, { "tap2_time_ms", 500 }, { "wet_dry", 0.256f }
    } },
    // 12 "BIG Throw"
    { {
        { "delay_bypass", 1 }, { "delay_mix", 1 }, { "delay_mode", 1 }, { "delay_saturation", 0.21f },
        { "delay_style", 1 }, { "delay_style_2", 0 }, { "delay_tone", 0 }, { "detune_cents", 0 },
        { "ducker_amount", 0 }, { "feedback_locked", 1 }, { "input_gain", 0 }, { "macro_feedback", 0.383f },
        { "macro_space", 100 }, { "macro_width", 100 }, { "motion_bypass", 1 }, { "motion_symmetric", 0 },
        { "output_gain", 0 }, { "pingpong_mode", 0 }, { "predelay_division", 1 }, { "predelay_ms", 0 },
        { "predelay_sync", 0 }, { "reverb_bypass", 1 }, { "reverb_damping", 0 }, { "reverb_decay", 6.82f },
        { "reverb_diffusion", 0.7f }, { "reverb_highcut", 20000 }, { "reverb_lowcut", 100 },
        { "reverb_output_gain", 0 }, { "reverb_predelay", 13.7f }, { "reverb_size", 0.73f }, { "reverb_style", 0 },
        { "rotator2_chaos", 0.291f }, { "rotator2_depth", 1 }, { "rotator2_division", 4 },
        { "rotator2_rate", 0.26f }, { "rotator2_smoothness", 1 }, { "rotator2_sync", 0 },
        { "rotator2_waveform", 0 }, { "rotator_chaos", 0.362f }, { "rotator_depth", 1 }, { "rotator_division", 4 },
        { "rotator_division_modifier", 1 }, { "rotator_rate", 0.94f }, { "rotator_secondary_depth", 0 },
        { "rotator_secondary_rate", 0.15f }, { "rotator_smoothness", 1 }, { "rotator_sync", 0 },
        { "rotator_waveform", 0 }, { "routing_mode", 2 }, { "spread_amount", 0 }, { "tap1_division", 2 },
        { "tap1_division_modifier", 1 }, { "tap1_feedback", 0.3f }, { "tap1_hpf", 20 }, { "tap1_level", 0 },
        { "tap1_lpf", 20000 }, { "tap1_pan", 0 }, { "tap1_sync", 1 }, { "tap1_time_ms", 250 },
        { "tap2_division", 3 }, { "tap2_division_modifier", 1 }, { "tap2_feedback", 0.3f },
        { "tap2_feedback_independent", 0.5f }, { "tap2_hpf", 20 }, { "tap2_level", 0 }, { "tap2_lpf", 20000 },
        { "tap2_pan", 0 }, { "tap2_sync", 1 }, { "tap2_time_ms", 500 }, { "wet_dry", 1 }
    } },
    // 13 "Usable Vocal Chaos"
    { {
        { "delay_bypass", 1 }, { "delay_mix", 1 }, { "delay_mode", 1 }, { "delay_saturation", 0 },
        { "delay_style", 1 }, { "delay_style_2", 2 }, { "delay_tone", 0 }, { "detune_cents", 0 },
        { "ducker_amount", 0 }, { "feedback_locked", 0 }, { "input_gain", 0 }, { "macro_feedback", 0.174f },
        { "macro_space", 32.14f }, { "macro_width", 67 }, { "motion_bypass", 1 }, { "motion_symmetric", 0 },
        { "output_gain", 0 }, { "pingpong_mode", 0 }, { "predelay_division", 1 }, { "predelay_ms", 0 },
        { "predelay_sync", 0 }, { "reverb_bypass", 1 }, { "reverb_damping", 0 }, { "reverb_decay", 4 },
        { "reverb_diffusion", 0.7f }, { "reverb_highcut", 20000 }, { "reverb_lowcut", 20 },
        { "reverb_output_gain", 0 }, { "reverb_predelay", 0 }, { "reverb_size", 0.5f }, { "reverb_style", 1 },
        { "rotator2_chaos", 0.381f }, { "rotator2_depth", 0.39f }, { "rotator2_division", 4 },
        { "rotator2_rate", 1.01f }, { "rotator2_smoothness", 0.56f }, { "rotator2_sync", 0 },
        { "rotator2_waveform", 2 }, { "rotator_chaos", 0.337f }, { "rotator_depth", 1 }, { "rotator_division", 4 },
        { "rotator_division_modifier", 1 }, { "rotator_rate", 0.4f }, { "rotator_secondary_depth", 0 },
        { "rotator_secondary_rate", 0.15f }, { "rotator_smoothness", 0.838f }, { "rotator_sync", 0 },
        { "rotator_waveform", 2 }, { "routing_mode", 0 }, { "spread_amount", 0 }, { "tap1_division", 4 },
        { "tap1_division_modifier", 1 }, { "tap1_feedback", 0.3f }, { "tap1_hpf", 20 }, { "tap1_level", 0 },
        { "tap1_lpf", 20000 }, { "tap1_pan", 0 }, { "tap1_sync", 1 }, { "tap1_time_ms", 250 },
        { "tap2_division", 3 }, { "tap2_division_modifier", 1 }, { "tap2_feedback", 0.3f },
        { "tap2_feedback_independent", 0.329f }, { "tap2_hpf", 20 }, { "tap2_level", 0 }, { "tap2_lpf", 20000 },
        { "tap2_pan", 0 }, { "tap2_sync", 1 }, { "tap2_time_ms", 500 }, { "wet_dry", 1 }
    } },
    // 14 "Less Usable Vocal Chaos"
    { {
        { "delay_bypass", 1 }, { "delay_mix", 1 }, { "delay_mode", 1 }, { "delay_saturation", 1 },
        { "delay_style", 3 }, { "delay_style_2", 4 }, { "delay_tone", 0.192f }, { "detune_cents", 0 },
        { "ducker_amount", 0 }, { "feedback_locked", 0 }, { "input_gain", 0 }, { "macro_feedback", 0.438f },
        { "macro_space", 45.88f }, { "macro_width", 50 }, { "motion_bypass", 1 }, { "motion_symmetric", 0 },
        { "output_gain", 0 }, { "pingpong_mode", 0 }, { "predelay_division", 1 }, { "predelay_ms", 0 },
        { "predelay_sync", 0 }, { "reverb_bypass", 1 }, { "reverb_damping", 0 }, { "reverb_decay", 9.75f },
        { "reverb_diffusion", 0.7f }, { "reverb_highcut", 20000 }, { "reverb_lowcut", 20 },
        { "reverb_output_gain", 0 }, { "reverb_predelay", 0 }, { "reverb_size", 0.814f }, { "reverb_style", 2 },
        { "rotator2_chaos", 0.381f }, { "rotator2_depth", 0.467f }, { "rotator2_division", 4 },
        { "rotator2_rate", 2.9f }, { "rotator2_smoothness", 0.255f }, { "rotator2_sync", 0 },
        { "rotator2_waveform", 2 }, { "rotator_chaos", 0.648f }, { "rotator_depth", 1 }, { "rotator_division", 4 },
        { "rotator_division_modifier", 1 }, { "rotator_rate", 0.75f }, { "rotator_secondary_depth", 0 },
        { "rotator_secondary_rate", 0.15f }, { "rotator_smoothness", 0.519f }, { "rotator_sync", 0 },
        { "rotator_waveform", 2 }, { "routing_mode", 0 }, { "spread_amount", 0 }, { "tap1_division", 4 },
        { "tap1_division_modifier", 1 }, { "tap1_feedback", 0.3f }, { "tap1_hpf", 20 }, { "tap1_level", 0 },
        { "tap1_lpf", 20000 }, { "tap1_pan", 0 }, { "tap1_sync", 1 }, { "tap1_time_ms", 250 },
        { "tap2_division", 3 }, { "tap2_division_modifier", 1 }, { "tap2_feedback", 0.3f },
        { "tap2_feedback_independent", 0.649f }, { "tap2_hpf", 20 }, { "tap2_level", 0 }, { "tap2_lpf", 20000 },
        { "tap2_pan", 0 }, { "tap2_sync", 1 }, { "tap2_time_ms", 500 }, { "wet_dry", 1 }
    } }
};

// Range guard for any int about to index kFactoryPresetNames or kFactoryPresets. Indexing a
// built-in array does not check bounds, so an unchecked value reads outside the tables. Valid
// values run from 0 to kNumFactoryPresets - 1: with 15 presets, 0 and 14 pass while -1 and 15
// fail. As a constexpr function it is implicitly inline, so the header can be included in several
// translation units. It can also be evaluated inside static_asserts.
constexpr bool isFactoryPresetIndex (int index) noexcept
{
    // Both comparisons are needed because the argument is signed: a negative index would otherwise
    // point before the start of the arrays. The upper bound is exclusive, matching the array
    // sizes, so the count itself is rejected.
    return index >= 0 && index < kNumFactoryPresets;
}

namespace detail
{
// True when preset 0 lists its IDs in strictly ascending byte order (so none twice) and every
// other preset lists exactly the same IDs in the same order.
constexpr bool presetsShareOneSortedIdList()
{
    // Preset 0 is the reference row. Its order is checked for sortedness first, and then every
    // row, including preset 0 itself, is compared against it, so the two loops together prove that
    // all rows share one sorted list. Binding a const reference avoids copying the 70-entry array
    // during constant evaluation.
    const auto& first = kFactoryPresets[0];

    // Checks adjacent pairs only: strict < between each pair of neighbours implies, by
    // transitivity, that the whole row is ascending. Using strict < rather than <= is what rejects
    // duplicates, since a repeated ID next to itself gives a < a, which is false. Starting at 1
    // keeps i - 1 in range; with 70 entries the loop makes 69 comparisons.
    for (std::size_t i = 1; i < first.size(); ++i)
        if (! (first[i - 1].id < first[i].id))
            return false;

    // Compares position by position, by content rather than by address, since string_view equality
    // compares the characters. No size check is needed because every row has type FactoryPreset
    // and so exactly kNumFactoryPresetEntries entries. The first iteration compares preset 0 with
    // itself and always passes. The other 14 rows must match it at all 70 positions, so a row that
    // is sorted but holds a different set of parameters still fails.
    for (const auto& preset : kFactoryPresets)
        for (std::size_t i = 0; i < preset.size(); ++i)
            if (preset[i].id != first[i].id)
                return false;

    // Reached only when the order check and every row comparison have succeeded.
    return true;
}
} // namespace detail

// Runs the check during compilation, so a row with a misspelled, missing or out-of-place ID stops
// the build with this message. Such an error cannot reach run time, where an entry would go to the
// wrong parameter. It looks only at the IDs: kFactoryPresetNames and the values are not examined,
// so name order and value ranges must be kept by hand. The check compiles because std::string_view
// comparison and std::array element access are usable in constant expressions.
static_assert (detail::presetsShareOneSortedIdList(),
               "every factory preset must list the same 70 IDs in ascending byte order");
} // namespace velvra
