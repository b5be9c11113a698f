#include "EditorSnapshot.h"

#include "editor/PluginEditor.h"

namespace velvra::cli
{
namespace
{
// About a third of a second of the editor's 33 ms tick: the panels' glow has faded in. After
// audio, two seconds: the meters' smoothing has reached the published levels.
constexpr int kSettleTicks = 10, kSettleTicksAfterPlaying = 60;
} // namespace

juce::Result writeEditorSnapshot (MoravelAudioProcessor& processor, const juce::File& png,
                                  std::optional<std::pair<int, int>> size, bool afterPlaying)
{
    if (size)
    {
        processor.storedWindowWidth = size->first;
        processor.storedWindowHeight = size->second;
    }

    juce::Image picture;
    {
        MoravelAudioProcessorEditor editor (processor);
        for (int i = 0; i < (afterPlaying ? kSettleTicksAfterPlaying : kSettleTicks); ++i)
            editor.timerCallback();
        picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);
    }

    const juce::TemporaryFile temporary (png, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream stream (temporary.getFile());
        juce::PNGImageFormat format;

        const bool written = stream.openedOk() && format.writeImageToStream (picture, stream);
        stream.flush();

        if (! written || stream.getStatus().failed())
            return juce::Result::fail ("cannot write '" + png.getFullPathName() + "'");
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("cannot write '" + png.getFullPathName() + "'");

    return juce::Result::ok();
}
} // namespace velvra::cli
