// The typed value box: a double click on a caption label opens a one-line box over it, in the
// control's own units (percent as 0..100, filter frequencies in Hz or kHz, note divisions by
// name such as "1/8 dotted"). Return commits, focus loss or a click elsewhere cancels; both are
// posted so the box is never deleted inside its own callback. Message thread only.
#include "editor/PluginEditor.h"

namespace
{
constexpr float kBoxFontSize = 8.0f;
constexpr float kWidthDualUnity = 67.0f, kWidthDualSpan = 33.0f; // macro_width outside Single mode
constexpr double kKiloHzUpTo = 20.0; // a filter value up to this is read as kHz

static constexpr std::array<const char*, 12> kPercent01 { "macro_feedback", "rotator_depth", "rotator2_depth",
                                                          "rotator_chaos", "rotator2_chaos", "rotator_smoothness",
                                                          "rotator2_smoothness", "delay_saturation", "ducker_amount",
                                                          "delay_mix", "wet_dry", "reverb_size" };
static constexpr std::array<const char*, 6> kFilterFrequencies { "reverb_lowcut", "reverb_highcut", "tap1_hpf",
                                                                 "tap1_lpf", "tap2_hpf", "tap2_lpf" };
static constexpr std::array<std::pair<const char*, int>, 19> kNames {
    { { "1/64", 0 }, { "1/32", 1 }, { "1/16", 2 }, { "1/8", 3 }, { "1/4", 4 }, { "quarter", 4 }, { "q", 4 },
      { "1/2", 5 }, { "half", 5 }, { "1/1", 6 }, { "whole", 6 }, { "bar", 6 }, { "1bar", 6 }, { "2/1", 7 },
      { "2bar", 7 }, { "2bars", 7 }, { "4/1", 8 }, { "4bar", 8 }, { "4bars", 8 } }
};
// Suffix and the modifier it selects (0 Dot, 2 Trip), tried in this order.
static constexpr std::array<std::pair<const char*, int>, 6> kSuffix {
    { { "triplet", 2 }, { "trip", 2 }, { "dotted", 0 }, { "dot", 0 }, { "t", 2 }, { "d", 0 } }
};

template <size_t N>
bool listed (const std::array<const char*, N>& ids, const juce::String& id)
{
    return std::any_of (ids.begin(), ids.end(), [&id] (const char* candidate) { return id == candidate; });
}

const char* modifierIdFor (const juce::String& divisionId)
{
    if (divisionId == "tap1_division")
        return "tap1_division_modifier";
    if (divisionId == "tap2_division")
        return "tap2_division_modifier";
    if (divisionId == "rotator_division")
        return "rotator_division_modifier";
    return nullptr;
}

bool isDivision (const juce::String& id)
{
    return modifierIdFor (id) != nullptr || id == "rotator2_division";
}
} // namespace

int MoravelAudioProcessorEditor::lookupDivisionName (const juce::String& s)
{
    for (auto [name, index] : kNames)
        if (s == name)
            return index;
    if (s.isNotEmpty() && s.containsOnly ("0123456789"))
        return std::clamp (s.getIntValue(), 0, 8);
    return -1;
}

juce::String MoravelAudioProcessorEditor::displayValueForSlider (juce::Slider& slider) const
{
    const auto id = parameterIdOf (&slider);
    const double v = slider.getValue();

    if (isDivision (id))
        return valueStringForSlider (&slider);
    if (id == "macro_width")
        return juce::String (std::lround (widthDisplayPercent (static_cast<float> (v))));
    if (listed (kPercent01, id))
        return juce::String (std::lround (v * 100.0));
    if (listed (kFilterFrequencies, id))
        return v >= 1000.0 ? juce::String (v / 1000.0, 2) : juce::String (std::lround (v));
    return juce::String (v, 2);
}

// The value the typed text asks for, in the slider's units; none when a division text names no
// division. A matched division writes its modifier on the way.
std::optional<double> MoravelAudioProcessorEditor::parseValueForSlider (juce::Slider& slider, const juce::String& typed)
{
    const auto id = parameterIdOf (&slider);
    const auto text = typed.trim();

    if (isDivision (id))
    {
        const auto s = text.toLowerCase().removeCharacters (" \t");
        int division = lookupDivisionName (s), modifier = 1;
        for (size_t i = 0; division < 0 && i < kSuffix.size(); ++i)
            if (s.endsWith (kSuffix[i].first))
                if (const int d = lookupDivisionName (s.dropLastCharacters (juce::String (kSuffix[i].first).length())); d >= 0)
                {
                    division = d;
                    modifier = kSuffix[i].second;
                }

        if (division < 0)
            return std::nullopt;

        if (auto* modifierId = modifierIdFor (id))
            setPlainValueNotifyingHost (modifierId, static_cast<float> (modifier));
        return division;
    }

    const double v = text.getDoubleValue();
    if (id == "macro_width")
    {
        if (delayModeBox.getSelectedId() == 1)
            return std::clamp (v, 0.0, 100.0);
        return v <= 100.0 ? v / 100.0 * kWidthDualUnity : std::min ((v - 100.0) / 50.0 * kWidthDualSpan + kWidthDualUnity, 100.0);
    }
    if (listed (kPercent01, id))
        return std::clamp (v / 100.0, 0.0, 1.0);
    if (listed (kFilterFrequencies, id))
        return text.toLowerCase().contains ("khz") || (v > 0.0 && v <= kKiloHzUpTo) ? v * 1000.0 : v;
    return v;
}

