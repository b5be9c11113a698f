// Construction, destruction, the handlers of the standard controls and the state refresh.
#include "editor/PluginEditor.h"

namespace
{
// About 30 ticks a second (1000 / 33 ≈ 30.3); the same interval drives the meters, the panel glow,
// the bypass dimming and the advanced slide.
constexpr int kTimerIntervalMs = 33;
// Plain percent values that the delay mode handler writes to macro_width: Single (item ID 1)
// writes 0, and Dual or Ping Pong writes 67.
constexpr float kWidthWhenSingle = 0.0f, kWidthWhenDual = 67.0f; // macro_width, percent
constexpr float kLabelKerning = 0.16f;

// A missing parameter (null) reads as off, and any stored value above 0.5 reads as on, so a 0/1
// switch gives 1.0 → true and 0.0 → false.
bool isSwitchOn (const std::atomic<float>* value)
{
    return value != nullptr && value->load() > 0.5f;
}
} // namespace

// Delegates to the folder-taking constructor with the standard preset folders, so both
// constructors share one setup.
MoravelAudioProcessorEditor::MoravelAudioProcessorEditor (MoravelAudioProcessor& p)
    : MoravelAudioProcessorEditor (p, velvra::PresetFolders::standard())
{
}

MoravelAudioProcessorEditor::MoravelAudioProcessorEditor (MoravelAudioProcessor& p, velvra::PresetFolders folders)
    : juce::AudioProcessorEditor (p), processor (p), presetFolders (std::move (folders))
{
    auto& tree = processor.parameterTree;

    // Binding controls can move parameters (a slider snapping a value to its interval, a
    // handler reacting to its first state); this copy puts every value back at the end.
    const auto stateBeforeOpening = tree.copyState().createCopy();

    // Cleared again in the destructor, before the `lookAndFeel` member is destroyed.
    setLookAndFeel (&lookAndFeel);
    setOpaque (true);
    addAndMakeVisible (contentHolder);

    tooltipWindow.ownerComponent = this;
    addChildComponent (tooltipWindow);

    sizeConstrainer.setSizeLimits (kMinWidth, kMinHeight, kMaxWidth, kMaxHeight);
    sizeConstrainer.setFixedAspectRatio (static_cast<double> (kContentWidth) / static_cast<double> (kContentHeight));
    setConstrainer (&sizeConstrainer);
    setResizable (true, false);
    addAndMakeVisible (resizer);
    // The stored window size is clamped to the limits before use, so a stored 2000 × 1200 opens at
    // 1350 × 840.
    setSize (juce::jlimit (kMinWidth, kMaxWidth, processor.storedWindowWidth.load()),
             juce::jlimit (kMinHeight, kMaxHeight, processor.storedWindowHeight.load()));

    // The starfield keeps pointers into the processor's published values, which is one reason the
    // editor must not outlive its processor.
    starfield.setInputs ({ &processor.visualEnergy, &processor.visualMotionDepth, &processor.visualSpace,
                           &processor.visualSaturation, &processor.visualMotionOn, &processor.visualMotionRate,
                           &processor.visualReverbAmount, &processor.visualActive });

    // Children added later are drawn on top, so the starfield, added first, stays behind the
    // header, the panels and the controls.
    for (auto* c : std::initializer_list<juce::Component*> { &starfield, &headerBg, &energyBeam, &titleLabel, &brandLink,
                                                             &presetButton, &savePresetButton, &deletePresetButton,
                                                             &mixKnob, &mixLabel, &duckKnob, &duckLabel,
                                                             &inputKnob, &inputLabel, &outputKnob, &outputLabel,
                                                             &delayPanel, &reverbPanel, &motionPanel,
                                                             &routingButton, &advancedButton })
        contentHolder.addAndMakeVisible (c);

    // Added hidden; the advanced strips appear through setAdvancedStripsVisible once syncUIToState
    // reads the stored open flag.
    for (auto* c : std::initializer_list<juce::Component*> { &delayAdvPanel, &reverbAdvPanel, &motionAdvPanel,
                                                             &visualsButton, &manualButton })
        contentHolder.addChildComponent (c);

    // Every starfield frame repaints the content under the translucent panels; a cached image
    // of each panel with its controls keeps that to a blit until a control changes.
    for (auto* panel : { &delayPanel, &reverbPanel, &motionPanel })
        panel->setBufferedToImage (true);

    // The same for the header and bottom-bar controls and the advanced strips, which otherwise
    // lay out their text and build their paths again on every starfield frame.
    for (auto* c : std::initializer_list<juce::Component*> { &titleLabel, &brandLink, &presetButton, &savePresetButton,
                                                             &deletePresetButton, &mixKnob, &mixLabel, &duckKnob, &duckLabel,
                                                             &inputKnob, &inputLabel, &outputKnob, &outputLabel,
                                                             &routingButton, &advancedButton, &visualsButton, &manualButton,
                                                             &delayAdvPanel, &reverbAdvPanel, &motionAdvPanel })
        c->setBufferedToImage (true);

    // Toggles master_bypass: a normalised value of 0.5 or above becomes 0, and anything below
    // becomes 1. The begin/end pair makes the host see one complete gesture.
    titleLabel.clickHandler = [this]
    {
        if (auto* bypass = processor.parameterTree.getParameter ("master_bypass"))
        {
            bypass->beginChangeGesture();
            bypass->setValueNotifyingHost (bypass->getValue() >= 0.5f ? 0.0f : 1.0f);
            bypass->endChangeGesture();
        }
    };

    routingButton.setButtonText ("Parallel");
    advancedButton.setButtonText ("Advanced");
    visualsButton.setButtonText ("Visuals");
    manualButton.setButtonText ("Manual");
    for (auto* toggle : { &tapSyncToggle, &motionSyncToggle, &motionSync2Toggle })
        toggle->setButtonText ("SYNC");

    // Item IDs start at 1 (Single = 1, Dual = 2, Ping Pong = 3); the mode handler relies on ID 1
    // meaning Single.
    delayModeBox.addItemList ({ "Single", "Dual", "Ping Pong" }, 1);
    for (auto* box : { &delayStyleBox, &delayStyle2Box })
        box->addItemList ({ "Digital", "Studio Tape", "Old Tape", "Tube", "Lo-Fi" }, 1);

    styleKnob (mixKnob, "Mix");
    styleKnob (duckKnob, "Duck");
    styleKnob (inputKnob, "Input");
    styleKnob (outputKnob, "Output");
    createPanelControls();

    for (auto [label, text] : { std::pair { &mixLabel, "MIX" }, std::pair { &duckLabel, "DUCK" } })
    {
        label->setText (text, juce::dontSendNotification);
        label->setFont (lookAndFeel.monoFont (8.0f));
        label->setJustificationType (juce::Justification::centred);
        label->setColour (juce::Label::textColourId, juce::Colour (MoravelLookAndFeel::kLabelText));
    }
    makeLabel (contentHolder, inputLabel, "In", 8.0f, juce::Justification::centred);
    makeLabel (contentHolder, outputLabel, "Out", 8.0f, juce::Justification::centred);

    // Attachments are made only after the boxes hold their items, because a combo box attachment
    // selects the item matching the parameter's choice and needs that item to exist.
    mixAttachment = std::make_unique<SliderAttachment> (tree, "wet_dry", mixKnob);
    duckAttachment = std::make_unique<SliderAttachment> (tree, "ducker_amount", duckKnob);
    inputAttachment = std::make_unique<SliderAttachment> (tree, "input_gain", inputKnob);
    outputAttachment = std::make_unique<SliderAttachment> (tree, "output_gain", outputKnob);
    delayModeAttachment = std::make_unique<ComboBoxAttachment> (tree, "delay_mode", delayModeBox);
    delayStyleAttachment = std::make_unique<ComboBoxAttachment> (tree, "delay_style", delayStyleBox);
    delayStyle2Attachment = std::make_unique<ComboBoxAttachment> (tree, "delay_style_2", delayStyle2Box);
    visualsAttachment = std::make_unique<ButtonAttachment> (tree, "gui_enabled", visualsButton);
    attachPanelControls();
    bindValueLabels();
    // The final `true` also delivers mouse events from every nested child of the content, so a
    // click anywhere in it reaches the dismisser; it is removed in the destructor.
    contentHolder.addMouseListener (&valueEntryDismisser, true);
    setTooltipTexts();

    // Fetched once and kept as raw pointers; each may be null, which isSwitchOn treats as off.
    masterBypassValue = tree.getRawParameterValue ("master_bypass");
    moduleActiveValues = { tree.getRawParameterValue ("delay_bypass"), tree.getRawParameterValue ("reverb_bypass"),
                           tree.getRawParameterValue ("motion_bypass") };

    // Runs while `initialising` is still true, so any handler it sets off cannot write a
    // parameter.
    syncUIToState();
    installControlHandlers();
    installPanelControlHandlers();
    updateTapVisibility();
    installPresetBar();

    // The constructor runs on the message thread, so no tick can arrive before the state is
    // restored below.
    startTimer (kTimerIntervalMs);
    tooltipWindow.startTimer (CustomTooltipWindow::kTickMs);

    // Puts back every value that binding or the first handler runs moved; the attachments then
    // follow the restored values.
    tree.replaceState (stateBeforeOpening);

    initialising = false;
    // Second pass with the guards lifted, so that the routing, the unattached switches and the
    // layout match the restored state.
    syncUIToState();
}

