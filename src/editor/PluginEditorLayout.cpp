// The window: content scaling and centring, and the placement of the shell's components in
// content units.
#include "editor/PluginEditor.h"

namespace
{
// Side of the square resize grip in window pixels, not content units.
constexpr int kResizerSize = 10;
} // namespace

void MoravelAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (MoravelLookAndFeel::kBackground));
}

void MoravelAudioProcessorEditor::resized()
{
    const int w = getWidth(), h = getHeight();

    // Whoever resized the window, the next saved state reopens it at this size.
    processor.storedWindowWidth = w;
    // Stored on the processor so the next saved state reopens the window at this size.
    processor.storedWindowHeight = h;

    const float contentW = static_cast<float> (kContentWidth), contentH = static_cast<float> (kContentHeight);
    // Uniform fit: the smaller axis ratio wins. For example, a window twice the content's width
    // but 1.5 times its height gives scale 1.5. The translation then splits the spare width
    // equally on both sides, so the content is centred.
    const float scale = juce::jmin (static_cast<float> (w) / contentW, static_cast<float> (h) / contentH);
    // The holder always stays at content size; only its transform scales it. This lets every child
    // be laid out in fixed content units.
    contentHolder.setBounds (0, 0, kContentWidth, kContentHeight);
    contentHolder.setTransform (juce::AffineTransform::scale (scale).translated ((static_cast<float> (w) - contentW * scale) / 2.0f,
                                                                                 (static_cast<float> (h) - contentH * scale) / 2.0f));

    // The grip lives in window coordinates outside the scaled holder. It is raised after every
    // resize so it stays above the content.
    resizer.setBounds (w - kResizerSize, h - kResizerSize, kResizerSize, kResizerSize);
    resizer.toFront (false);

    layoutContent();
}

// Every position below is in content units.
void MoravelAudioProcessorEditor::layoutContent()
{
    starfield.setBounds (0, 0, kContentWidth, kContentHeight);
    headerBg.setBounds (0, 0, kContentWidth, 40);
    titleLabel.setBounds (12, 6, 75, 28);
    presetButton.setBounds (260, 8, 268, 28);
    savePresetButton.setBounds (534, 10, 44, 24);
    deletePresetButton.setBounds (580, 10, 40, 24);
    brandLink.setBounds (722, 13, 78, 14);
    duckKnob.setBounds (824, 2, 26, 26);
    duckLabel.setBounds (820, 30, 34, 8);
    mixKnob.setBounds (862, 2, 26, 26);
    mixLabel.setBounds (858, 30, 34, 8);

    // A panel that follows the pointer keeps its place; every other panel and the beam goes to its
    // slot unless it is sliding.
    for (auto* c : std::initializer_list<juce::Component*> { &delayPanel, &reverbPanel, &motionPanel, &energyBeam })
        if (! isHeldByDrag (*c))
            setBoundsUnlessAnimating (*c, slotBounds (*c));

    // The starfield receives the panels' current bounds after they are placed, including any held
    // by a drag.
    starfield.setPanelRects ({ delayPanel.getBounds().toFloat(), reverbPanel.getBounds().toFloat(),
                               motionPanel.getBounds().toFloat() });

    // Re-synced from the button's own parallel flag without a notification, so no handler runs
    // during layout.
    routingButton.setToggleState (routingButton.parallel, juce::dontSendNotification);
    setBoundsUnlessAnimating (routingButton, { currentSlots().routingX, 528, 90, 24 });

    inputKnob.setBounds (14, 529, 22, 22);
    inputLabel.setBounds (8, 551, 34, 8);
    outputKnob.setBounds (864, 529, 22, 22);
    outputLabel.setBounds (858, 551, 34, 8);

    advancedButton.open = advancedOpen;
    advancedButton.setBounds (736, 528, 120, 24);

    // advancedAnim scales the slide. At 0.5 the buttons rise 28 units to y = 556; at 0 they are
    // hidden.
    const int slide = static_cast<int> (56.0f * advancedAnim);
    visualsButton.setBounds (44, 584 - slide, 70, 24);
    manualButton.setBounds (120, 584 - slide, 70, 24);
    visualsButton.setVisible (advancedAnim > 0.0f);
    manualButton.setVisible (advancedAnim > 0.0f);

    // Strips rise from the bottom edge by up to 100 units. They line up with each panel's slot x,
    // not its current dragged position.
    const int stripY = kContentHeight - static_cast<int> (100.0f * advancedAnim);
    delayAdvPanel.setBounds (slotBounds (delayPanel).getX(), stripY, kPanelWidth, 60);
    reverbAdvPanel.setBounds (slotBounds (reverbPanel).getX(), stripY, kPanelWidth, 60);
    motionAdvPanel.setBounds (slotBounds (motionPanel).getX(), stripY, kPanelWidth, 60);

    // Runs last, once every panel has its bounds.
    layoutModuleControls();
}

// A component that the desktop animator is sliding keeps its course; the animator ends it at
// the same slot.
void MoravelAudioProcessorEditor::setBoundsUnlessAnimating (juce::Component& c, juce::Rectangle<int> bounds)
{
    // Setting bounds mid-animation would cut the slide short.
    if (! juce::Desktop::getInstance().getAnimator().isAnimating (&c))
        c.setBounds (bounds);
}

bool MoravelAudioProcessorEditor::isHeldByDrag (const juce::Component& c) const
{
    if (! panelDragging)
        return false;

    // A group drag carries the delay panel, the motion panel and the beam together; otherwise only
    // the single dragged panel is held.
    if (groupDrag)
        return &c == &delayPanel || &c == &motionPanel || &c == &energyBeam;

    return &c == draggedPanel;
}
