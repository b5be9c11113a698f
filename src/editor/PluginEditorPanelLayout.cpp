// Where the module panels' controls sit (panel coordinates; a panel is 286 × 470 and a strip
// 286 × 60 content units) and which of them show for the delay mode and the sync switches.
// Every call recomputes places and visibilities from the current switch states, so these run
// in any order and any number of times. Single delay mode always runs with locked feedback and
// symmetric motion.
#include "editor/PluginEditor.h"

namespace
{
constexpr int kKnob = 64, kSmallKnob = 44, kStripKnob = 28;
constexpr int kLabelHeight = 14;
constexpr float kStripLabelFontSize = 8.0f;

// A 64-unit knob with its 60-unit label 2 units right and 66 units below its corner.
void placeKnob (juce::Component& knob, juce::Component& label, int x, int y)
{
    knob.setBounds (x, y, kKnob, kKnob);
    label.setBounds (x + 2, y + 66, 60, kLabelHeight);
}

void setAllVisible (std::initializer_list<juce::Component*> components, bool visible)
{
    for (auto* c : components)
        c->setVisible (visible);
}
} // namespace

void MoravelAudioProcessorEditor::layoutModuleControls()
{
    layoutDelayPanel();
    layoutReverbPanel();
    layoutMotionPanel();
    if (advancedAnim > 0.0f)
        layoutAdvancedPanel();
}

void MoravelAudioProcessorEditor::layoutDelayPanel()
{
    delayPowerButton.setBounds (259, 3, 20, 20);
    tapSyncToggle.setBounds (203, 3, 48, 20);
    delayModeBox.setBounds (8, 30, 130, 22);
    delayModeLabel.setText ("MODE", juce::dontSendNotification);
    delayModeLabel.setBounds (8, 54, 130, 14);

    const int mode = delayModeBox.getSelectedId();
    const bool twoTaps = mode == 2 || mode == 3; // Dual, Ping Pong

    if (twoTaps)
    {
        delayStyleBox.setBounds (148, 30, 63, 22);
        delayStyle2Box.setBounds (215, 30, 63, 22);
        delayColumn1Label.setBounds (148, 55, 63, 9);
        delayColumn2Label.setBounds (215, 55, 63, 9);
        for (auto* head : { &delayColumn1Label, &delayColumn2Label })
            head->setJustificationType (juce::Justification::centred);
    }
    else
    {
        delayStyleBox.setBounds (148, 30, 130, 22);
        delayStyleLabel.setText ("STYLE", juce::dontSendNotification);
        delayStyleLabel.setBounds (148, 54, 130, 14);
    }

    setAllVisible ({ &delayStyle2Box, &delayColumn1Label, &delayColumn2Label }, twoTaps);
    delayStyleLabel.setVisible (! twoTaps);

    // Time and division share a place; updateTapVisibility shows one of them.
    for (auto* knob : { &tap1TimeKnob, &tap1DivisionKnob })
        placeKnob (*knob, tap1DivisionLabel, 38, 74);
    for (auto* knob : { &tap2TimeKnob, &tap2DivisionKnob })
        placeKnob (*knob, tap2DivisionLabel, 184, 74);

    placeKnob (delayMixKnob, delayMixLabel, 38, 170);
    placeKnob (feedbackKnob, feedbackLabel, 184, 170);
    feedbackLockButton.setBounds (248, 236, 26, 12);
    placeKnob (toneKnob, toneLabel, 38, 266);
    placeKnob (saturationKnob, saturationLabel, 184, 266);
    widthKnob.setBounds (111, 362, kKnob, kKnob);
    widthLabel.setBounds (109, 428, 68, kLabelHeight);
}

void MoravelAudioProcessorEditor::layoutReverbPanel()
{
    reverbPowerButton.setBounds (259, 3, 20, 20);
    reverbStyleBox.setBounds (176, 4, 78, 18);
    placeKnob (reverbMixKnob, reverbMixLabel, 38, 84);
    placeKnob (decayKnob, decayLabel, 184, 84);
    placeKnob (preDelayKnob, preDelayLabel, 38, 216);
    placeKnob (sizeKnob, sizeLabel, 184, 216);
    placeKnob (lowCutKnob, lowCutLabel, 38, 348);
    placeKnob (highCutKnob, highCutLabel, 184, 348);
}

// Split (four columns, one set of motion controls per tap) while the SYMM switch is shown and
// off; otherwise the symmetric layout with tap 1's controls only.
bool MoravelAudioProcessorEditor::splitMotionLayout() const
{
    return symmButton.isVisible() && ! symmButton.getToggleState();
}

