// Drawing one starfield frame into the component's off-screen image: the window colour with the
// breathing central glow, the stars with their halos through the panels, and the meteors.
#include "editor/visuals/StarfieldComponent.h"

#include "editor/look/MoravelLookAndFeel.h"

#include <algorithm>
#include <cstring>

namespace
{
// Colours of one scheme, without alpha: the alpha is computed per draw.
struct ColourScheme
{
    juce::uint32 halo, star, meteor;
};

// Indexed by `visualActive` rounded: 0 before the processor's first block, 1 after it.
constexpr ColourScheme kSchemes[] {
    { 0x7B9CFF, 0xE2E8FF, 0xE2E8FF },
    { 0xFFFFFF, 0xFFFFFF, 0xFFFFFF },
    { 0xFFE81F, 0xFFE81F, 0xFFE81F },
};

const ColourScheme& schemeFor (float active)
{
    const int index = juce::roundToInt (active);
    return kSchemes[index == 1 || index == 2 ? index : 0];
}

juce::uint8 alphaByte (float opacity)
{
    return static_cast<juce::uint8> (juce::jlimit (0, 255, juce::roundToInt (255.0f * opacity)));
}

juce::Colour colour (juce::uint32 rgb, float opacity)
{
    return juce::Colour (0xFF000000 | rgb).withAlpha (alphaByte (opacity));
}

constexpr juce::uint32 kGlowColour = 0xE2E8FF;

// Height of the bands that gather a frame's many small changed areas into few repaints.
constexpr int kBand = 16;

// Covers two lists of areas with one rectangle per 16-unit band of `bounds`, from the leftmost
// to the rightmost change in that band, joining neighbouring bands of similar span. A clip of a
// few plain rectangles costs far less to paint through than one of hundreds of small pieces, for
// a little more area.
void coverWithBands (const std::vector<juce::Rectangle<int>>& first, const std::vector<juce::Rectangle<int>>& second,
                     juce::Rectangle<int> bounds, std::vector<juce::Rectangle<int>>& bands)
{
    const int count = (bounds.getHeight() + kBand - 1) / kBand;
    std::vector<juce::Range<int>> spans (static_cast<size_t> (count));

    for (const auto* areas : { &first, &second })
        for (const auto& area : *areas)
        {
            const auto a = area.getIntersection (bounds);
            if (a.isEmpty())
                continue;

            for (int band = (a.getY() - bounds.getY()) / kBand; band <= (a.getBottom() - 1 - bounds.getY()) / kBand; ++band)
            {
                auto& span = spans[static_cast<size_t> (band)];
                span = span.isEmpty() ? a.getHorizontalRange() : span.getUnionWith (a.getHorizontalRange());
            }
        }

    // Neighbouring bands are joined while their common rectangle wastes little area.
    constexpr int wasteAllowedPercent = 130;
    juce::Rectangle<int> joined;
    int joinedArea = 0;

    for (int band = 0; band < count; ++band)
    {
        const auto span = spans[static_cast<size_t> (band)];
        if (span.isEmpty())
            continue;

        const auto next = juce::Rectangle<int> (span.getStart(), bounds.getY() + band * kBand, span.getLength(), kBand)
                              .getIntersection (bounds);
        const auto both = joined.getUnion (next);
        const int nextArea = next.getWidth() * next.getHeight();

        if (! joined.isEmpty() && both.getWidth() * both.getHeight() * 100 <= (joinedArea + nextArea) * wasteAllowedPercent)
        {
            joined = both;
            joinedArea += nextArea;
            continue;
        }

        if (! joined.isEmpty())
            bands.push_back (joined);
        joined = next;
        joinedArea = nextArea;
    }

    if (! joined.isEmpty())
        bands.push_back (joined);
}
} // namespace

void StarfieldComponent::render()
{
    ensureBuffer();
    if (! buffer.isValid())
        return;

    const auto in = readLevels();
    const bool wholeFrame = updateBackground (breathOpacity (in.energy)) || ! bufferHoldsFrame;
    restoreBackground (wholeFrame);
    const auto lastFrameAreas = std::move (drawnAreas);

    drawnAreas.clear();
    juce::Graphics g (buffer);
    drawStars (g, in);
    drawMeteors (g, in);
    bufferHoldsFrame = true;

    changedArea.clear();
    if (wholeFrame)
        changedArea.push_back (buffer.getBounds());
    else
        coverWithBands (lastFrameAreas, drawnAreas, buffer.getBounds(), changedArea);

    for (size_t i = 0; i < stars.size(); ++i)
        lastDrawn[i] = { stars[i].x, stars[i].y };
}

