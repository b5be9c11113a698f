// The starfield driven through its tick and its renderer with synthetic published values (and,
// for the colour scheme, a real processor): the timer slows down in the quiet, motionless state,
// the star count follows the energy, meteors spawn with the saturation, stars wrap at the edges,
// halos show only through the panels with the reverb on, the colours follow `visualActive`, and
// a tick repaints every pixel its frame changed.
#include "editor/visuals/StarfieldComponent.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

struct StarfieldProbe
{
    explicit StarfieldProbe (StarfieldComponent& c) : field (c) {}

    bool tick() { return field.advance(); }
    void render() { field.render(); }
    auto& stars() { return field.stars; }
    auto& meteors() { return field.meteors; }
    bool lowPower() const { return field.lowPower; }
    juce::Colour pixel (int x, int y) const { return field.buffer.getPixelAt (x, y); }
    const juce::Image& frame() const { return field.buffer; }
    const auto& changedArea() const { return field.changedArea; }

    // Leaves only star 0, at `centre`, with a fixed look: full twinkle, the given brightness.
    void isolateFirstStar (juce::Point<float> centre, float brightness)
    {
        for (auto& s : field.stars)
            s.brightness = 0.0f;

        auto& s = field.stars[0];
        s.x = centre.x;
        s.y = centre.y;
        s.brightness = brightness;
        s.radius = 1.5f;
        s.phase = juce::MathConstants<float>::halfPi;
    }

    StarfieldComponent& field;
};

namespace
{
// A starfield at full content size whose published values the test sets directly.
struct Field
{
    Field()
    {
        component.setInputs ({ &energy, &depth, &space, &saturation, &motionOn, &rate, &reverb, &active });
        component.setBounds (0, 0, 900, 560);
        component.setVisible (true);
    }

    std::atomic<float> energy { 0.0f }, depth { 0.0f }, space { 0.5f }, saturation { 0.0f }, motionOn { 0.0f },
        rate { 0.0f }, reverb { 0.0f }, active { 1.0f };
    StarfieldComponent component;
    StarfieldProbe probe { component };
};

// The change a render made at one pixel, per channel, against the same frame without stars.
struct PixelChange
{
    float r, g, b;
};

PixelChange changeAt (StarfieldProbe& probe, juce::Point<int> at, float brightness)
{
    auto& star = probe.stars()[0];
    star.brightness = 0.0f;
    probe.render();
    const auto without = probe.pixel (at.x, at.y);

    star.brightness = brightness;
    probe.render();
    const auto with = probe.pixel (at.x, at.y);

    return { float (with.getRed() - without.getRed()), float (with.getGreen() - without.getGreen()),
             float (with.getBlue() - without.getBlue()) };
}

const juce::Rectangle<float> kDelayPanel { 8.0f, 50.0f, 286.0f, 470.0f };

TEST (StarfieldTimer, SlowsDownOnlyWhileQuietAndMotionless)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<float, float>> ticks; // energy, motionOn
        int intervalMs;
    };

    const Case cases[] {
        { "silence, motion off", { { 0.0f, 0.0f } }, 100 },
        { "just below the quiet energy", { { 0.049f, 0.4f } }, 100 },
        { "energy", { { 0.06f, 0.0f } }, 66 },
        { "motion on", { { 0.0f, 1.0f } }, 66 },
        { "sound returns", { { 0.0f, 0.0f }, { 0.3f, 0.0f } }, 66 },
        { "motion switched on in the quiet", { { 0.0f, 0.0f }, { 0.0f, 1.0f } }, 66 },
    };

    for (const auto& c : cases)
    {
        Field f;
        EXPECT_EQ (f.component.getTimerInterval(), 66) << c.name << ": on showing";

        for (auto [energy, motionOn] : c.ticks)
        {
            f.energy = energy;
            f.motionOn = motionOn;
            f.probe.tick();
        }

        EXPECT_EQ (f.component.getTimerInterval(), c.intervalMs) << c.name;
        EXPECT_EQ (f.probe.lowPower(), c.intervalMs == 100) << c.name;
    }
}

TEST (StarfieldTimer, StopsWhileHiddenAndRestartsFastWhenShown)
{
    Field f;
    f.probe.tick();
    ASSERT_EQ (f.component.getTimerInterval(), 100);

    f.component.setVisible (false);
    EXPECT_FALSE (f.component.isTimerRunning());

    f.component.setVisible (true);
    EXPECT_EQ (f.component.getTimerInterval(), 66);
    EXPECT_FALSE (f.probe.lowPower());
}

