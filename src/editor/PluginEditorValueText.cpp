// The value a control shows in its caption label while it is dragged, the three division labels
// (division name while synced, a click cycles the modifier), the full or abbreviated delay style
// names, and the tap times written when the delay SYNC is switched off. Message thread only.
#include "editor/PluginEditor.h"

#include "dsp/common/TempoSync.h"

namespace
{
// In the caption readout, a reverb_output_gain at or below this reads MUTE: -22.2 shows MUTE and
// -22.1 shows "-22.1 dB".
constexpr float kMuteAtOrBelowDb = -22.2f; // reverb_output_gain
// Outside Single mode a width value of 0..67 reads 0..100 % and 67..100 reads 100..150 %. The
// value entry box parses typed text with the same pair of numbers, so changing one side alone
// would make typed and shown values disagree.
constexpr float kWidthDualUnity = 67.0f;   // macro_width reading 100 % outside Single mode
constexpr float kWidthDualSpan = 33.0f;
// These are the stored values of the *_modifier parameters. Note, the middle value, shows no
// suffix.
constexpr int kModifierDot = 0, kModifierNote = 1, kModifierTrip = 2;
constexpr int kDefaultDivision = 4;

// Beats of tap time per division when SYNC is switched off (not the beat lengths of the sync).
static constexpr std::array<double, 9> kDiv { 0.125, 0.25, 0.375, 0.5, 0.75, 1.0, 1.5, 2.0, 4.0 };

bool isOneOf (const juce::String& id, std::initializer_list<const char*> ids)
{
    for (auto* candidate : ids)
        if (id == candidate)
            return true;
    return false;
}

// std::lround rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int roundHalfAway (double v)
{
    return static_cast<int> (std::lround (v));
}

// The index is rounded and clamped into 0..8 before the lookup, so 8.6 names index 8 and -1 names
// index 0.
juce::String divisionName (double value)
{
    return velvra::tempo::kDivNames[static_cast<size_t> (std::clamp (roundHalfAway (value), 0, 8))];
}

// Any modifier other than Trip or Dot, including Note, adds nothing.
juce::String modifierSuffix (int modifier)
{
    return modifier == kModifierTrip ? " t" : (modifier == kModifierDot ? " d" : "");
}

// Zero and positive values get a plus sign: 3 gives "+3.0 dB" and -6.5 gives "-6.5 dB".
juce::String signedDb (double v)
{
    return (v >= 0.0 ? "+" : "") + juce::String (v, 1) + " dB";
}
} // namespace

//==============================================================================
// Binding order matters: a shared label is found through its pairs in this order.
void MoravelAudioProcessorEditor::bindValueLabels()
{
    // Each triple is a slider, its caption label and its parameter id. Some labels serve two
    // sliders: tap1DivisionLabel and tap2DivisionLabel each serve a time knob and a division knob,
    // rateLabel serves rate and rotator division, and rate2Label serves rate 2 and rotator 2
    // division. In each case the plain knob is bound first. That makes it the pair
    // mouseDoubleClick falls back to and the one whose caption updateDivisionLabels shows.
    const std::initializer_list<std::tuple<juce::Slider*, juce::Label*, const char*>> bindings {
        { &mixKnob, &mixLabel, "wet_dry" },
        { &widthKnob, &widthLabel, "macro_width" },
        { &tap1TimeKnob, &tap1DivisionLabel, "tap1_time_ms" },
        { &tap2TimeKnob, &tap2DivisionLabel, "tap2_time_ms" },
        { &feedbackKnob, &feedbackLabel, "macro_feedback" },
        { &delayMixKnob, &delayMixLabel, "delay_mix" },
        { &saturationKnob, &saturationLabel, "delay_saturation" },
        { &toneKnob, &toneLabel, "delay_tone" },
        { &sizeKnob, &sizeLabel, "reverb_size" },
        { &decayKnob, &decayLabel, "reverb_decay" },
        { &reverbMixKnob, &reverbMixLabel, "macro_space" },
        { &lowCutKnob, &lowCutLabel, "reverb_lowcut" },
        { &highCutKnob, &highCutLabel, "reverb_highcut" },
        { &preDelayKnob, &preDelayLabel, "reverb_predelay" },
        { &dampingKnob, &dampingLabel, "reverb_damping" },
        { &depthKnob, &depthLabel, "rotator_depth" },
        { &rateKnob, &rateLabel, "rotator_rate" },
        { &chaosKnob, &chaosLabel, "rotator_chaos" },
        { &smoothKnob, &smoothLabel, "rotator_smoothness" },
        { &depth2Knob, &depth2Label, "rotator2_depth" },
        { &rate2Knob, &rate2Label, "rotator2_rate" },
        { &chaos2Knob, &chaos2Label, "rotator2_chaos" },
        { &smooth2Knob, &smooth2Label, "rotator2_smoothness" },
        { &secondaryRateKnob, &secondaryRateLabel, "rotator_secondary_rate" },
        { &secondaryDepthKnob, &secondaryDepthLabel, "rotator_secondary_depth" },
        { &tap1LevelKnob, &tap1LevelLabel, "tap1_level" },
        { &tap2LevelKnob, &tap2LevelLabel, "tap2_level" },
        { &tap1DivisionKnob, &tap1DivisionLabel, "tap1_division" },
        { &tap2DivisionKnob, &tap2DivisionLabel, "tap2_division" },
        { &rotatorDivisionKnob, &rateLabel, "rotator_division" },
        { &rotatorDivision2Knob, &rate2Label, "rotator2_division" },
        { &reverbLevelKnob, &reverbLevelLabel, "reverb_output_gain" },
        { &duckKnob, &duckLabel, "ducker_amount" },
        { &inputKnob, &inputLabel, "input_gain" },
        { &outputKnob, &outputLabel, "output_gain" },
    };

    for (auto [slider, label, id] : bindings)
        bindValueLabel (*slider, *label, id);

    // Only these three labels get cycle and edit handlers; rate2Label stays a plain shared caption
    // that is reached by double click.
    bindDivisionLabel (tap1DivisionLabel, "tap1_division_modifier", tap1TimeKnob, tap1DivisionKnob);
    bindDivisionLabel (tap2DivisionLabel, "tap2_division_modifier", tap2TimeKnob, tap2DivisionKnob);
    bindDivisionLabel (rateLabel, "rotator_division_modifier", rateKnob, rotatorDivisionKnob);
}

