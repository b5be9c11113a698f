// The header strip: its background, the product wordmark (a click toggles the master bypass,
// through the editor's handler) and the maker's wordmark (a click opens the user manual).
// The wordmarks are the SVGs in resources/, embedded in the binary. Thread: message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace velvra
{
class HeaderBg : public juce::Component
{
public:
    void paint (juce::Graphics&) override;
};

// The product wordmark in the header; a click toggles the master bypass.
class VelvraTitleLabel : public juce::Label
{
public:
    VelvraTitleLabel();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics&) override;

    std::function<void()> clickHandler;
    float bypassAmount = 0.0f; // 0 running .. 1 bypassed; fades the wordmark to 18 %

private:
    std::unique_ptr<juce::Drawable> wordmark;
};

// The maker's wordmark at the right of the header; a click opens the user manual.
class BrandLinkLabel : public juce::Label
{
public:
    BrandLinkLabel();

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics&) override;

private:
    std::unique_ptr<juce::Drawable> wordmark;
};
} // namespace velvra