// Stars are spread on a grid so that every drawn star changes the pixel at its centre.
TEST (StarfieldStars, DrawnCountFollowsTheEnergy)
{
    const std::pair<float, int> cases[] { { 0.0f, 80 }, { 0.25f, 110 }, { 0.5f, 140 }, { 1.0f, 150 }, { 3.0f, 150 } };

    for (auto [energy, expected] : cases)
    {
        Field f;
        f.energy = energy;

        auto& stars = f.probe.stars();
        std::vector<float> brightness;
        for (size_t i = 0; i < stars.size(); ++i)
        {
            stars[i].x = 50.5f + 40.0f * float (i % 20);
            stars[i].y = 100.5f + 40.0f * float (i / 20);
            brightness.push_back (stars[i].brightness);
            stars[i].brightness = 0.0f;
        }

        f.probe.render();
        std::vector<juce::Colour> background;
        for (const auto& s : stars)
            background.push_back (f.probe.pixel (int (s.x), int (s.y)));

        for (size_t i = 0; i < stars.size(); ++i)
            stars[i].brightness = brightness[i];
        f.probe.render();

        int drawn = 0;
        for (size_t i = 0; i < stars.size(); ++i)
            drawn += f.probe.pixel (int (stars[i].x), int (stars[i].y)) != background[i] ? 1 : 0;

        EXPECT_EQ (drawn, expected) << "energy " << energy;
    }
}

// The central glow: 0xE2E8FF at opacity (0.5 sin(breath) + 0.5) × energy × 0.055 + 0.025 at the
// centre (breath 0 at the start), fading to nothing at the corners, the same in every quarter.
TEST (StarfieldGlow, CentreBrightensWithTheEnergy)
{
    for (const float energy : { 0.0f, 0.5f, 1.0f })
    {
        Field f;
        EXPECT_EQ (f.probe.pixel (0, 0).getARGB(), 0xFF0A0E1Cu) << "a new buffer holds a frame before the first tick";

        f.energy = energy;
        for (auto& s : f.probe.stars())
            s.brightness = 0.0f;
        f.probe.render();

        const float opacity = 0.5f * energy * 0.055f + 0.025f;
        const auto centre = f.probe.pixel (450, 280);
        EXPECT_NEAR (centre.getRed(), 0x0A + opacity * (0xE2 - 0x0A), 1.5f) << "energy " << energy;
        EXPECT_NEAR (centre.getBlue(), 0x1C + opacity * (0xFF - 0x1C), 1.5f) << "energy " << energy;
        EXPECT_EQ (f.probe.pixel (0, 0).getARGB(), 0xFF0A0E1Cu) << "energy " << energy;

        for (auto [x, y] : { std::pair { 100, 70 }, std::pair { 430, 20 }, std::pair { 7, 275 } })
        {
            const auto pixel = f.probe.pixel (x, y);
            EXPECT_EQ (f.probe.pixel (899 - x, y), pixel) << x << ", " << y;
            EXPECT_EQ (f.probe.pixel (x, 559 - y), pixel) << x << ", " << y;
            EXPECT_EQ (f.probe.pixel (899 - x, 559 - y), pixel) << x << ", " << y;
        }
    }
}

// A star moving across an edge re-enters at the other side; the jump is a visible move, while a
// star that only drifted a fraction of a unit is not.
TEST (StarfieldStars, WrapAroundAtTheEdges)
{
    struct Case
    {
        float x, y, vx, vy;
        bool visibleMove;
    };

    const Case cases[] {
        { 899.9f, 300.0f, 0.088f, 0.0f, true },
        { 0.05f, 300.0f, -0.088f, 0.0f, true },
        { 450.0f, 559.95f, 0.0f, 0.088f, true },
        { 450.0f, 0.01f, 0.0f, -0.05f, true },
        { 450.0f, 300.0f, 0.088f, 0.088f, false },
    };

    for (const auto& c : cases)
    {
        Field f; // silence, motion off: the slow rate, 6 steps per tick at speed 0.243
        f.probe.tick(); // the first tick always draws

        auto& star = f.probe.stars()[0];
        star.x = c.x;
        star.y = c.y;
        star.vx = c.vx;
        star.vy = c.vy;
        f.probe.render();

        EXPECT_EQ (f.probe.tick(), c.visibleMove) << c.x << ", " << c.y;

        const float step = 0.243f * 6.0f;
        const float expectedX = std::fmod (c.x + c.vx * step + 900.0f, 900.0f);
        const float expectedY = std::fmod (c.y + c.vy * step + 560.0f, 560.0f);
        EXPECT_NEAR (star.x, expectedX, 1e-3f) << c.x << ", " << c.y;
        EXPECT_NEAR (star.y, expectedY, 1e-3f) << c.x << ", " << c.y;
    }
}

