// The controls of the three module panels and their advanced strips: creating them with their
// labels, binding them to their parameters, and the handlers of the SYMM switch, the feedback
// lock and the manual button.
#include "editor/PluginEditor.h"

#include "editor/UserManual.h"

namespace
{
constexpr float kKnobLabelSize = 11.0f, kBoxLabelSize = 8.5f;
constexpr float kDelayColumnHeadSize = 8.0f, kMotionColumnHeadSize = 9.0f;

bool isSwitchOn (const std::atomic<float>* value)
{
    // A missing parameter counts as off. The threshold is the midpoint of the stored value.
    return value != nullptr && value->load() > 0.5f;
}
} // namespace

// One knob of a panel or strip: its parameter, and the label created under it (none when it
// shares the label of the knob before it).
struct MoravelAudioProcessorEditor::PanelKnob
{
    juce::Slider* knob;
    const char* parameterId;
    juce::Component* parent;
    // Null when the knob shares the previous entry's label; caption is then null too and is never
    // read.
    juce::Label* label;
    const char* caption;
    // Passed to styleKnob when the knob is created.
    const char* firstTooltip;
};

std::vector<MoravelAudioProcessorEditor::PanelKnob> MoravelAudioProcessorEditor::panelKnobs()
{
    // Creation and attachment both walk this same list, so each knob gets exactly one parent, one
    // label at most and one attachment.
    return {
        { &tap1TimeKnob, "tap1_time_ms", &delayPanel, &tap1DivisionLabel, "Dly 1", "Delay 1 time" },
        { &tap1DivisionKnob, "tap1_division", &delayPanel, nullptr, nullptr, "Delay 1 division" },
        { &tap2TimeKnob, "tap2_time_ms", &delayPanel, &tap2DivisionLabel, "Dly 2", "Delay 2 time" },
        { &tap2DivisionKnob, "tap2_division", &delayPanel, nullptr, nullptr, "Delay 2 division" },
        { &delayMixKnob, "delay_mix", &delayPanel, &delayMixLabel, "Dly Mix", "Delay mix" },
        { &feedbackKnob, "macro_feedback", &delayPanel, &feedbackLabel, "Feedback", "Feedback" },
        { &toneKnob, "delay_tone", &delayPanel, &toneLabel, "Tone", "Tone" },
        { &saturationKnob, "delay_saturation", &delayPanel, &saturationLabel, "Saturation", "Saturation" },
        { &widthKnob, "macro_width", &delayPanel, &widthLabel, "Width", "Width" },

        { &reverbMixKnob, "macro_space", &reverbPanel, &reverbMixLabel, "Rev Mix", "Reverb mix" },
        { &decayKnob, "reverb_decay", &reverbPanel, &decayLabel, "Decay", "Decay" },
        { &preDelayKnob, "reverb_predelay", &reverbPanel, &preDelayLabel, "Predelay", "Pre-delay" },
        { &sizeKnob, "reverb_size", &reverbPanel, &sizeLabel, "Size", "Size" },
        { &lowCutKnob, "reverb_lowcut", &reverbPanel, &lowCutLabel, "Low Cut", "Low cut" },
        { &highCutKnob, "reverb_highcut", &reverbPanel, &highCutLabel, "Hi Cut", "High cut" },

        { &depthKnob, "rotator_depth", &motionPanel, &depthLabel, "Depth", "Motion depth" },
        { &rateKnob, "rotator_rate", &motionPanel, &rateLabel, "Rate", "Motion rate" },
        { &rotatorDivisionKnob, "rotator_division", &motionPanel, nullptr, nullptr, "Motion division" },
        { &chaosKnob, "rotator_chaos", &motionPanel, &chaosLabel, "Chaos", "Chaos" },
        { &smoothKnob, "rotator_smoothness", &motionPanel, &smoothLabel, "Smooth", "Smoothness" },
        { &depth2Knob, "rotator2_depth", &motionPanel, &depth2Label, "Depth", "Delay 2 motion depth" },
        { &rate2Knob, "rotator2_rate", &motionPanel, &rate2Label, "Rate", "Delay 2 motion rate" },
        { &rotatorDivision2Knob, "rotator2_division", &motionPanel, nullptr, nullptr, "Delay 2 motion division" },
        { &chaos2Knob, "rotator2_chaos", &motionPanel, &chaos2Label, "Chaos", "Delay 2 chaos" },
        { &smooth2Knob, "rotator2_smoothness", &motionPanel, &smooth2Label, "Smooth", "Delay 2 smoothness" },

        { &tap1LevelKnob, "tap1_level", &delayAdvPanel, &tap1LevelLabel, "Dly 1 Lvl", "Delay 1 level" },
        { &tap2LevelKnob, "tap2_level", &delayAdvPanel, &tap2LevelLabel, "Dly 2 Lvl", "Delay 2 level" },
        { &reverbLevelKnob, "reverb_output_gain", &reverbAdvPanel, &reverbLevelLabel, "Rev Lvl", "Reverb level" },
        { &dampingKnob, "reverb_damping", &reverbAdvPanel, &dampingLabel, "Damp", "Damping" },
        { &secondaryRateKnob, "rotator_secondary_rate", &motionAdvPanel, &secondaryRateLabel, "Sec Rate", "Secondary rate" },
        { &secondaryDepthKnob, "rotator_secondary_depth", &motionAdvPanel, &secondaryDepthLabel, "Sec Depth", "Secondary depth" },
    };
}

