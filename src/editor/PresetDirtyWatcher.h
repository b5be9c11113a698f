// Marks the preset as changed on any property change of the parameter tree: calls `onChange`
// when a property changes on the message thread, and ignores changes made on other threads.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace velvra
{
class PresetDirtyWatcher : public juce::ValueTree::Listener
{
public:
    explicit PresetDirtyWatcher (std::function<void()> onChangeToCall) : onChange (std::move (onChangeToCall)) {}
    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

private:
    std::function<void()> onChange;
};
} // namespace velvra
