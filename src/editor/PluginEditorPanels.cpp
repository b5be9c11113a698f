// The module panels: their drawing and glow, their slots, the routing mapping and the drag that
// reorders delay and reverb. `routing_mode` index = 2 × parallel + (1 if the reverb is left).
#include "editor/PluginEditor.h"

namespace
{
constexpr float kCorner = 6.0f;
constexpr juce::uint32 kGlowCore = 0xFF7B9CFF;
constexpr juce::uint32 kDropIndicatorFill = 0x0DE2E8FF;
constexpr int kSnapMs = 150;
constexpr float kGhostAlpha = 0.25f, kPreviewAlpha = 0.75f;
constexpr int kTitleStripGrabHeight = 25; // a mouse-down at y ≤ 25 starts a drag
constexpr float kActiveStep = 1.0f / 9.0f;
constexpr float kParallelPhaseStep = 0.06283186f; // one breath per 100 ticks
constexpr float kSeriesPhaseStep = 1.0f / 270.0f;  // one pass per 270 ticks
constexpr float kGlowStripHeight = 24.0f;

float approach (float value, float target, float step)
{
    return value < target ? juce::jmin (value + step, target) : juce::jmax (value - step, target);
}
} // namespace

//==============================================================================
void MoravelAudioProcessorEditor::ModulePanel::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    const auto strip = kTitleStripHeight;

    g.setColour (juce::Colour (0xA61A2244));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, kCorner);
    g.setColour (juce::Colour (MoravelLookAndFeel::kTitleStrip));
    g.fillRoundedRectangle (0.0f, 0.0f, w, strip, kCorner);
    g.setColour (juce::Colour (MoravelLookAndFeel::kPanelOutline));
    g.drawRoundedRectangle (0.5f, 0.5f, w - 1.0f, h - 1.0f, kCorner, 1.0f);
    g.setColour (juce::Colour (MoravelLookAndFeel::kPanelDivider));
    g.drawLine (4.0f, strip, w - 4.0f, strip, 1.0f);

    g.setFont (editor->lookAndFeel.displayFont (12.5f).withExtraKerningFactor (0.16f));
    g.setColour (juce::Colour (MoravelLookAndFeel::kMainText));
    g.drawText (kTitles[index], juce::Rectangle<float> (24.0f, 0.0f, 110.0f, strip), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xB26B7A9E));
    for (const float y : { 9.0f, 14.0f, 19.0f })
        for (const float x : { 7.0f, 12.0f })
            g.fillEllipse (x, y, 2.5f, 2.5f);

    if (split)
    {
        g.setColour (juce::Colour (0x337B9CFF));
        g.drawLine (140.0f, strip, 140.0f, h - 4.0f, 1.0f);
    }

    if (flowOn && activeAmount > 0.005f)
        paintGlow (g, w, h);
}

void MoravelAudioProcessorEditor::ModulePanel::paintGlow (juce::Graphics& g, float w, float h) const
{
    const juce::Graphics::ScopedSaveState saved (g);
    juce::Path outline;
    outline.addRoundedRectangle (0.0f, 0.0f, w, h, kCorner);
    g.reduceClipRegion (outline);
    g.reduceClipRegion (0, 0, getWidth(), static_cast<int> (kTitleStripHeight));

    const juce::Colour core (kGlowCore);

    if (flowParallel)
    {
        const float amount = activeAmount * juce::jlimit (0.0f, 1.0f, glow);
        g.setGradientFill (juce::ColourGradient (core.withAlpha (0.55f * amount), w / 2.0f, 13.0f,
                                                 core.withAlpha (0.3f * amount), 0.0f, 13.0f, false));
        g.fillRect (0.0f, 1.0f, w, kGlowStripHeight);
        return;
    }

    // A raised-cosine spot 2 L wide travelling along the chain of panels and wrapping at its end.
    const float intensity = activeAmount * (0.3f + 0.06f * glow);

    for (int i = 0; i < static_cast<int> (w); ++i)
    {
        const float distance = seriesLightDistance (i);
        if (distance <= 1.0f)
        {
            g.setColour (core.withAlpha ((std::cos (juce::MathConstants<float>::pi * distance) + 1.0f) / 2.0f * intensity));
            g.fillRect (static_cast<float> (i), 1.0f, 1.0f, kGlowStripHeight);
        }
    }
}

// Column `i`'s distance from the series light, in half-widths of the spot (lit up to 1).
float MoravelAudioProcessorEditor::ModulePanel::seriesLightDistance (int column) const
{
    const float d = std::abs (static_cast<float> (column) + flowOffset - flowPos);
    return juce::jmin (flowTotal - d, d) / (0.075f * flowTotal);
}