MoravelAudioProcessorEditor::~MoravelAudioProcessorEditor()
{
    // Cleared first, so that no preset change notification reaches the editor while it is being
    // torn down.
    processor.presetDirtyWatcher.setOnChange ({});
    // Stopped before any member the tick reads is destroyed.
    stopTimer();
    contentHolder.removeMouseListener (&valueEntryDismisser);
    valueEditor.reset();
    // Members are destroyed after this body, so the look-and-feel must be detached here while
    // `lookAndFeel` still exists.
    setLookAndFeel (nullptr);
}

void MoravelAudioProcessorEditor::makeLabel (juce::Component& parent, juce::Label& label, const juce::String& text,
                                             float size, juce::Justification just)
{
    // Captions are always upper-cased and drawn in the display font with extra kerning, and the
    // label is added to `parent` visible.
    label.setText (text.toUpperCase(), juce::dontSendNotification);
    label.setFont (lookAndFeel.displayFont (size).withExtraKerningFactor (kLabelKerning));
    label.setColour (juce::Label::textColourId, juce::Colour (MoravelLookAndFeel::kLabelText));
    label.setJustificationType (just);
    parent.addAndMakeVisible (label);
}

void MoravelAudioProcessorEditor::styleKnob (juce::Slider& knob, const juce::String& firstTooltip)
{
    // No text box: a knob's value appears in its caption label while it is dragged.
    knob.setSliderStyle (juce::Slider::RotaryVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    knob.setTooltip (firstTooltip);
}

// The delay mode handler, then the sync toggles: each set from its parameter first, so that
// installing the handler does not count as a change.
void MoravelAudioProcessorEditor::installControlHandlers()
{
    auto& tree = processor.parameterTree;

    // The tap visibility always follows the box. The macro_width write is skipped during opening,
    // a state restore or a preset, so those never change the width.
    delayModeBox.onChange = [this]
    {
        updateTapVisibility();
        if (handlersMayWrite())
            setPlainValueNotifyingHost ("macro_width", delayModeBox.getSelectedId() == 1 ? kWidthWhenSingle : kWidthWhenDual);
    };

    // Set with dontSendNotification so that reading the parameter does not fire onClick.
    tapSyncToggle.setToggleState (isSwitchOn (tree.getRawParameterValue ("tap1_sync")), juce::dontSendNotification);
    tapSyncToggle.onClick = [this]
    {
        const bool on = tapSyncToggle.getToggleState();
        // Ignores a click that leaves the state as recorded. syncUIToState keeps `lastTapSync` in
        // step with the toggle, so a restore does not trigger a conversion.
        if (on == lastTapSync)
            return;

        lastTapSync = on;
        if (handlersMayWrite())
        {
            // The conversion runs while both sync parameters are still on, before they are
            // switched off below.
            if (! on)
                convertSyncedTapTimes();
            // One toggle drives both taps: tap1_sync and tap2_sync are always written together.
            setPlainValueNotifyingHost ("tap1_sync", on ? 1.0f : 0.0f);
            setPlainValueNotifyingHost ("tap2_sync", on ? 1.0f : 0.0f);
        }
        updateTapVisibility();
    };

    for (const auto& binding : { std::pair { &motionSyncToggle, "rotator_sync" }, std::pair { &motionSync2Toggle, "rotator2_sync" } })
    {
        // Named copies, not structured bindings: the handler captures them, and clang 14 cannot
        // capture a structured binding.
        auto* const toggle = binding.first;
        const char* const id = binding.second;
        toggle->setToggleState (isSwitchOn (tree.getRawParameterValue (id)), juce::dontSendNotification);
        // Captures the member pointer and the string literal by value; both stay valid for the
        // editor's lifetime.
        toggle->onClick = [this, toggle, id]
        {
            if (handlersMayWrite())
                setPlainValueNotifyingHost (id, toggle->getToggleState() ? 1.0f : 0.0f);
            updateTapVisibility();
        };
    }

    routingButton.onClick = [this]
    {
        // The routing flag follows the toggle, routing_mode is written, and resized() lays the
        // panels out again for the new order.
        routingButton.parallel = routingButton.getToggleState();
        writeRoutingMode();
        resized();
    };

    advancedButton.onClick = [this]
    {
        advancedOpen = ! advancedOpen;
        advancedAnimating = true;
        advancedButton.open = advancedOpen;
        advancedButton.repaint();
        // Stored in the processor so that syncUIToState reopens the strips in the same state.
        processor.storedAdvancedOpen = advancedOpen;
    };

    visualsButton.onStateChange = [this] { updateStarfieldVisibility(); };
    // Called once here so that the starfield starts in the visuals button's current state.
    updateStarfieldVisibility();
}

bool MoravelAudioProcessorEditor::handlersMayWrite() const
{
    // A write is allowed only when none of the three guards is set: the editor is not opening, the
    // host is not restoring state, and no preset is being applied.
    return ! initialising && ! processor.restoringState.load() && ! suppressDirty;
}

void MoravelAudioProcessorEditor::setPlainValueNotifyingHost (const char* id, float plainValue)
{
    // Converts a plain value to the parameter's normalised range. An unknown id writes nothing.
    if (auto* parameter = processor.parameterTree.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

void MoravelAudioProcessorEditor::syncUIToState()
{
    auto& tree = processor.parameterTree;

    // Read first, because the routing toggle below and the panel placement both come after it.
    readRoutingMode();

    if (auto* tapSync = tree.getRawParameterValue ("tap1_sync"))
    {
        // Updated together with the toggle so that the tap handler's equality check matches the
        // new state.
        lastTapSync = tapSync->load() > 0.5f;
        tapSyncToggle.setToggleState (lastTapSync, juce::dontSendNotification);
    }
    if (auto* motionSync = tree.getRawParameterValue ("rotator_sync"))
        motionSyncToggle.setToggleState (motionSync->load() > 0.5f, juce::dontSendNotification);
    routingButton.setToggleState (routingButton.parallel, juce::dontSendNotification);
    if (auto* locked = tree.getRawParameterValue ("feedback_locked"))
    {
        lastFeedbackLocked = locked->load() > 0.5f;
        feedbackLockButton.setToggleState (lastFeedbackLocked, juce::dontSendNotification);
    }
    followMotionSwitches();

    placePanelsInSlots();
    updateTapVisibility();
    refreshPresetIdentity();

    advancedOpen = processor.storedAdvancedOpen.load();
    // A state restore jumps the slide straight to fully open (1) or closed (0) with no animation.
    advancedAnim = advancedOpen ? 1.0f : 0.0f;
    advancedAnimating = false;
    advancedButton.open = advancedOpen;
    setAdvancedStripsVisible (advancedOpen);

    resized();
    repaint();
}

// Switches without attachments that a restore or a preset can move as well; their handlers do
// not run.
void MoravelAudioProcessorEditor::followMotionSwitches()
{
    // The pairs are typed explicitly because the two controls have different button classes, and
    // the initializer list needs one common element type.
    for (auto [toggle, id] : { std::pair<juce::Button*, const char*> { &symmButton, "motion_symmetric" },
                               std::pair<juce::Button*, const char*> { &motionSync2Toggle, "rotator2_sync" } })
        if (auto* value = processor.parameterTree.getRawParameterValue (id))
            toggle->setToggleState (value->load() > 0.5f, juce::dontSendNotification);
}

void MoravelAudioProcessorEditor::updateStarfieldVisibility()
{
    // The starfield shows only while visuals are on and the master bypass is off.
    starfield.setVisible (visualsButton.getToggleState() && ! isSwitchOn (masterBypassValue));
}

void MoravelAudioProcessorEditor::setAdvancedStripsVisible (bool visible)
{
    // The three strips are always shown or hidden together.
    for (auto* strip : { &delayAdvPanel, &reverbAdvPanel, &motionAdvPanel })
        strip->setVisible (visible);
}
