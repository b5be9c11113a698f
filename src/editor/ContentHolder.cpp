// What the content draws over its children: the bypass dimming, the drag preview with its drop
// slot, and the level meters.
#include "editor/ContentHolder.h"

#include "editor/PluginEditor.h"

namespace
{
constexpr juce::uint32 kDropIndicatorFill = 0x0DE2E8FF;
constexpr float kPreviewAlpha = 0.75f;
} // namespace

namespace velvra
{
void ContentHolder::paintOverChildren (juce::Graphics& g)
{
    // Below 0.001 the dimming would not show, so the fill is skipped; it runs first so the preview
    // and meters draw undimmed on top.
    if (editor->bypassDim > 0.001f)
        g.fillAll (juce::Colours::black.withAlpha (editor->bypassDim));

    if (editor->panelDragging)
        paintDragPreview (g);

    editor->paintMeters (g);
}

void ContentHolder::paintDragPreview (juce::Graphics& g) const
{
    const auto& ed = *editor;
    // A group drag shows the snapshot of the whole group, any other drag the single panel's
    // snapshot.
    const auto& image = ed.groupDrag ? ed.groupSnapshot : ed.singleSnapshot;

    if (image.isValid())
    {
        g.setOpacity (kPreviewAlpha);
        // The snapshot was rendered at snapshotScale, so scaling by its inverse brings it back to
        // content units before it moves to dragPos.
        g.drawImageTransformed (image, juce::AffineTransform::scale (1.0f / ed.snapshotScale)
                                           .translated (static_cast<float> (ed.dragPos.x), static_cast<float> (ed.dragPos.y)));
        // Restores full opacity so the slot outline and meters are not drawn faded.
        g.setOpacity (1.0f);
    }

    // The drop slot, in content units.
    const auto slotX = static_cast<float> (ed.dropSlotX);
    const auto slotY = static_cast<float> (MoravelAudioProcessorEditor::kPanelY);
    const auto slotW = static_cast<float> (MoravelAudioProcessorEditor::kPanelWidth);
    const auto slotH = static_cast<float> (MoravelAudioProcessorEditor::kPanelHeight);
    g.setColour (juce::Colour (kDropIndicatorFill));
    g.fillRoundedRectangle (slotX, slotY, slotW, slotH, ModulePanel::kCorner);

    // pulse swings 0..1 with the phase, so the outline alpha runs 0.4..0.9; phase 0.25 gives pulse
    // 1 and alpha 0.9.
    const float pulse = 0.5f + 0.5f * std::sin (juce::MathConstants<float>::twoPi * ed.dropPulsePhase);
    g.setColour (juce::Colour (MoravelLookAndFeel::kMainText).withAlpha (juce::jlimit (0.0f, 1.0f, 0.4f + 0.5f * pulse)));
    // Inset by one unit so the 2-unit stroke stays inside the slot.
    g.drawRoundedRectangle (slotX + 1.0f, slotY + 1.0f, slotW - 2.0f, slotH - 2.0f, ModulePanel::kCorner, 2.0f);
}
} // namespace velvra