// The glow's opacity only ever reaches the image as an alpha byte, so the gradient over the
// whole area is drawn again only when that byte changes. True when `background` changed.
bool StarfieldComponent::updateBackground (float glowOpacity)
{
    const int w = buffer.getWidth(), h = buffer.getHeight();
    const int glowAlpha = alphaByte (glowOpacity);

    if (! background.isValid() || background.getWidth() != w || background.getHeight() != h)
    {
        background = juce::Image (juce::Image::ARGB, w, h, false);
        backgroundGlowAlpha = -1;
    }

    if (glowAlpha == backgroundGlowAlpha)
        return false;

    backgroundGlowAlpha = glowAlpha;
    drawBackground (static_cast<juce::uint8> (glowAlpha));
    return true;
}

// Brings `buffer` back to the bare background: all of it, or only where the last frame drew.
void StarfieldComponent::restoreBackground (bool whole)
{
    const juce::Image::BitmapData from (background, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (buffer, juce::Image::BitmapData::writeOnly);

    const auto copy = [&] (juce::Rectangle<int> area)
    {
        area = area.getIntersection (buffer.getBounds());
        const auto rowBytes = static_cast<size_t> (area.getWidth() * from.pixelStride);
        for (int y = area.getY(); y < area.getBottom(); ++y)
            std::memcpy (to.getPixelPointer (area.getX(), y), from.getPixelPointer (area.getX(), y), rowBytes);
    };

    if (whole)
        copy (buffer.getBounds());
    else
        for (const auto& area : drawnAreas)
            copy (area);
}

// The window colour under a radial glow from the centre to the corners. The glow is symmetric
// about both centre lines, so only the top-left quarter is drawn and then mirrored.
void StarfieldComponent::drawBackground (juce::uint8 glowAlpha)
{
    const int w = background.getWidth(), h = background.getHeight();
    const int quarterW = (w + 1) / 2, quarterH = (h + 1) / 2;
    {
        juce::Graphics g (background);
        g.reduceClipRegion (0, 0, quarterW, quarterH);
        g.fillAll (juce::Colour (MoravelLookAndFeel::kBackground));

        const auto centre = juce::Rectangle<float> (static_cast<float> (w), static_cast<float> (h)).getCentre();
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF000000 | kGlowColour).withAlpha (glowAlpha), centre,
                                                 juce::Colour (MoravelLookAndFeel::kBackground).withAlpha (0.0f),
                                                 { 0.0f, 0.0f }, true));
        g.fillAll();
    }

    const juce::Image::BitmapData data (background, juce::Image::BitmapData::readWrite);
    const auto pixelBytes = static_cast<size_t> (data.pixelStride);
    for (int y = 0; y < quarterH; ++y)
        for (int x = quarterW; x < w; ++x)
            std::memcpy (data.getPixelPointer (x, y), data.getPixelPointer (w - 1 - x, y), pixelBytes);

    const auto rowBytes = static_cast<size_t> (w) * pixelBytes;
    for (int y = quarterH; y < h; ++y)
        std::memcpy (data.getLinePointer (y), data.getLinePointer (h - 1 - y), rowBytes);
}