void MoravelAudioProcessorEditor::createPanelControls()
{
    // Switches and boxes that are not in the knob list are added to their panels here.
    for (auto* c : std::initializer_list<juce::Component*> { &delayPowerButton, &tapSyncToggle, &delayModeBox,
                                                             &delayStyleBox, &delayStyle2Box, &feedbackLockButton })
        delayPanel.addAndMakeVisible (c);
    for (auto* c : std::initializer_list<juce::Component*> { &reverbPowerButton, &reverbStyleBox })
        reverbPanel.addAndMakeVisible (c);
    for (auto* c : std::initializer_list<juce::Component*> { &motionPowerButton, &symmButton, &motionSyncToggle,
                                                             &motionSync2Toggle, &shapeBox, &shape2Box })
        motionPanel.addAndMakeVisible (c);

    makeLabel (delayPanel, delayModeLabel, "Delay Mode", kBoxLabelSize, juce::Justification::centred);
    makeLabel (delayPanel, delayStyleLabel, "Style", kBoxLabelSize, juce::Justification::centred);
    makeLabel (delayPanel, delayColumn1Label, "Dly 1", kDelayColumnHeadSize, juce::Justification::centredLeft);
    makeLabel (delayPanel, delayColumn2Label, "Dly 2", kDelayColumnHeadSize, juce::Justification::centredLeft);
    makeLabel (motionPanel, motionColumn1Label, "Dly 1", kMotionColumnHeadSize, juce::Justification::centredLeft);
    makeLabel (motionPanel, motionColumn2Label, "Dly 2", kMotionColumnHeadSize, juce::Justification::centredLeft);
    makeLabel (motionPanel, shapeLabel, "Shape", kBoxLabelSize, juce::Justification::centred);
    makeLabel (motionPanel, shape2Label, "Shape", kBoxLabelSize, juce::Justification::centred);

    // Item IDs start at 1, in the order the attachment maps to the parameter's choices, so this
    // order must match the parameter's.
    reverbStyleBox.addItemList ({ "PLATE", "PLATE 2", "HALL", "CHAMBER", "GATED" }, 1);
    for (auto* box : { &shapeBox, &shape2Box })
        box->addItemList ({ "SINE", "TRI", "RANDOM" }, 1);

    for (const auto& k : panelKnobs())
    {
        styleKnob (*k.knob, k.firstTooltip);
        k.parent->addAndMakeVisible (k.knob);
        // Only entries that own a label create one; shared labels are made by the earlier entry.
        if (k.label != nullptr)
            makeLabel (*k.parent, *k.label, k.caption, kKnobLabelSize, juce::Justification::centred);
    }
}