// Spawn chance per free slot and tick = saturation × 0.006 × steps per tick (4 at the fast rate),
// and none while the raw energy is at or below 0.05.
TEST (StarfieldMeteors, SpawnProbabilityFollowsTheSaturation)
{
    struct Case
    {
        float saturation, energy, probability;
    };

    const Case cases[] { { 1.0f, 0.5f, 0.024f }, { 0.5f, 0.5f, 0.012f }, { 0.0f, 0.5f, 0.0f },
                         { 1.0f, 0.05f, 0.0f }, { 1.0f, 0.0f, 0.0f } };

    constexpr int ticks = 20000;
    for (const auto& c : cases)
    {
        Field f;
        f.saturation = c.saturation;
        f.energy = c.energy;
        f.motionOn = 1.0f;

        int spawned = 0;
        for (int t = 0; t < ticks; ++t)
        {
            for (auto& m : f.probe.meteors())
                m.active = false;

            f.probe.tick();
            for (const auto& m : f.probe.meteors())
            {
                spawned += m.active ? 1 : 0;
                if (m.active)
                {
                    EXPECT_LT (m.vx, 0.0f) << "meteors fly leftwards";
                    EXPECT_LE (std::abs (m.vy), std::abs (m.vx) + 1e-4f) << "within 45 degrees of horizontal";
                }
            }
        }

        const double trials = double (ticks) * StarfieldComponent::kNumMeteors;
        const double p = c.probability;
        const double tolerance = 5.0 * std::sqrt (p * (1.0 - p) / trials);
        EXPECT_NEAR (spawned / trials, p, tolerance) << "saturation " << c.saturation << ", energy " << c.energy;
    }
}

// `visualReverbAmount` rv: halos (radius 2 + 18 × 0.82 √rv) only through the panels; stars
// inside a panel keep 0.6 × (1 + 0.5 (1 − rv)) of their brightness.
TEST (StarfieldHalos, ShowThroughPanelsWithTheReverbOnly)
{
    struct Case
    {
        const char* name;
        float reverb;
        bool inPanel;
        bool halo;
        float coreFactor; // checked where no halo lies under the core
    };

    const Case cases[] {
        { "reverb off, in a panel", 0.0f, true, false, 0.9f },
        { "reverb off, outside", 0.0f, false, false, 1.0f },
        { "reverb full, outside", 1.0f, false, false, 1.0f },
        { "reverb full, in a panel", 1.0f, true, true, 0.0f },
        { "reverb a quarter, in a panel", 0.25f, true, true, 0.0f },
    };

    constexpr float brightness = 0.5f;
    const juce::Point<float> centre { 150.5f, 300.5f };
    const juce::Point<int> corePixel { 150, 300 }, ringPixel { 156, 300 };

    for (const auto& c : cases)
    {
        Field f;
        f.reverb = c.reverb;
        if (c.inPanel)
            f.component.setPanelRects ({ kDelayPanel, {}, {} });
        f.probe.isolateFirstStar (centre, brightness);

        const auto ring = changeAt (f.probe, ringPixel, brightness);
        if (c.halo)
            EXPECT_GT (ring.r, 5.0f) << c.name;
        else
            EXPECT_EQ (ring.r, 0.0f) << c.name;

        if (! c.halo)
        {
            // White core over the background: change = level × (255 − background).
            f.probe.stars()[0].brightness = 0.0f;
            f.probe.render();
            const float room = 255.0f - float (f.probe.pixel (corePixel.x, corePixel.y).getRed());
            const auto core = changeAt (f.probe, corePixel, brightness);
            EXPECT_NEAR (core.r / room, brightness * c.coreFactor, 0.01f) << c.name;
        }
    }
}

// Scheme by `visualActive` rounded: 1 white, 2 yellow, anything else blue-white stars with blue
// halos. A full-level star shows its colour exactly; a halo's change points towards its colour.
TEST (StarfieldColours, FollowVisualActive)
{
    struct Case
    {
        float active;
        juce::uint32 star, halo;
    };

    const Case cases[] { { 0.0f, 0xFFE2E8FF, 0xFF7B9CFF }, { 1.0f, 0xFFFFFFFF, 0xFFFFFFFF },
                         { 2.0f, 0xFFFFE81F, 0xFFFFE81F }, { 0.6f, 0xFFFFFFFF, 0xFFFFFFFF },
                         { 3.0f, 0xFFE2E8FF, 0xFF7B9CFF } };

    for (const auto& c : cases)
    {
        Field f;
        f.active = c.active;
        f.reverb = 1.0f;
        f.probe.isolateFirstStar ({ 150.5f, 300.5f }, 1.0f);
        f.probe.render();
        EXPECT_EQ (f.probe.pixel (150, 300).getARGB(), c.star) << "active " << c.active;

        f.component.setPanelRects ({ kDelayPanel, {}, {} });
        f.probe.stars()[0].brightness = 0.0f;
        f.probe.render();
        const auto background = f.probe.pixel (156, 300);
        const auto ring = changeAt (f.probe, { 156, 300 }, 1.0f);

        const juce::Colour halo (c.halo);
        const float toward[] { float (halo.getRed() - background.getRed()), float (halo.getGreen() - background.getGreen()),
                               float (halo.getBlue() - background.getBlue()) };
        const float seen[] { ring.r, ring.g, ring.b };
        float dot = 0.0f, seenNorm = 0.0f, towardNorm = 0.0f;
        for (int ch = 0; ch < 3; ++ch)
        {
            dot += seen[ch] * toward[ch];
            seenNorm += seen[ch] * seen[ch];
            towardNorm += toward[ch] * toward[ch];
        }
        EXPECT_GT (dot / std::sqrt (seenNorm * towardNorm), 0.995f) << "active " << c.active;
    }
}