//==============================================================================
void MoravelAudioProcessorEditor::showValueEntry (juce::Slider& slider)
{
    const auto* pair = pairOf (&slider);
    if (pair == nullptr || pair->label->getParentComponent() == nullptr)
        return;

    if (valueEditor != nullptr)
        closeValueEntry();

    valueEditor = std::make_unique<juce::TextEditor> (juce::String());
    auto& box = *valueEditor;
    box.setMultiLine (false);
    box.setJustification (juce::Justification::centred);
    box.setIndents (2, 1);
    box.setFont (MoravelLookAndFeel::monoFont (kBoxFontSize));
    box.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff0d1220));
    box.setColour (juce::TextEditor::textColourId, juce::Colour (0xffe2e8ff));
    box.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x59e2e8ff));
    box.setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (0xffe2e8ff));
    box.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xffe2e8ff));
    box.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0xffe2e8ff));
    valueEditorSlider = &slider;
    valueEditorLabel = pair->label;

    box.setText (displayValueForSlider (slider), juce::dontSendNotification);

    pair->label->setVisible (false);
    box.setBounds (pair->label->getBounds());

    juce::Component::SafePointer<MoravelAudioProcessorEditor> safeThis (this);
    box.onReturnKey = [safeThis]
    {
        juce::MessageManager::callAsync ([safeThis]
        {
            if (safeThis != nullptr)
                safeThis->commitValueEntry();
        });
    };
    box.onFocusLost = [this] { postCloseValueEntry(); };

    pair->label->getParentComponent()->addAndMakeVisible (box);
    box.selectAll();
    box.grabKeyboardFocus();
}

void MoravelAudioProcessorEditor::commitValueEntry()
{
    if (valueEditor == nullptr)
        return;

    const auto text = valueEditor->getText().trim();
    if (valueEditorSlider != nullptr && text.isNotEmpty())
        if (const auto value = parseValueForSlider (*valueEditorSlider, text))
            valueEditorSlider->setValue (*value, juce::sendNotificationSync);

    closeValueEntry();
}

// Closes the box without a change; nothing happens when none is open.
void MoravelAudioProcessorEditor::closeValueEntry()
{
    if (valueEditor == nullptr)
        return;

    if (valueEditorLabel != nullptr)
        valueEditorLabel->setVisible (true);
    valueEditor.reset();
    valueEditorSlider = nullptr;
    valueEditorLabel = nullptr;
}

//==============================================================================
// A shared label edits whichever of its sliders is on screen (the last visible one bound).
void MoravelAudioProcessorEditor::mouseDoubleClick (const juce::MouseEvent& e)
{
    const SLPair* chosen = nullptr;
    const SLPair* first = nullptr;
    for (const auto& pair : sliderPairs)
        if (pair.label == e.eventComponent)
        {
            first = first != nullptr ? first : &pair;
            if (pair.slider->isVisible())
                chosen = &pair;
        }

    if (auto* target = chosen != nullptr ? chosen : first)
        showValueEntry (*target->slider);
}

// Cancels the box open now, later: a box opened in between (a double click on another label)
// stays open.
void MoravelAudioProcessorEditor::postCloseValueEntry()
{
    juce::Component::SafePointer<MoravelAudioProcessorEditor> safeThis (this);
    juce::Component::SafePointer<juce::TextEditor> box (valueEditor.get());
    juce::MessageManager::callAsync ([safeThis, box]
    {
        if (safeThis != nullptr && box != nullptr && safeThis->valueEditor.get() == box.getComponent())
            safeThis->closeValueEntry();
    });
}

// A press anywhere in the editor outside the box cancels it.
void MoravelAudioProcessorEditor::mouseDown (const juce::MouseEvent& e)
{
    if (valueEditor == nullptr || e.eventComponent == valueEditor.get() || valueEditor->isParentOf (e.eventComponent))
        return;

    postCloseValueEntry();
}