// Whatever the fade, the glow draws nowhere else: the whole strip in parallel, the columns of
// the series light's spot (one rectangle per run) otherwise.
void MoravelAudioProcessorEditor::ModulePanel::addGlowArea (juce::RectangleList<int>& area) const
{
    const int strip = static_cast<int> (kTitleStripHeight);
    if (! flowOn)
        return;

    if (flowParallel)
    {
        area.add ({ 0, 0, getWidth(), strip });
        return;
    }

    for (int i = 0, runStart = -1; i <= getWidth(); ++i)
    {
        const bool lit = i < getWidth() && seriesLightDistance (i) <= 1.0f;
        if (lit && runStart < 0)
            runStart = i;
        if (! lit && runStart >= 0)
        {
            area.add ({ runStart, 0, i - runStart, strip });
            runStart = -1;
        }
    }
}

void MoravelAudioProcessorEditor::ModulePanel::mouseDown (const juce::MouseEvent& e)
{
    if (e.position.y <= static_cast<float> (kTitleStripGrabHeight))
        editor->startPanelDrag (*this, e);
}

void MoravelAudioProcessorEditor::ModulePanel::mouseDrag (const juce::MouseEvent& e)
{
    if (editor->draggedPanel == this)
        editor->movePanelDrag (e);
}

void MoravelAudioProcessorEditor::ModulePanel::mouseUp (const juce::MouseEvent& e)
{
    if (editor->draggedPanel == this)
        editor->dropPanel (e);
}

//==============================================================================
juce::Rectangle<int> MoravelAudioProcessorEditor::slotBounds (const juce::Component& c) const
{
    const auto& slots = currentSlots();

    if (&c == &energyBeam)
        return { slots.beamX, kPanelY, kBeamWidth, kPanelHeight };

    const int x = &c == &delayPanel ? slots.delayX : &c == &motionPanel ? slots.motionX : slots.reverbX;
    return { x, kPanelY, kPanelWidth, kPanelHeight };
}

std::array<MoravelAudioProcessorEditor::ModulePanel*, 3> MoravelAudioProcessorEditor::panelsInSlotOrder()
{
    if (reverbFirst)
        return { &reverbPanel, &delayPanel, &motionPanel };
    return { &delayPanel, &motionPanel, &reverbPanel };
}

void MoravelAudioProcessorEditor::placePanelsInSlots()
{
    auto& animator = juce::Desktop::getInstance().getAnimator();

    for (auto* c : std::initializer_list<juce::Component*> { &delayPanel, &reverbPanel, &motionPanel, &energyBeam })
    {
        animator.cancelAnimation (c, false);
        c->setAlpha (1.0f);
        c->setBounds (slotBounds (*c));
    }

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
        routing->setValueNotifyingHost (static_cast<float> (index) / 3.0f);
    }
}

