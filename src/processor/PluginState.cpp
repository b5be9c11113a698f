// The plug-in state a host saves with its project: the parameter tree plus the state
// extras, as XML in JUCE's binary wrapper (magic, length, UTF-8 text, zero byte).
// getStateInformation may run on any host thread; it reads atomics and takes the preset
// identity as one snapshot. setStateInformation moves all editor work to the message thread.
#include "editor/PluginEditor.h"
#include "processor/ParameterStateRestore.h"
#include "processor/PluginProcessor.h"
#include "processor/Utf8Text.h"
#include "processor/XmlNesting.h"

namespace
{
const juce::Identifier kSavedPresetIsFactory { "savedPresetIsFactory" };
const juce::Identifier kSavedPresetFactoryIndex { "savedPresetFactoryIndex" };
const juce::Identifier kSavedPresetUserPath { "savedPresetUserPath" };
const juce::Identifier kSavedAdvancedOpen { "savedAdvancedOpen" };
constexpr const char* kWindowWidth = "windowWidth";
constexpr const char* kWindowHeight = "windowHeight";
constexpr int kRestoringWindowMs = 2000;

// The element holding the parameters: the root if it is "Parameters" (any case), else its
// first "Parameters" child, else its first child element.
const juce::XmlElement* findParametersElement (const juce::XmlElement& root)
{
    if (root.getTagName().equalsIgnoreCase ("Parameters"))
        return &root;

    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("Parameters"))
            return child;

    return root.getFirstChildElement();
}

// The framework's binary wrapper read as its own reader does (magic number, little-endian
// length cut to the bytes present, UTF-8 text), with the nesting guard before parsing.
std::unique_ptr<juce::XmlElement> readXmlFromBinary (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 kMagicXmlNumber = 0x21324356;
    if (sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != kMagicXmlNumber)
        return nullptr;

    const auto stringLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    if (stringLength <= 0)
        return nullptr;

    return velvra::parseXmlWithinNesting (velvra::stringFromUntrustedUtf8 (
        static_cast<const char*> (data) + 8, static_cast<std::size_t> (juce::jmin (sizeInBytes - 8, stringLength))));
}
} // namespace

MoravelAudioProcessor::SavedPresetIdentity MoravelAudioProcessor::getSavedPresetIdentity() const
{
    const juce::ScopedLock lock (presetIdentityLock);
    return savedPresetIdentity;
}

void MoravelAudioProcessor::setSavedPresetIdentity (const SavedPresetIdentity& identity)
{
    const juce::ScopedLock lock (presetIdentityLock);
    savedPresetIdentity = identity;
}

void MoravelAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    auto state = parameterTree.copyState();
    const auto identity = getSavedPresetIdentity();
    state.setProperty (kSavedPresetIsFactory, identity.isFactory, nullptr);
    state.setProperty (kSavedPresetFactoryIndex, identity.factoryIndex, nullptr);
    state.setProperty (kSavedPresetUserPath, identity.userPath, nullptr);
    state.setProperty (kSavedAdvancedOpen, storedAdvancedOpen.load(), nullptr);

    if (auto xml = state.createXml())
    {
        xml->setAttribute (kWindowWidth, storedWindowWidth.load());
        xml->setAttribute (kWindowHeight, storedWindowHeight.load());
        copyXmlToBinary (*xml, destData);
    }
}

void MoravelAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // Blocks of 8 bytes or less, a wrong magic number, a non-positive length and XML nested
    // deeper than any state change nothing; a length larger than the block is cut to the bytes
    // present.
    if (data == nullptr)
        return;

    const auto xml = readXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr)
        return;

    const auto* element = findParametersElement (*xml);
    if (element == nullptr)
        return;

    storedWindowWidth = element->getIntAttribute (kWindowWidth, 900);
    storedWindowHeight = element->getIntAttribute (kWindowHeight, 560);

    const auto tree = juce::ValueTree::fromXml (*element);
    if (! tree.isValid())
        return;

    setSavedPresetIdentity ({ static_cast<bool> (tree.getProperty (kSavedPresetIsFactory, true)),
                              static_cast<int> (tree.getProperty (kSavedPresetFactoryIndex, 0)),
                              tree.getProperty (kSavedPresetUserPath, juce::String()).toString() });
    storedAdvancedOpen = static_cast<bool> (tree.getProperty (kSavedAdvancedOpen, false));

    hasPresetIdentity = true;
    const auto restore = beginRestore();

    velvra::replaceParameterState (parameterTree, tree);
    postRefreshAfterRestore (restore);
}

std::uint32_t MoravelAudioProcessor::beginRestore() noexcept
{
    restoringState = true;
    return ++latestRestore;
}

void MoravelAudioProcessor::postRefreshAfterRestore (std::uint32_t restore)
{
    if (juce::MessageManager::getInstanceWithoutCreating() == nullptr)
        return;

    // The processor may be gone before the message thread gets here: hold it weakly.
    juce::WeakReference<MoravelAudioProcessor> weakThis (this);
    juce::MessageManager::callAsync ([weakThis, restore]
    {
        if (auto* self = weakThis.get())
            self->refreshAfterRestore (restore);
    });
}

void MoravelAudioProcessor::refreshAfterRestore (std::uint32_t restore)
{
    if (auto* editor = dynamic_cast<MoravelAudioProcessorEditor*> (getActiveEditor()))
        editor->syncUIToState();

    requestRotatorReset();

    juce::WeakReference<MoravelAudioProcessor> weakThis (this);
    // Only the latest restore's window ends the guard: an earlier one's timer would cut short
    // the window of a restore that followed within it.
    juce::Timer::callAfterDelay (kRestoringWindowMs, [weakThis, restore]
    {
        if (auto* self = weakThis.get(); self != nullptr && self->latestRestore.load() == restore)
            self->restoringState = false;
    });
}