void StarfieldComponent::drawStars (juce::Graphics& g, const Levels& in)
{
    const auto& scheme = schemeFor (in.active);
    const auto area = buffer.getBounds().toFloat();

    const float glowBoost = 0.6f * smoothedEnergy;
    const float halo = 0.82f * std::sqrt (in.reverb);
    const float haloRadius = 2.0f + 18.0f * halo;
    const float inPanelFactor = 0.6f * (1.0f + 0.5f * (1.0f - in.reverb));
    const int visible = juce::jmin (80 + static_cast<int> (120.0f * in.energy), kNumStars);
    if (halo > 0.001f)
        prepareHaloSprite (haloRadius, scheme.halo);

    for (size_t i = 0; i < static_cast<size_t> (visible); ++i)
    {
        const auto& s = stars[i];
        const juce::Point<float> centre { s.x, s.y };
        if (s.brightness < 0.02f || ! area.contains (centre))
            continue;

        const float twinkle = 0.4f * std::sin (s.phase) + 0.6f;
        const bool inPanel = std::any_of (panelRects.begin(), panelRects.end(),
                                          [centre] (const auto& r) { return r.contains (centre); });
        const float base = inPanel ? s.brightness * inPanelFactor : s.brightness;
        const float level = juce::jlimit (0.0f, 1.0f, juce::jlimit (0.0f, 1.0f, base + glowBoost) * twinkle);
        if (level < 0.01f)
            continue;

        if (halo > 0.001f)
        {
            // The halo image is centred on the middle of its middle pixel: drawn on the pixel
            // that holds the star, it sits within half a pixel of the star's centre.
            const int half = haloSprite.getWidth() / 2;
            const int left = static_cast<int> (std::floor (s.x)) - half, top = static_cast<int> (std::floor (s.y)) - half;
            const juce::Rectangle<int> haloArea { left, top, haloSprite.getWidth(), haloSprite.getHeight() };
            const float haloOpacity = juce::jlimit (0.0f, 1.0f, (s.brightness + glowBoost) * halo * 1.2f);

            // Halos show only through the panels: once per panel the halo overlaps.
            for (const auto& panel : panelRects)
                if (const auto through = panel.getSmallestIntegerContainer(); through.intersects (haloArea))
                {
                    const juce::Graphics::ScopedSaveState clip (g);
                    g.reduceClipRegion (through);
                    g.setOpacity (haloOpacity);
                    g.drawImageAt (haloSprite, left, top);
                    drawnAreas.push_back (haloArea.getIntersection (through));
                }
        }

        const auto core = juce::Rectangle<float> (2.0f * s.radius, 2.0f * s.radius).withCentre (centre);
        g.setColour (colour (scheme.star, level));
        g.fillEllipse (core);
        drawnAreas.push_back (core.getSmallestIntegerContainer().expanded (1));
    }
}

// A halo is a radial gradient from its colour at the halo's opacity at the star to transparent at
// `radius`. Drawing one image of it at full opacity with the opacity as the graphics' opacity
// gives the same pixels for a fraction of the cost, so the image is redrawn only when the radius
// (the reverb amount) or the colour changes.
void StarfieldComponent::prepareHaloSprite (float radius, juce::uint32 rgb)
{
    if (haloSprite.isValid() && juce::exactlyEqual (radius, haloSpriteRadius) && rgb == haloSpriteColour)
        return;

    haloSpriteRadius = radius;
    haloSpriteColour = rgb;

    const int half = static_cast<int> (std::ceil (radius));
    const float middle = static_cast<float> (half) + 0.5f;
    haloSprite = juce::Image (juce::Image::ARGB, 2 * half + 1, 2 * half + 1, true);

    juce::Graphics g (haloSprite);
    g.setGradientFill (juce::ColourGradient (colour (rgb, 1.0f), middle, middle, colour (rgb, 0.0f), middle + radius, middle, true));
    g.fillEllipse (middle - radius, middle - radius, 2.0f * radius, 2.0f * radius);
}

void StarfieldComponent::drawMeteors (juce::Graphics& g, const Levels& in)
{
    const auto& scheme = schemeFor (in.active);
    const float length = (20.0f + 80.0f * in.depth) * (0.5f + 2.5f * in.depth);
    const juce::PathStrokeType stroke (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    for (const auto& m : meteors)
    {
        const float speed = std::hypot (m.vx, m.vy);
        if (! m.active || speed <= 0.0f)
            continue;

        const juce::Point<float> head { m.x, m.y }, tail { m.x - m.vx / speed * length, m.y - m.vy / speed * length };
        meteorPath.clear();
        meteorPath.startNewSubPath (head);
        meteorPath.lineTo (tail);
        g.setColour (colour (scheme.meteor, m.life * 0.85f));
        g.strokePath (meteorPath, stroke);
        drawnAreas.push_back (juce::Rectangle<float> (head, tail).getSmallestIntegerContainer().expanded (2));
    }
}
