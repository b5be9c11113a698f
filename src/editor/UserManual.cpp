#include "editor/UserManual.h"

#include "BinaryData.h"

namespace velvra::gui
{
juce::MemoryBlock userManualPage()
{
    return { VelvraBinary::manual_html, static_cast<size_t> (VelvraBinary::manual_htmlSize) };
}

juce::File writeUserManual (const juce::File& folder)
{
    if (! folder.createDirectory())
        return {};

    const auto file = folder.getChildFile ("manual.html");
    const auto page = userManualPage();

    juce::MemoryBlock existing;
    if (file.existsAsFile() && file.loadFileAsData (existing) && existing == page)
        return file;

    return file.replaceWithData (page.getData(), page.getSize()) ? file : juce::File();
}

juce::File userManualFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Velvra")
        .getChildFile ("Manual");
}

void openUserManual()
{
    const auto file = writeUserManual (userManualFolder());
    if (file != juce::File())
        juce::URL (file).launchInDefaultBrowser();
}
} // namespace velvra::gui