void MoravelAudioProcessorEditor::readRoutingMode()
{
    if (auto* routing = processor.parameterTree.getRawParameterValue ("routing_mode"))
    {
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

void MoravelAudioProcessorEditor::startPanelDrag (ModulePanel& panel, const juce::MouseEvent& e)
{
    snapshotScale = juce::jmax (1.0f, juce::Component::getApproximateScaleFactorForComponent (&panel));
    const auto mouse = e.getEventRelativeTo (&contentHolder).getPosition();

    draggedPanel = &panel;
    groupDrag = &panel != &reverbPanel;

    if (groupDrag)
    {
        const auto scaled = [this] (int units) { return juce::roundToInt (static_cast<float> (units) * snapshotScale); };
        groupSnapshot = juce::Image (juce::Image::ARGB, scaled (kGroupWidth), scaled (kPanelHeight), true);
        {
            juce::Graphics g (groupSnapshot);
            g.drawImageAt (snapshotOf (delayPanel), 0, 0);
            g.drawImageAt (snapshotOf (motionPanel), scaled (kPanelWidth + kBeamWidth), 0);
        }

        dragPos = { currentSlots().delayX, kPanelY };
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

    dropPulsePhase = 0.0f;
    panelDragging = true;
    repaint();
}

void MoravelAudioProcessorEditor::movePanelDrag (const juce::MouseEvent& e)
{
    dragPos = e.getEventRelativeTo (&contentHolder).getPosition() - dragOffset;
    contentHolder.repaint();
}

void MoravelAudioProcessorEditor::dropPanel (const juce::MouseEvent& e)
{
    panelDragging = false;
    const int x = e.getEventRelativeTo (&contentHolder).getPosition().x;
    bool newReverbFirst = reverbFirst;

    if (groupDrag)
    {
        for (auto* c : std::initializer_list<juce::Component*> { &delayPanel, &motionPanel, &energyBeam })
            c->setAlpha (1.0f);
        groupDrag = false;
        newReverbFirst = x >= kDropThresholdX;
    }
    else
    {
        draggedPanel->setAlpha (1.0f);
        newReverbFirst = x < kDropThresholdX;
    }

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
    resized();
    if (routingButton.getX() != routingBounds.getX())
    {
        const auto target = routingButton.getBounds();
        routingButton.setBounds (routingBounds);
        juce::Desktop::getInstance().getAnimator().animateComponent (&routingButton, target, 1.0f, kSnapMs, false, 1.0, 1.0);
    }

    repaint();
}

void MoravelAudioProcessorEditor::ContentHolder::paintDragPreview (juce::Graphics& g) const
{
    const auto& ed = *editor;
    const auto& image = ed.groupDrag ? ed.groupSnapshot : ed.singleSnapshot;

    if (image.isValid())
    {
        g.setOpacity (kPreviewAlpha);
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / ed.snapshotScale)
                                           .translated (static_cast<float> (ed.dragPos.x), static_cast<float> (ed.dragPos.y)));
        g.setOpacity (1.0f);
    }

    const auto slotX = static_cast<float> (ed.dropSlotX);
    g.setColour (juce::Colour (kDropIndicatorFill));
    g.fillRoundedRectangle (slotX, static_cast<float> (kPanelY), static_cast<float> (kPanelWidth),
                            static_cast<float> (kPanelHeight), kCorner);

    const float pulse = 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * ed.dropPulsePhase);
    g.setColour (juce::Colour (MoravelLookAndFeel::kMainText).withAlpha (juce::jlimit (0.0f, 1.0f, 0.4f + 0.5f * pulse)));
    g.drawRoundedRectangle (slotX + 1.0f, static_cast<float> (kPanelY + 1), static_cast<float> (kPanelWidth - 2),
                            static_cast<float> (kPanelHeight - 2), kCorner, 2.0f);
}

//==============================================================================
// Tick step 3: each panel's switch state and the glow that follows the signal, repainting only
// the title strips.
void MoravelAudioProcessorEditor::updatePanelGlow (float energyGlow)
{
    const std::array<ModulePanel*, 3> byIndex { &delayPanel, &reverbPanel, &motionPanel };
    for (size_t i = 0; i < byIndex.size(); ++i)
    {
        auto& panel = *byIndex[i];
        panel.off = moduleActiveValues[i] != nullptr && moduleActiveValues[i]->load() < 0.5f;
        panel.activeAmount = approach (panel.activeAmount, panel.off ? 0.0f : 1.0f, kActiveStep);
    }

    const auto repaintStrip = [] (ModulePanel& panel)
    { panel.repaint (0, 0, panel.getWidth(), static_cast<int> (ModulePanel::kTitleStripHeight)); };

    if (routingButton.parallel)
    {
        auto& phase = contentHolder.parallelPhase;
        phase += kParallelPhaseStep;
        if (phase > juce::MathConstants<float>::twoPi)
            phase -= juce::MathConstants<float>::twoPi;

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
    total = juce::jmax (total, 1.0f);

    // While the chain stays the same only the spot's old and new columns change.
    const auto repaintGlowArea = [] (ModulePanel& panel, const juce::RectangleList<int>& area)
    {
        for (const auto& r : area)
            panel.repaint (r);
    };

    float offset = 0.0f;
    for (auto* panel : panelsInSlotOrder())
    {
        juce::RectangleList<int> changed;
        panel->addGlowArea (changed);

        if (panel->off)
        {
            if (panel->activeAmount > 0.005f)
                repaintGlowArea (*panel, changed);
            continue;
        }

        const bool sameChain = panel->flowOn && ! panel->flowParallel && juce::exactlyEqual (panel->flowOffset, offset)
                               && juce::exactlyEqual (panel->flowTotal, total);
        panel->flowParallel = false;
        panel->flowOn = true;
        panel->flowOffset = offset;
        panel->flowTotal = total;
        panel->flowPos = phase * total;
        panel->glow = energyGlow;
        panel->addGlowArea (changed);

        if (sameChain)
            repaintGlowArea (*panel, changed);
        else
            repaintStrip (*panel);
        offset += static_cast<float> (panel->getWidth() - 8);
    }
}
