// The module panels: their glow, their slots, the routing mapping and the drag that
// reorders delay and reverb. `routing_mode` index = 2 × parallel + (1 if the reverb is left).
#include "editor/PluginEditor.h"

namespace
{
// Length in milliseconds of every glide back into the slots, and of the routing button's glide
// after a drop.
constexpr int kSnapMs = 150;
// Opacity of the panels left in place while their snapshot follows the mouse; the drop sets it
// back to 1.
constexpr float kGhostAlpha = 0.25f;
// With a step of 1/9 per tick, activeAmount fades fully in or out in nine ticks.
constexpr float kActiveStep = 1.0f / 9.0f;
constexpr float kParallelPhaseStep = 0.06283186f; // one breath per 100 ticks
constexpr float kSeriesPhaseStep = 1.0f / 270.0f;  // one pass per 270 ticks

// Moves value toward target by at most step and never overshoots: 0.95 toward 1 with step 1/9
// gives 1, not about 1.06.
float approach (float value, float target, float step)
{
    return value < target ? juce::jmin (value + step, target) : juce::jmax (value - step, target);
}
} // namespace

//==============================================================================
juce::Rectangle<int> MoravelAudioProcessorEditor::slotBounds (const juce::Component& c) const
{
    const auto& slots = currentSlots();

    if (&c == &energyBeam)
        return { slots.beamX, kPanelY, kBeamWidth, kPanelHeight };

    // The beam is handled above; anything that is not the delay or motion panel gets the reverb's
    // x.
    const int x = &c == &delayPanel ? slots.delayX : &c == &motionPanel ? slots.motionX : slots.reverbX;
    return { x, kPanelY, kPanelWidth, kPanelHeight };
}

std::array<velvra::ModulePanel*, 3> MoravelAudioProcessorEditor::panelsInSlotOrder()
{
    // Slot order runs left to right; moving the reverb first keeps delay before motion.
    if (reverbFirst)
        return { &reverbPanel, &delayPanel, &motionPanel };
    return { &delayPanel, &motionPanel, &reverbPanel };
}

void MoravelAudioProcessorEditor::placePanelsInSlots()
{
    auto& animator = juce::Desktop::getInstance().getAnimator();

    for (auto* c : std::initializer_list<juce::Component*> { &delayPanel, &reverbPanel, &motionPanel, &energyBeam })
    {
        // The running animation is cancelled first so that a snap still in progress cannot move
        // the component after setBounds has placed it.
        animator.cancelAnimation (c, false);
        c->setAlpha (1.0f);
        c->setBounds (slotBounds (*c));
    }

    // The starfield gets the bounds the panels have now; snapPanelsToSlots instead passes the
    // targets, because the panels are still gliding there.
    starfield.setPanelRects ({ delayPanel.getBounds().toFloat(), reverbPanel.getBounds().toFloat(),
                               motionPanel.getBounds().toFloat() });
}

void MoravelAudioProcessorEditor::snapPanelsToSlots()
{
    auto& animator = juce::Desktop::getInstance().getAnimator();

    for (auto* c : std::initializer_list<juce::Component*> { &delayPanel, &reverbPanel, &motionPanel, &energyBeam })
        animator.animateComponent (c, slotBounds (*c), 1.0f, kSnapMs, false, 1.0, 1.0);

    starfield.setPanelRects ({ slotBounds (delayPanel).toFloat(), slotBounds (reverbPanel).toFloat(),
                               slotBounds (motionPanel).toFloat() });
}

void MoravelAudioProcessorEditor::writeRoutingMode()
{
    if (auto* routing = processor.parameterTree.getParameter ("routing_mode"))
    {
        const int index = 2 * (routingButton.parallel ? 1 : 0) + (reverbFirst ? 1 : 0);
        // The written value is the index divided by 3: parallel with the reverb left gives 2 + 1 =
        // 3, which becomes 1.0. The read below takes the raw value back as 0..3.
        routing->setValueNotifyingHost (static_cast<float> (index) / 3.0f);
    }
}

void MoravelAudioProcessorEditor::readRoutingMode()
{
    if (auto* routing = processor.parameterTree.getRawParameterValue ("routing_mode"))
    {
        // The index is rounded and clamped, so bit 0 and bit 1 are always within range. For
        // example, 2 reads as parallel with the delay left.
        const int index = juce::jlimit (0, 3, juce::roundToInt (routing->load()));
        reverbFirst = (index & 1) != 0;
        routingButton.parallel = (index & 2) != 0;
    }
}