// Registers the editor as value listener and mouse listener on both widgets. It records the pair
// with the label's current text as its caption, so it must run while each label still shows its
// caption. An Alt double click on the slider resets it to the parameter's default, converted from
// the normalised 0..1 range into the slider's own range. A parameter id not found in the tree gets
// no reset.
void MoravelAudioProcessorEditor::bindValueLabel (juce::Slider& slider, juce::Label& label, const juce::String& parameterId)
{
    slider.addListener (this);
    slider.addMouseListener (this, false);
    label.addMouseListener (this, false);
    label.setInterceptsMouseClicks (true, false);
    sliderPairs.push_back ({ &slider, &label, label.getText() });
    sliderParamIds[&slider] = parameterId;

    if (auto* parameter = processor.parameterTree.getParameter (parameterId))
        slider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()),
                                          juce::ModifierKeys::altModifier);
}

void MoravelAudioProcessorEditor::bindDivisionLabel (velvra::DivisionClickLabel& label, const char* modifierId,
                                                     juce::Slider& timeSlider, juce::Slider& divisionSlider)
{
    // Forward moves one step along Dot, Note, Trip; back adds 2, which modulo 3 is one step back.
    label.onCycle = [this, modifierId] { stepModifier (modifierId, 1, kModifierTrip); };
    label.onCycleBack = [this, modifierId] { stepModifier (modifierId, 2, kModifierDot); };

    juce::Component::SafePointer<MoravelAudioProcessorEditor> safeThis (this);
    auto* time = &timeSlider;
    auto* division = &divisionSlider;
    // showValueEntry is posted to the message queue rather than called inside onEdit, and the
    // SafePointer drops the call if the editor has been deleted first. The division knob is edited
    // when it is visible, otherwise the time knob.
    label.onEdit = [safeThis, time, division]
    {
        juce::MessageManager::callAsync ([safeThis, time, division]
        {
            if (safeThis != nullptr)
                safeThis->showValueEntry (division->isVisible() ? *division : *time);
        });
    };
}

// Moves the modifier `step` places along Dot → Note → Trip (2 steps is one back). A missing
// parameter counts as `fallback` and is not written.
void MoravelAudioProcessorEditor::stepModifier (const char* modifierId, int step, int fallback)
{
    // The current modifier is read as a plain value, then rounded and clamped to 0..2 before the
    // step. Trip (2) stepped forward gives 3 % 3 = 0, which is Dot; Dot stepped back gives 2,
    // which is Trip.
    auto* parameter = processor.parameterTree.getParameter (modifierId);
    const int current = parameter != nullptr ? roundHalfAway (parameter->convertFrom0to1 (parameter->getValue())) : fallback;
    if (parameter != nullptr)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (static_cast<float> ((std::clamp (current, 0, 2) + step) % 3)));
    // Refreshes the labels at once instead of waiting for the next tick.
    updateDivisionLabels();
}

