// The tooltip strings ("Title|Body") of the editor's controls; the tooltip window shows them.
// The two knobs of a time/division or rate/division pair share a title. Caption labels, the
// preset buttons and the maker's wordmark carry none.
#include "editor/PluginEditor.h"

namespace
{
// Both delay style boxes share this body, so their two tooltips differ only in their titles. Its
// styles are listed in the same order as the style names that refreshStyleComboDisplay writes into
// items 1 to 5.
constexpr const char* kDelayStyleBody = "Digital is clean. Studio Tape adds warmth. Old Tape adds vintage character. "
                                        "Tube adds harmonic richness. Lo-Fi adds grit";
// The three labels that bindDivisionLabel wires for cycling and typed entry share this body. The
// click and double click it describes are handled by those handlers and by the value entry box,
// not by anything here.
constexpr const char* kDivisionLabelBody = "Click to cycle Note / Dot / Trip when sync is on. Double-click to type a value";
} // namespace

// Gives each listed control its tooltip in one pass. A control left out of the list keeps whatever
// tooltip it already had, and running this again just sets the same texts. The texts are fixed and
// depend on no parameter value or mode, so a tooltip such as the delay mode's stays the same
// whichever mode is selected.
void MoravelAudioProcessorEditor::setTooltipTexts()
{
    // The shared bodies are made juce::String first because an entry such as "Delay Style|" + body
    // needs String's operator+. Adding two plain C strings would not compile.
    const juce::String delayStyleBody (kDelayStyleBody), divisionLabelBody (kDivisionLabelBody);

    // Each entry pairs a control, taken through its SettableTooltipClient base so that knobs,
    // boxes, buttons and labels fit in one list, with its text. Each control appears only once, so
    // the order of entries has no effect. A time or rate knob and its division knob carry the same
    // title, so the title a user sees stays the same whichever of the two is on screen.
    const std::initializer_list<std::pair<juce::SettableTooltipClient*, juce::String>> tips {
        // Header and footer.
        { &titleLabel, "Bypass|Click velvra to bypass the entire plugin" },
        { &inputKnob, "Input Gain|Trim input level. -24 to +24 dB" },
        { &outputKnob, "Output Gain|Trim output level. -24 to +24 dB" },
        { &mixKnob, "Master Mix|Overall wet to dry balance. At maximum only wet signal is heard" },
        { &duckKnob, "Duck|Wet signal ducks when dry input is present. Attack is 5ms with tempo synced hold time" },
        { &routingButton, "Routing|Series sends signal through modules in order. Parallel runs delay and reverb simultaneously" },
        { &advancedButton, "Advanced|Show or hide advanced controls" },
        { &visualsButton, "Visuals|Show or hide the starfield visual effects" },
        { &manualButton, "Manual|Open the Velvra user manual in your browser" },

        // Delay panel.
        { &delayModeBox, "Delay Mode|Single for one echo. Dual for two independent stereo echoes. Ping Pong for alternating left right bouncing echo" },
        { &delayStyleBox, "Delay Style|" + delayStyleBody },
        { &delayStyle2Box, "Delay 2 Style|" + delayStyleBody },
        { &tap1TimeKnob, "Delay 1 Time|Time before first echo. Use SYNC button to lock to host BPM" },
        { &tap1DivisionKnob, "Delay 1 Time|Musical division for delay 1 when synced to host BPM" },
        { &tap1DivisionLabel, "Tap 1 Division|" + divisionLabelBody },
        { &tap2TimeKnob, "Delay 2 Time|Time before second echo. Only active in Dual and Ping Pong modes" },
        { &tap2DivisionKnob, "Delay 2 Time|Musical division for delay 2 when synced to host BPM" },
        { &tap2DivisionLabel, "Tap 2 Division|" + divisionLabelBody },
        { &feedbackKnob, "Feedback|How much each echo feeds back. Higher values create longer repeating trails" },
        { &feedbackLockButton, "Feedback Lock|Locked links both delay feedbacks together. Unlocked allows independent feedback per tap. Drag the white ring to control tap 2 feedback" },
        { &delayMixKnob, "Delay Mix|How much delay is in the signal. At zero only reverb is heard" },
        { &saturationKnob, "Saturation|Adds harmonic character to delay repeats. Each style responds differently to saturation" },
        { &widthKnob, "Width|Stereo spread of the delay. At center the signal is natural width, turn right to widen" },
        { &toneKnob, "Tone|Turn left for darker delay tone. Turn right for brighter delay tone" },
        { &tapSyncToggle, "Delay Sync|Locks delay time to host BPM. Time knob becomes a musical division selector" },
        { &delayPowerButton, "Delay Bypass|Enable or disable the delay module" },
        { &tap1LevelKnob, "Delay 1 Level|Output level of delay tap 1 in dB. Drag to bottom for mute" },
        { &tap2LevelKnob, "Delay 2 Level|Output level of delay tap 2 in dB. Drag to bottom for mute" },

        // Reverb panel.
        { &reverbStyleBox, "Reverb Style|PLATE = MVerb plate. PLATE 2 = CloudSeed plate. HALL = large smooth hall. CHAMBER = tighter brighter chamber. GATED = plate with hard-cut envelope (decay knob controls gate length)" },
        { &reverbMixKnob, "Reverb Mix|How much reverb is in the signal. At zero only delay is heard" },
        { &decayKnob, "Decay|How long the reverb tail lasts in seconds. Higher values create larger more ambient spaces" },
        { &preDelayKnob, "Predelay|Time before reverb begins. Creates separation between dry signal and reverb tail" },
        { &sizeKnob, "Size|Balance between early reflections and the late tail. Lower favours early reflections, higher favours the velvra tail" },
        { &lowCutKnob, "Low Cut|High pass filter on reverb output. Removes low frequencies from the reverb" },
        { &highCutKnob, "Hi Cut|Low pass filter on reverb output. Removes high frequencies from the reverb" },
        { &reverbPowerButton, "Reverb Bypass|Enable or disable the reverb module" },
        { &reverbLevelKnob, "Reverb Level|Output level trim for the reverb signal in dB" },
        { &dampingKnob, "Damping|Controls high frequency decay in the reverb tail" },

        // Motion panel.
        { &depthKnob, "Motion Depth|How far the signal sweeps across the stereo field. Higher values create more dramatic movement" },
        { &rateKnob, "Motion Rate|Speed of stereo movement. Sync to host BPM using the SYNC button" },
        { &rotatorDivisionKnob, "Motion Rate|Musical division for motion rate when synced to host BPM" },
        { &rateLabel, "Motion Division|" + divisionLabelBody },
        { &chaosKnob, "Chaos|Adds randomness to motion pattern. At maximum the movement becomes unpredictable" },
        { &smoothKnob, "Smoothness|Hard setting creates stepped panning jumps. Smooth setting creates fluid continuous movement" },
        { &shapeBox, "Motion Shape|Waveform that drives the stereo motion" },
        { &motionSyncToggle, "Motion Sync|Locks motion rate to host BPM" },
        { &symmButton, "Symmetry|Symmetric mirrors motion between delay taps. Unsymmetric gives each tap independent motion controls" },
        { &motionPowerButton, "Motion Bypass|Enable or disable the motion module" },
        { &depth2Knob, "Motion Depth|How far delay 2 sweeps across the stereo field" },
        { &rate2Knob, "Motion Rate|Speed of stereo movement for delay 2" },
        { &rotatorDivision2Knob, "Motion Rate|Musical division for delay 2 motion rate when synced" },
        { &chaos2Knob, "Chaos|Randomness of the motion pattern for delay 2" },
        { &smooth2Knob, "Smoothness|Stepped vs continuous motion for delay 2" },
        { &shape2Box, "Motion Shape|Waveform that drives delay 2 stereo motion" },
        { &motionSync2Toggle, "Motion Sync|Locks delay 2 motion rate to host BPM" },
        { &secondaryRateKnob, "Secondary Rate|Speed of the secondary LFO that modulates motion rate. Creates organic variation" },
        { &secondaryDepthKnob, "Secondary Depth|How much the secondary LFO affects motion speed. At zero motion is perfectly periodic" },
    };

    // The structured binding takes each pair's pointer and text, and setTooltip is called once per
    // control, in list order.
    for (const auto& [client, text] : tips)
        client->setTooltip (text);
}