// The knobs, boxes and switches that follow their parameters; the feedback lock's handler is
// installed right after its attachment, so the attachment's first update is not a change.
void MoravelAudioProcessorEditor::attachPanelControls()
{
    auto& tree = processor.parameterTree;

    for (const auto& k : panelKnobs())
        panelKnobAttachments.push_back (std::make_unique<SliderAttachment> (tree, k.parameterId, *k.knob));

    for (auto [box, id] : { std::pair { &reverbStyleBox, "reverb_style" }, std::pair { &shapeBox, "rotator_waveform" },
                            std::pair { &shape2Box, "rotator2_waveform" } })
        panelBoxAttachments.push_back (std::make_unique<ComboBoxAttachment> (tree, id, *box));

    for (auto [button, id] : { std::pair<juce::Button*, const char*> { &delayPowerButton, "delay_bypass" },
                               std::pair<juce::Button*, const char*> { &reverbPowerButton, "reverb_bypass" },
                               std::pair<juce::Button*, const char*> { &motionPowerButton, "motion_bypass" },
                               std::pair<juce::Button*, const char*> { &feedbackLockButton, "feedback_locked" } })
        panelButtonAttachments.push_back (std::make_unique<ButtonAttachment> (tree, id, *button));

    feedbackKnob.apvts = &tree;
    // Raw value pointers are read by the knob on every paint and press. Either may be null if its
    // id is absent, in which case the ring stays inactive.
    feedbackKnob.lockedValue = tree.getRawParameterValue ("feedback_locked");
    feedbackKnob.tap2Value = tree.getRawParameterValue ("tap2_feedback_independent");

    // Unlocking starts tap 2 from the shared feedback; locking again writes nothing.
    feedbackLockButton.onStateChange = [this]
    {
        const bool locked = feedbackLockButton.getToggleState();
        // onStateChange also fires on hover, so lastFeedbackLocked is compared to catch only the
        // locked-to-unlocked edge. The shared feedback value, clamped to the ring's range, becomes
        // tap 2's starting point.
        if (handlersMayWrite() && lastFeedbackLocked && ! locked)
            setPlainValueNotifyingHost ("tap2_feedback_independent",
                                        juce::jlimit (0.0f, velvra::FeedbackKnob::kRingMax, static_cast<float> (feedbackKnob.getValue())));
        // Updated on every call, including calls where handlersMayWrite blocked the write, so a
        // later hover cannot replay the edge.
        lastFeedbackLocked = locked;
        // The ring appears or disappears with the lock, so the knob must redraw.
        feedbackKnob.repaint();
    };
}

void MoravelAudioProcessorEditor::installPanelControlHandlers()
{
    // Opens the same manual as the brand link.
    manualButton.onClick = [] { velvra::gui::openUserManual(); };

    // Set without a notification so the handler below does not run before it is installed.
    symmButton.setToggleState (isSwitchOn (processor.parameterTree.getRawParameterValue ("motion_symmetric")),
                               juce::dontSendNotification);

    // The button also reports hovering as a state change: only a real change is written.
    symmButton.onStateChange = [this]
    {
        if (handlersMayWrite())
            setSwitchNotifyingHost ("motion_symmetric", symmButton.getToggleState());
        // Runs on every state change, including hovering. Visibility and the motion layout are
        // rebuilt from the current switches each time.
        updateTapVisibility();
        layoutMotionPanel();
    };
}

void MoravelAudioProcessorEditor::setSwitchNotifyingHost (const char* id, bool on)
{
    if (auto* parameter = processor.parameterTree.getParameter (id))
        if ((parameter->getValue() >= 0.5f) != on)
            parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
}