//==============================================================================
// Snapshots are taken at the content's current scale so that the preview stays sharp in a
// large window; they are drawn back at one content unit per snapshot unit / snapshotScale.
juce::Image MoravelAudioProcessorEditor::snapshotOf (juce::Component& c) const
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, snapshotScale);
}

void MoravelAudioProcessorEditor::startPanelDrag (velvra::ModulePanel& panel, const juce::MouseEvent& e)
{
    // The scale is never below 1, so a snapshot never has fewer pixels than content units.
    snapshotScale = juce::jmax (1.0f, juce::Component::getApproximateScaleFactorForComponent (&panel));
    const auto mouse = e.getEventRelativeTo (&contentHolder).getPosition();

    draggedPanel = &panel;
    // Dragging the delay or the motion panel moves the delay, beam and motion as one group; only
    // the reverb moves alone.
    groupDrag = &panel != &reverbPanel;

    if (groupDrag)
    {
        const auto scaled = [this] (int units) { return juce::roundToInt (static_cast<float> (units) * snapshotScale); };
        // The image is transparent and in scaled units; motion is drawn one panel plus one beam
        // width to the right, so the beam's place stays empty.
        groupSnapshot = juce::Image (juce::Image::ARGB, scaled (kGroupWidth), scaled (kPanelHeight), true);
        {
            juce::Graphics g (groupSnapshot);
            g.drawImageAt (snapshotOf (delayPanel), 0, 0);
            g.drawImageAt (snapshotOf (motionPanel), scaled (kPanelWidth + kBeamWidth), 0);
        }

        dragPos = { currentSlots().delayX, kPanelY };
        // The offset keeps the point that was grabbed under the mouse while dragPos follows it.
        dragOffset = mouse - dragPos;
        dropSlotX = currentSlots().reverbX; // the pair takes the reverb's place

        for (auto* c : std::initializer_list<juce::Component*> { &delayPanel, &motionPanel, &energyBeam })
            c->setAlpha (kGhostAlpha);
    }
    else
    {
        singleSnapshot = snapshotOf (panel);
        dragOffset = e.getPosition();
        dragPos = panel.getPosition();
        dropSlotX = kSlots[reverbFirst ? 0 : 1].reverbX; // the other side
        panel.setAlpha (kGhostAlpha);
    }

    // The drop pulse starts from zero on every drag.
    dropPulsePhase = 0.0f;
    panelDragging = true;
    repaint();
}

void MoravelAudioProcessorEditor::movePanelDrag (const juce::MouseEvent& e)
{
    // Only contentHolder repaints during the move; the panels themselves stay where they are.
    dragPos = e.getEventRelativeTo (&contentHolder).getPosition() - dragOffset;
    contentHolder.repaint();
}

void MoravelAudioProcessorEditor::dropPanel (const juce::MouseEvent& e)
{
    // The flag is cleared first so that no repaint during the drop draws the preview again.
    panelDragging = false;
    const int x = e.getEventRelativeTo (&contentHolder).getPosition().x;
    bool newReverbFirst = reverbFirst;

    if (groupDrag)
    {
        for (auto* c : std::initializer_list<juce::Component*> { &delayPanel, &motionPanel, &energyBeam })
            c->setAlpha (1.0f);
        groupDrag = false;
        // The mouse x decides, not the preview's position: a group dropped at or right of the
        // threshold leaves the reverb on the left, and a reverb dropped left of it goes first.
        newReverbFirst = x >= kDropThresholdX;
    }
    else
    {
        draggedPanel->setAlpha (1.0f);
        newReverbFirst = x < kDropThresholdX;
    }

    // Dropping on the same side writes nothing to the host.
    if (newReverbFirst != reverbFirst)
    {
        reverbFirst = newReverbFirst;
        writeRoutingMode();
    }

    draggedPanel = nullptr;
    singleSnapshot = {};
    groupSnapshot = {};
    snapPanelsToSlots();

    const auto routingBounds = routingButton.getBounds();
    // resized() may move the routing button for the new order; it is set back to its old bounds
    // and animated to the new ones so that it glides with the panels.
    resized();
    if (routingButton.getX() != routingBounds.getX())
    {
        const auto target = routingButton.getBounds();
        routingButton.setBounds (routingBounds);
        juce::Desktop::getInstance().getAnimator().animateComponent (&routingButton, target, 1.0f, kSnapMs, false, 1.0, 1.0);
    }

    repaint();
}

