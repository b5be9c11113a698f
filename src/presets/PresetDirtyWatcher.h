// Marks the current preset as changed: listens to every property change of the parameter tree
// and calls the editor's `onChange` for changes made on the message thread; changes made on
// other threads (a host saving or restoring its state there) are ignored.
//
// The processor owns it and adds it to the tree once, at construction, and removes it when it
// is destroyed: the tree's listener list is not synchronised, and a state save on another
// thread walks that list, so it never changes while the instance lives. An editor attaches
// its callback instead, on the message thread.
#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace velvra
{
class PresetDirtyWatcher : public juce::ValueTree::Listener
{
public:
    // Message thread. An empty callback detaches the editor.
    void setOnChange (std::function<void()> onChangeToCall) { onChange = std::move (onChangeToCall); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;

private:
    std::function<void()> onChange; // read and written on the message thread only
};
} // namespace velvra
