// The editor's 33 ms tick (meters, master-bypass dimming, panel glow, the slide of the advanced
// strips, the drop-indicator pulse) and the overlay the content draws over its children.
#include "editor/PluginEditor.h"

namespace
{
// Each tick the level closes a quarter of its gap to the published value, so from 0 toward 1 it
// reads 0.25, then 0.4375, then 0.578.
constexpr float kMeterSmoothing = 0.25f;
// A peak stays put for this many ticks once the level drops below it, which is about two seconds
// at the 33 ms tick.
constexpr int kPeakHoldTicks = 60;
constexpr float kPeakFallPerTick = 0.008f;
constexpr float kBypassDimTarget = 0.6f;
constexpr float kDimSmoothing = 0.2f, kDimSnap = 0.002f;
// Because each tick halves the gap, a slide from 0 to 1 falls within the snap after 8 ticks, when
// the gap is 0.0039.
constexpr float kSlideSmoothing = 0.5f, kSlideSnap = 0.005f;
constexpr float kDropPulseStep = 1.0f / 30.0f;

void followMeter (float published, float& level, float& peak, int& holdTicks)
{
    level += (published - level) * kMeterSmoothing;

    if (level >= peak)
    {
        peak = level;
        holdTicks = 0;
        return;
    }

    // The hold counter starts on the first tick below the peak. The fall begins when the counter
    // reaches 60 and goes on, clamped at 0, until the level climbs back to the peak and resets it.
    if (holdTicks++ >= kPeakHoldTicks)
        peak = juce::jmax (peak - kPeakFallPerTick, 0.0f);
}
} // namespace

void MoravelAudioProcessorEditor::timerCallback()
{
    updateMeters();

    const bool bypassed = masterBypassValue != nullptr && masterBypassValue->load() > 0.5f;
    // Work tied to the bypass state runs only when that state changes, not on every tick.
    if (bypassed != lastBypass)
    {
        lastBypass = bypassed;
        updateStarfieldVisibility();

        if (bypassed)
            for (auto* panel : { &delayPanel, &reverbPanel, &motionPanel })
            {
                panel->flowOn = false;
                panel->repaint();
            }
    }

    if (! bypassed)
    {
        const float energy = processor.visualEnergy.load();
        // Negative energy gives no glow; otherwise the glow is 0.2 times the energy capped at 1,
        // so 0.5 gives 0.1. While bypassed, the glow is left at its last value.
        updatePanelGlow (energy < 0.0f ? 0.0f : 0.2f * juce::jmin (energy, 1.0f));
    }

    stepBypassDimming (bypassed);
    stepAdvancedSlide();
    updateDivisionLabels();

    if (panelDragging)
    {
        dropPulsePhase += kDropPulseStep;
        if (dropPulsePhase >= 1.0f)
            dropPulsePhase -= 1.0f;
        contentHolder.repaint (dropSlotX - 2, kPanelY - 2, kPanelWidth + 4, kPanelHeight + 4);
    }

    // Nothing in the header moves with the tick (the title repaints itself when its bypass
    // fade changes), so only the meters that changed are repainted.
    repaintChangedMeters();
}

void MoravelAudioProcessorEditor::updateMeters()
{
    followMeter (processor.inputMeter.load(), inputLevel, inputPeak, inputPeakHold);
    followMeter (processor.outputMeter.load(), outputLevel, outputPeak, outputPeakHold);
}

void MoravelAudioProcessorEditor::stepBypassDimming (bool bypassed)
{
    const float target = bypassed ? kBypassDimTarget : 0.0f;
    bypassDim += (target - bypassDim) * kDimSmoothing;
    if (std::abs (target - bypassDim) <= kDimSnap)
        bypassDim = target;

    const float amount = juce::jlimit (0.0f, 1.0f, bypassDim / kBypassDimTarget);
    if (std::abs (amount - titleLabel.bypassAmount) > 0.001f)
    {
        titleLabel.bypassAmount = amount;
        titleLabel.repaint();
    }

    if (bypassDim > kDimSnap)
        contentHolder.repaint();
}

void MoravelAudioProcessorEditor::stepAdvancedSlide()
{
    if (! advancedAnimating)
        return;

    const float target = advancedOpen ? 1.0f : 0.0f;
    advancedAnim += (target - advancedAnim) * kSlideSmoothing;
    if (std::abs (target - advancedAnim) <= kSlideSnap)
    {
        advancedAnim = target;
        advancedAnimating = false;
    }

    // The strips stay visible for the whole closing slide and hide only once it has snapped to 0;
    // resized lays them out at the current fraction.
    setAdvancedStripsVisible (advancedAnim > 0.0f);
    resized();
}