//==============================================================================
// Tick step 3: each panel's switch state and the glow that follows the signal, repainting only
// the title strips.
void MoravelAudioProcessorEditor::updatePanelGlow (float energyGlow)
{
    const std::array<velvra::ModulePanel*, 3> byIndex { &delayPanel, &reverbPanel, &motionPanel };
    for (size_t i = 0; i < byIndex.size(); ++i)
    {
        auto& panel = *byIndex[i];
        // A panel is off only when its active value exists and is below 0.5; a missing value
        // counts as on.
        panel.off = moduleActiveValues[i] != nullptr && moduleActiveValues[i]->load() < 0.5f;
        panel.activeAmount = approach (panel.activeAmount, panel.off ? 0.0f : 1.0f, kActiveStep);
    }

    const auto repaintStrip = [] (velvra::ModulePanel& panel)
    { panel.repaint (0, 0, panel.getWidth(), static_cast<int> (velvra::ModulePanel::kTitleStripHeight)); };

    if (routingButton.parallel)
    {
        auto& phase = contentHolder.parallelPhase;
        phase += kParallelPhaseStep;
        if (phase > juce::MathConstants<float>::twoPi)
            phase -= juce::MathConstants<float>::twoPi;

        // The glow is at least 0.12 plus half the energy: with energy 1 at the sine's peak it is
        // 0.5 + 0.3 + 0.12 = 0.92.
        contentHolder.parallelGlow = 0.5f * energyGlow + 0.3f * (0.5f * std::sin (phase) + 0.5f) + 0.12f;

        for (auto* panel : byIndex)
        {
            panel->flowParallel = true;
            panel->flowOn = true;
            panel->glow = contentHolder.parallelGlow;
            repaintStrip (*panel);
        }
        return;
    }

    auto& phase = contentHolder.seriesFlowPhase;
    phase += kSeriesPhaseStep;
    if (phase >= 1.0f)
        phase -= 1.0f;

    float total = 0.0f;
    for (auto* panel : panelsInSlotOrder())
        if (! panel->off)
            total += static_cast<float> (panel->getWidth() - 8);
    // The total is the summed width minus 8 of each panel that is on; two on panels of width 200
    // give 384. The floor of 1 keeps the total above zero when all panels are off.
    total = juce::jmax (total, 1.0f);

    // While the chain stays the same only the spot's old and new columns change.
    const auto repaintGlowArea = [] (velvra::ModulePanel& panel, const juce::RectangleList<int>& area)
    {
        for (const auto& r : area)
            panel.repaint (r);
    };

    float offset = 0.0f;
    for (auto* panel : panelsInSlotOrder())
    {
        juce::RectangleList<int> changed;
        // The glow area is collected before and after the update (see below), so changed covers
        // the spot's old and new place.
        panel->addGlowArea (changed);

        if (panel->off)
        {
            // An off panel still repaints while it fades, until activeAmount drops to 0.005.
            if (panel->activeAmount > 0.005f)
                repaintGlowArea (*panel, changed);
            continue;
        }

        // Exact comparison works because offset and total come from the same sums each tick; any
        // change of mode, order or width repaints the whole strip instead.
        const bool sameChain = panel->flowOn && ! panel->flowParallel && juce::exactlyEqual (panel->flowOffset, offset)
                               && juce::exactlyEqual (panel->flowTotal, total);
        panel->flowParallel = false;
        panel->flowOn = true;
        panel->flowOffset = offset;
        panel->flowTotal = total;
        // Every panel gets the same position along the chain, together with its own starting
        // offset.
        panel->flowPos = phase * total;
        panel->glow = energyGlow;
        panel->addGlowArea (changed);

        if (sameChain)
            repaintGlowArea (*panel, changed);
        else
            repaintStrip (*panel);
        // Off panels skip this step through continue, so they take no length, and the next panel
        // starts where the last panel that is on ended.
        offset += static_cast<float> (panel->getWidth() - 8);
    }
}