// Wired to a real processor: blue-white until the first processed block, white after it.
TEST (StarfieldColours, TurnWhiteAfterTheFirstProcessedBlock)
{
    MoravelAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);

    StarfieldComponent field;
    field.setInputs ({ &processor.visualEnergy, &processor.visualMotionDepth, &processor.visualSpace,
                       &processor.visualSaturation, &processor.visualMotionOn, &processor.visualMotionRate,
                       &processor.visualReverbAmount, &processor.visualActive });
    field.setBounds (0, 0, 900, 560);
    StarfieldProbe probe (field);
    probe.isolateFirstStar ({ 450.5f, 30.5f }, 1.0f);

    probe.render();
    EXPECT_EQ (probe.pixel (450, 30).getARGB(), 0xFFE2E8FFu);

    juce::AudioBuffer<float> block (2, 256);
    for (int i = 0; i < block.getNumSamples(); ++i)
        block.setSample (0, i, 0.5f * std::sin (0.05f * float (i)));
    block.copyFrom (1, 0, block, 0, 0, block.getNumSamples());
    juce::MidiBuffer midi;
    processor.processBlock (block, midi);

    probe.render();
    EXPECT_EQ (probe.pixel (450, 30).getARGB(), 0xFFFFFFFFu);
}
} // namespace

// The screen keeps what was painted until a repaint covers it: a copy of the frame that takes
// only the areas a tick asked to repaint must always equal the frame itself, while stars move,
// halos grow and shrink, meteors fly and the glow breathes.
TEST (StarfieldRepaint, CoversEveryChangedPixel)
{
    struct Case
    {
        const char* name;
        float energy, depth, saturation, motionOn, reverb;
    };

    const Case cases[] {
        { "silence, motion off", 0.0f, 0.0f, 0.3f, 0.0f, 0.0f },
        { "steady level, reverb, meteors", 0.6f, 0.7f, 1.0f, 1.0f, 1.0f },
        { "moving level and reverb", -1.0f, 0.5f, 1.0f, 1.0f, -1.0f },
    };

    for (const auto& c : cases)
    {
        Field f;
        f.component.setPanelRects ({ kDelayPanel, { 306.0f, 50.0f, 286.0f, 470.0f }, { 604.0f, 50.0f, 286.0f, 470.0f } });
        f.depth = c.depth;
        f.saturation = c.saturation;
        f.motionOn = c.motionOn;

        f.probe.render();
        juce::Image screen = f.probe.frame().createCopy();
        int renders = 0, partialRenders = 0;

        for (int tick = 0; tick < 400; ++tick)
        {
            const float wave = 0.5f + 0.5f * std::sin (0.05f * static_cast<float> (tick));
            f.energy = c.energy < 0.0f ? wave : c.energy;
            f.reverb = c.reverb < 0.0f ? 1.0f - wave : c.reverb;
            if (! f.probe.tick())
                continue;

            f.probe.render();
            ++renders;
            {
                juce::Graphics g (screen);
                for (const auto& area : f.probe.changedArea())
                {
                    partialRenders += area != f.probe.frame().getBounds() ? 1 : 0;
                    g.drawImage (f.probe.frame(), area.getX(), area.getY(), area.getWidth(), area.getHeight(), area.getX(),
                                 area.getY(), area.getWidth(), area.getHeight());
                }
            }

            const juce::Image::BitmapData shown (screen, juce::Image::BitmapData::readOnly);
            const juce::Image::BitmapData drawn (f.probe.frame(), juce::Image::BitmapData::readOnly);
            for (int y = 0; y < screen.getHeight(); ++y)
                ASSERT_EQ (std::memcmp (shown.getLinePointer (y), drawn.getLinePointer (y),
                                        static_cast<size_t> (screen.getWidth() * shown.pixelStride)), 0)
                    << c.name << ": tick " << tick << ", row " << y;
        }

        EXPECT_GT (renders, 10) << c.name;
        EXPECT_GT (partialRenders, 0) << c.name; // not everything was repainted every time
    }
}