const MoravelAudioProcessorEditor::SLPair* MoravelAudioProcessorEditor::pairOf (const juce::Slider* slider) const
{
    // This is a linear search that returns the first pair for a slider, and each slider appears
    // once in the bindings.
    for (const auto& pair : sliderPairs)
        if (pair.slider == slider)
            return &pair;
    return nullptr;
}

juce::String MoravelAudioProcessorEditor::parameterIdOf (const juce::Slider* slider) const
{
    const auto found = sliderParamIds.find (slider);
    // An unbound slider gets an empty id, which valueStringForSlider shows through its percent
    // fallback.
    return found != sliderParamIds.end() ? found->second : juce::String();
}

// macro_width in percent as shown: as stored in Single mode; otherwise 67 reads 100 % and 100
// reads 150 %.
float MoravelAudioProcessorEditor::widthDisplayPercent (float v) const
{
    if (delayModeBox.getSelectedId() == 1)
        return v;
    // For example, 33.5 reads 50 % and 83.5 reads 125 %.
    return v <= kWidthDualUnity ? v / kWidthDualUnity * 100.0f : (v - kWidthDualUnity) / kWidthDualSpan * 50.0f + 100.0f;
}

juce::String MoravelAudioProcessorEditor::valueStringForSlider (juce::Slider* slider) const
{
    const auto id = parameterIdOf (slider);
    const double v = slider->getValue();

    // rotator2_division has no modifier parameter, so divModifierSuffix adds nothing to it.
    if (isOneOf (id, { "tap1_division", "tap2_division", "rotator_division", "rotator2_division" }))
        return divisionName (v) + divModifierSuffix (slider);
    // The checks run in order and the first matching id picks the format. Anything unmatched, an
    // unbound slider included, is taken as a 0..1 fraction and shown as a rounded percent, so
    // 0.456 reads 46%.
    if (id == "reverb_output_gain")
        return v <= kMuteAtOrBelowDb ? juce::String ("MUTE") : signedDb (v);
    if (isOneOf (id, { "input_gain", "output_gain" }))
        return signedDb (v);
    if (isOneOf (id, { "tap1_time_ms", "tap2_time_ms" }))
        return juce::String (roundHalfAway (v)) + " ms";
    if (id == "reverb_predelay")
        return juce::String (v, 1) + " ms";
    if (id == "reverb_decay")
        return juce::String (v, 1) + " s";
    if (isOneOf (id, { "rotator_rate", "rotator2_rate", "rotator_secondary_rate" }))
        return juce::String (v, 2) + "Hz";
    if (isOneOf (id, { "tap1_level", "tap2_level" }))
        return juce::String (v, 1) + "dB";
    // The kHz form has one decimal, so 2500 reads 2.5kHz. A value of 999.6 stays on the Hz branch
    // and rounds to 1000Hz.
    if (isOneOf (id, { "reverb_lowcut", "reverb_highcut" }))
        return v >= 1000.0 ? juce::String (v / 1000.0, 1) + "kHz" : juce::String (roundHalfAway (v)) + "Hz";
    if (id == "delay_tone")
        return juce::String (v, 2);
    if (id == "macro_space")
        return juce::String (roundHalfAway (v)) + "%";
    if (id == "macro_width")
        return juce::String (roundHalfAway (widthDisplayPercent (static_cast<float> (v)))) + "%";
    return juce::String (roundHalfAway (v * 100.0)) + "%";
}

juce::String MoravelAudioProcessorEditor::divModifierSuffix (juce::Slider* slider) const
{
    const auto id = parameterIdOf (slider);
    if (! isOneOf (id, { "tap1_division", "tap2_division", "rotator_division" }))
        return {};

    // Looks up the id with "_modifier" appended; a missing parameter gives no suffix.
    auto* modifier = processor.parameterTree.getRawParameterValue (id + "_modifier");
    return modifier != nullptr ? modifierSuffix (roundHalfAway (modifier->load())) : juce::String();
}

//==============================================================================
void MoravelAudioProcessorEditor::sliderDragStarted (juce::Slider* slider)
{
    // Set before the first text is written so that sliderValueChanged accepts updates from this
    // drag.
    draggedSlider = slider;
    if (auto* pair = pairOf (slider))
        pair->label->setText (valueStringForSlider (slider), juce::dontSendNotification);
}

// Only the user's own drag shows: automation and attachment updates leave the caption alone.
void MoravelAudioProcessorEditor::sliderValueChanged (juce::Slider* slider)
{
    if (slider == draggedSlider && slider->isVisible())
        if (auto* pair = pairOf (slider))
            pair->label->setText (valueStringForSlider (slider), juce::dontSendNotification);
}