void MoravelAudioProcessorEditor::layoutMotionPanel()
{
    motionPowerButton.setBounds (259, 3, 20, 20);
    symmButton.setBounds (207, 3, 44, 20);

    const bool split = splitMotionLayout();
    motionPanel.split = split;
    motionPanel.repaint();

    const std::initializer_list<juce::Component*> tap2Controls { &depth2Knob, &depth2Label, &chaos2Knob, &chaos2Label,
                                                                 &smooth2Knob, &smooth2Label, &rate2Label,
                                                                 &shape2Box, &shape2Label };
    setAllVisible ({ &motionSync2Toggle, &motionColumn1Label, &motionColumn2Label }, split);
    setAllVisible (tap2Controls, split);

    if (! split)
    {
        motionSyncToggle.setBounds (147, 3, 48, 20);
        setAllVisible ({ &rate2Knob, &rotatorDivision2Knob }, false);
        placeKnob (depthKnob, depthLabel, 38, 84);
        placeKnob (rateKnob, rateLabel, 184, 84);
        placeKnob (rotatorDivisionKnob, rateLabel, 184, 84);
        placeKnob (chaosKnob, chaosLabel, 38, 216);
        placeKnob (smoothKnob, smoothLabel, 184, 216);
        shapeBox.setBounds (93, 367, 100, 26);
        shapeLabel.setBounds (93, 395, 100, kLabelHeight);
        return;
    }

    motionSyncToggle.setBounds (8, 30, 48, 20);
    motionSync2Toggle.setBounds (148, 30, 48, 20);
    motionColumn1Label.setBounds (58, 30, 60, kLabelHeight);
    motionColumn2Label.setBounds (198, 30, 60, kLabelHeight);

    // Four columns of 44-unit knobs, labels under them: tap 1's two columns, then tap 2's. A
    // rate knob shares its cell with its division knob.
    struct Cell
    {
        juce::Slider* knob;
        juce::Slider* division;
        juce::Label* label;
    };
    const Cell rows[2][4] {
        { { &depthKnob, nullptr, &depthLabel }, { &rateKnob, &rotatorDivisionKnob, &rateLabel },
          { &depth2Knob, nullptr, &depth2Label }, { &rate2Knob, &rotatorDivision2Knob, &rate2Label } },
        { { &chaosKnob, nullptr, &chaosLabel }, { &smoothKnob, nullptr, &smoothLabel },
          { &chaos2Knob, nullptr, &chaos2Label }, { &smooth2Knob, nullptr, &smooth2Label } },
    };
    constexpr int kColumnX[] { 13, 83, 153, 223 }, kRowY[] { 94, 226 };

    for (size_t row = 0; row < 2; ++row)
        for (size_t column = 0; column < 4; ++column)
        {
            const auto& cell = rows[row][column];
            const juce::Rectangle<int> knobBounds (kColumnX[column], kRowY[row], kSmallKnob, kSmallKnob);
            cell.knob->setBounds (knobBounds);
            if (cell.division != nullptr)
                cell.division->setBounds (knobBounds);
            cell.label->setBounds (kColumnX[column], kRowY[row] + 46, kSmallKnob, kLabelHeight);
        }

    showRate2Controls (motionSync2Toggle.getToggleState());

    shapeBox.setBounds (25, 367, 90, 26);
    shapeLabel.setBounds (25, 395, 90, kLabelHeight);
    shape2Box.setBounds (165, 367, 90, 26);
    shape2Label.setBounds (165, 395, 90, kLabelHeight);
}

// Tap 2's rate knob or, while its SYNC is on, its division knob.
void MoravelAudioProcessorEditor::showRate2Controls (bool tap2Synced)
{
    rate2Knob.setVisible (! tap2Synced);
    rotatorDivision2Knob.setVisible (tap2Synced);
    rate2Label.setText (tap2Synced ? "RATE DIV" : "RATE", juce::dontSendNotification);
}

void MoravelAudioProcessorEditor::layoutAdvancedPanel()
{
    const auto strips = { std::tuple<juce::Slider&, juce::Label&, juce::Slider&, juce::Label&> { tap1LevelKnob, tap1LevelLabel, tap2LevelKnob, tap2LevelLabel },
                          std::tuple<juce::Slider&, juce::Label&, juce::Slider&, juce::Label&> { reverbLevelKnob, reverbLevelLabel, dampingKnob, dampingLabel },
                          std::tuple<juce::Slider&, juce::Label&, juce::Slider&, juce::Label&> { secondaryRateKnob, secondaryRateLabel, secondaryDepthKnob, secondaryDepthLabel } };
    const auto font = MoravelLookAndFeel::monoFont (kStripLabelFontSize);

    for (const auto& [leftKnob, leftLabel, rightKnob, rightLabel] : strips)
    {
        leftKnob.setBounds (56, 10, kStripKnob, kStripKnob);
        leftLabel.setBounds (44, 40, 52, 10);
        rightKnob.setBounds (202, 10, kStripKnob, kStripKnob);
        rightLabel.setBounds (190, 40, 52, 10);

        for (auto* label : { &leftLabel, &rightLabel })
            if (label->getFont() != font)
            {
                label->setFont (font);
                label->repaint();
            }
    }
}

void MoravelAudioProcessorEditor::updateTapVisibility()
{
    const bool tapSync = tapSyncToggle.getToggleState();
    const bool rotSync = motionSyncToggle.getToggleState();
    const bool single = delayModeBox.getSelectedId() == 1;

    feedbackLockButton.setVisible (! single);

    if (single)
    {
        setSwitchNotifyingHost ("feedback_locked", true);
        setSwitchNotifyingHost ("motion_symmetric", true);
        symmButton.setToggleState (true, juce::dontSendNotification);
    }

    layoutDelayPanel();

    tap1TimeKnob.setVisible (! tapSync);
    tap1DivisionKnob.setVisible (tapSync);
    tap2TimeKnob.setVisible (! tapSync && ! single);
    tap2DivisionKnob.setVisible (tapSync && ! single);
    setAllVisible ({ &tap2DivisionLabel, &tap2LevelKnob, &tap2LevelLabel }, ! single);

    rateKnob.setVisible (! rotSync);
    rotatorDivisionKnob.setVisible (rotSync);

    // The motion layout follows the SYMM switch as it stands now: leaving Single mode shows the
    // switch, and a preset may have turned it off at the same time.
    symmButton.setVisible (! single);
    layoutMotionPanel();

    updateDivisionLabels();
    refreshStyleComboDisplay();
}
