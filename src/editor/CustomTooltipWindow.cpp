// The tooltip card's tick, sizing and drawing. Message thread only.
#include "editor/CustomTooltipWindow.h"

namespace
{
constexpr float kTitleHeight = 11.0f, kBodyHeight = 10.0f, kCorner = 4.0f;
// drawMultiLineText takes a baseline, so the body's first line sits 19 pixels below the bottom of
// the title.
constexpr int kBaselineBelowTitle = 19;
// The card aims to sit 8 pixels from the owner's right edge, and never nearer than 4.
constexpr int kEdgeGap = 8, kMinEdgeGap = 4;

juce::Font titleFont()
{
    return juce::Font (juce::FontOptions (kTitleHeight, juce::Font::bold));
}

juce::Font bodyFont()
{
    return juce::Font (juce::FontOptions (kBodyHeight, juce::Font::plain));
}

int widthOf (const juce::Font& font, const juce::String& text)
{
    // Rounded up so an integer width is never narrower than the text itself.
    return static_cast<int> (std::ceil (juce::GlyphArrangement::getStringWidth (font, text)));
}

int titleHeight()
{
    return static_cast<int> (std::ceil (titleFont().getHeight()));
}
} // namespace

juce::Component* CustomTooltipWindow::findTooltipClient (juce::Component* under, juce::String& text) const
{
    // Walks from the component under the mouse up through its parents, stopping before the owner;
    // a client with an empty tooltip is passed over, so a parent's tip can still be found.
    for (auto* c = under; c != nullptr && c != ownerComponent; c = c->getParentComponent())
        if (auto* client = dynamic_cast<juce::TooltipClient*> (c))
        {
            text = client->getTooltip();
            if (text.isNotEmpty())
                return c;
        }

    // Cleared so that a caller never keeps the text of a client that was passed over.
    text = {};
    return nullptr;
}

void CustomTooltipWindow::hideTip (juce::int64 nowMs)
{
    isShowingTip = false;
    // The hide time opens the window in which the next control's card appears without waiting.
    lastHideTime = nowMs;
    setVisible (false);
}

void CustomTooltipWindow::timerCallback()
{
    if (ownerComponent == nullptr)
        return;

    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // A button counts as down if any of these three sources reports it, and a down button makes
    // the tick hide the card.
    tick (source.getComponentUnderMouse(),
          source.isDragging() || source.getCurrentModifiers().isAnyMouseButtonDown()
              || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown(),
          juce::Time::currentTimeMillis());
}

void CustomTooltipWindow::tick (juce::Component* under, bool buttonDown, juce::int64 nowMs)
{
    if (ownerComponent == nullptr)
        return;

    // A pressed button, or a pointer outside the owner, resets the hover so the full delay starts
    // over afterwards.
    if (buttonDown || under == nullptr || ! ownerComponent->isParentOf (under))
    {
        hoveredClient = nullptr;
        tipText = {};
        hoverMillis = 0;
        if (isShowingTip)
            hideTip (nowMs);
        return;
    }

    juce::String text;
    auto* found = findTooltipClient (under, text);

    if (found != hoveredClient)
    {
        // Moving to a new tip control shows its card at once while one is showing or shortly
        // after; hidden at 1000 ms and moved at 1500 ms, 500 < 800 shows it immediately.
        const bool showNow = found != nullptr
                             && (isShowingTip || nowMs - lastHideTime < kReshowWithinMs);
        hoveredClient = found;
        tipText = text;
        hoverMillis = 0;
        // Moving onto a control without a tip only hides the card; moving onto one with a tip
        // hides the old card before the new one is shown.
        if (isShowingTip)
            hideTip (nowMs);
        if (showNow)
            showCurrentTooltip();
        return;
    }

    if (found != nullptr)
    {
        // The value from before this tick's increment is compared, so the card appears on the
        // fifteenth tick after the move, roughly 1.5 s later.
        const int restedMs = hoverMillis;
        hoverMillis += kTickMs;
        if (restedMs >= kShowAfterMs && ! isShowingTip)
            showCurrentTooltip();
    }
}

void CustomTooltipWindow::showCurrentTooltip()
{
    // Splits at the first bar; with no bar the whole text becomes the title and the body is empty.
    const int bar = tipText.indexOfChar ('|');
    titleText = bar >= 0 ? tipText.substring (0, bar) : tipText;
    bodyText = bar >= 0 ? tipText.substring (bar + 1) : juce::String();

    if (ownerComponent == nullptr)
        return;

    const auto body = bodyFont();
    const int titleWidth = widthOf (titleFont(), titleText);
    const int bodyWidth = widthOf (body, bodyText);
    // The column takes the width of the wider line, capped at 184 pixels.
    const int contentWidth = juce::jmin (kMaxContentWidth, juce::jmax (titleWidth, bodyWidth));

    // Body lines: one unless it is wider than the card's text column; then a greedy word wrap.
    int lines = 1;
    // A body that fits keeps one line; a wider one is wrapped here only to count lines, while
    // paint wraps it again for drawing.
    if (bodyWidth > kMaxContentWidth)
    {
        lines = 0;
        int running = 0;
        juce::String line;
        for (const auto& word : juce::StringArray::fromTokens (bodyText, " ", {}))
        {
            // Each word is measured with its trailing space; a word that overflows starts a new
            // line unless the line is still empty, so one very long word stays on its own line.
            const int wordWidth = widthOf (body, word + " ");
            running += wordWidth;
            if (running > contentWidth && line.isNotEmpty())
            {
                ++lines;
                line = word + " ";
                running = wordWidth;
            }
            else
            {
                line += word + " ";
            }
        }
        if (line.isNotEmpty())
            ++lines;
    }

    const int w = contentWidth + 2 * kPadding;
    // The title's height, 12 pixels per body line, and padding above and below.
    const int h = titleHeight() + kLineHeight * lines + 2 * kPadding;
    const int ownerWidth = ownerComponent->getWidth();
    // For example, with a 600-wide owner and a 200-wide card, x = 392, and 392 + 200 ≤ 596 keeps
    // it there.
    int x = juce::jmax (kMinEdgeGap, ownerWidth - w - kEdgeGap);
    if (x + w > ownerWidth - kMinEdgeGap)
        x = ownerWidth - w - kMinEdgeGap;

    setBounds (x, kCardY, w, h);
    // Raised above its siblings without taking keyboard focus.
    toFront (false);
    setVisible (true);
    isShowingTip = true;
    repaint();
}

void CustomTooltipWindow::paint (juce::Graphics& g)
{
    const auto w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());

    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, kCorner);
    g.setColour (juce::Colour (0xffcccccc));
    // A half-pixel inset puts the 1-pixel border on whole pixels; jmax keeps the size from going
    // negative on a tiny card.
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), kCorner, 1.0f);

    g.setColour (juce::Colours::black);
    g.setFont (titleFont());
    // The title is drawn in the padded column and shortened with an ellipsis if it is too wide.
    g.drawText (titleText, kPadding, kPadding, getWidth() - 2 * kPadding, titleHeight(), juce::Justification::centredLeft, true);

    g.setFont (bodyFont());
    if (bodyText.isNotEmpty())
        g.drawMultiLineText (bodyText, kPadding, titleHeight() + kBaselineBelowTitle, getWidth() - 2 * kPadding,
                             juce::Justification::left, 0.0f);
}