void MoravelAudioProcessorEditor::sliderDragEnded (juce::Slider* slider)
{
    // Clearing the dragged slider first lets the next updateDivisionLabels rewrite a shared
    // division label again.
    draggedSlider = nullptr;
    if (auto* pair = pairOf (slider))
        pair->label->setText (pair->caption, juce::dontSendNotification);
    updateTapVisibility();
}

//==============================================================================
void MoravelAudioProcessorEditor::updateDivisionLabels()
{
    auto& tree = processor.parameterTree;
    // Runs on every tick from timerCallback and after every modifier step.
    const bool tapSync = tapSyncToggle.getToggleState();
    const bool motionSync = motionSyncToggle.getToggleState();

    for (auto [label, divisionId, modifierId, synced] :
         { std::tuple { &tap1DivisionLabel, "tap1_division", "tap1_division_modifier", tapSync },
           std::tuple { &tap2DivisionLabel, "tap2_division", "tap2_division_modifier", tapSync },
           std::tuple { &rateLabel, "rotator_division", "rotator_division_modifier", motionSync } })
    {
        const SLPair* firstPair = nullptr;
        bool dragged = false;
        for (const auto& pair : sliderPairs)
            if (pair.label == label)
            {
                firstPair = firstPair == nullptr ? &pair : firstPair;
                dragged = dragged || (draggedSlider != nullptr && pair.slider == draggedSlider);
            }
        // A label is left alone while any of its sliders is being dragged, so the tick does not
        // overwrite the drag readout. It is also skipped when no pair binds it.
        if (dragged || firstPair == nullptr)
            continue;

        const bool wasClickable = label->clickable, wasActive = label->modifierActive;
        juce::String text = firstPair->caption;
        label->clickable = synced;
        label->modifierActive = false;

        if (synced)
        {
            auto* division = tree.getRawParameterValue (divisionId);
            auto* modifier = tree.getRawParameterValue (modifierId);
            // A missing modifier counts as Note, which means no suffix and a label not marked
            // active.
            const int m = modifier != nullptr ? roundHalfAway (modifier->load()) : kModifierNote;
            text = divisionName (division != nullptr ? division->load() : kDefaultDivision) + modifierSuffix (m);
            label->modifierActive = m != kModifierNote;
        }

        // The text is set only when it differs. A change only in the clickable or active flags
        // still gets a repaint.
        if (label->getText() != text)
            label->setText (text, juce::dontSendNotification);
        else if (wasClickable != label->clickable || wasActive != label->modifierActive)
            label->repaint();
    }
}

// Single mode (id 1) shows the full style names and other modes the short ones; items 1 to 5 are
// renamed in place.
void MoravelAudioProcessorEditor::refreshStyleComboDisplay()
{
    static constexpr std::array<const char*, 5> fullNames { "Digital", "Studio Tape", "Old Tape", "Tube", "Lo-Fi" };
    static constexpr std::array<const char*, 5> abbrevNames { "DIG", "STUDIO", "OLD TAPE", "TUBE", "LO-FI" };
    const auto& names = delayModeBox.getSelectedId() == 1 ? fullNames : abbrevNames;

    // The selected id is read first: a box reports none once its item's text changed.
    for (auto* box : { &delayStyleBox, &delayStyle2Box })
    {
        const int selected = box->getSelectedId();
        for (int i = 0; i < static_cast<int> (names.size()); ++i)
            box->changeItemText (i + 1, names[static_cast<size_t> (i)]);
        // The selection is restored with dontSendNotification, so the rename does not notify the
        // box's listeners.
        box->setSelectedId (selected, juce::dontSendNotification);
        box->repaint();
    }
}

// Turning SYNC off keeps the echoes near where the sync had them, at the last host tempo.
void MoravelAudioProcessorEditor::convertSyncedTapTimes()
{
    const float tempo = processor.hostBpm.load();
    // A tempo of zero or below leaves the tap times unchanged.
    if (tempo <= 0.0f)
        return;

    auto& tree = processor.parameterTree;
    for (auto [timeId, divisionId] : { std::pair { "tap1_time_ms", "tap1_division" }, std::pair { "tap2_time_ms", "tap2_division" } })
    {
        auto* division = tree.getRawParameterValue (divisionId);
        const int index = std::clamp (roundHalfAway (division != nullptr ? division->load() : kDefaultDivision), 0, 8);
        // The time is milliseconds per beat times the beats kDiv gives for the index, capped at
        // 1000. At 120 BPM, index 3 gives 500 × 0.5 = 250 ms, while index 8 gives 2000 and is
        // written as 1000.
        const double ms = std::clamp (60000.0 / static_cast<double> (tempo) * kDiv[static_cast<size_t> (index)], 0.0, 1000.0);
        setPlainValueNotifyingHost (timeId, static_cast<float> (ms));
    }
}
