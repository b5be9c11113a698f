#include "presets/PresetDirtyWatcher.h"

#include <juce_events/juce_events.h>

namespace velvra
{
// Parameter values reach the tree on the message thread. A host that restores its state on
// another thread writes the tree there; that restore clears the marker anyway (the editor's
// syncUIToState), and the callback belongs to the message thread.
void PresetDirtyWatcher::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&)
{
    if (juce::MessageManager::existsAndIsCurrentThread() && onChange)
        onChange();
}
} // namespace velvra
