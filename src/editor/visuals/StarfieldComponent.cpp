// The starfield's seeding, lifecycle and tick. Drawing is in StarfieldRendering.cpp.
#include "editor/visuals/StarfieldComponent.h"

#include "editor/look/MoravelLookAndFeel.h"

namespace
{
constexpr float kTwoPi = juce::MathConstants<float>::twoPi;
// Stars are seeded over this area; the component's real size applies only once they move.
constexpr float kContentWidth = 900.0f, kContentHeight = 560.0f;
// Each tick advances the field by this many base steps, so ticks of the slow timer take bigger
// steps.
constexpr float kFastStepScale = 4.0f, kSlowStepScale = 6.0f;

// Repaint thresholds: below these a change is not visible.
constexpr float kLevelThreshold = 0.02f, kSmoothedThreshold = 0.005f, kBreathThreshold = 0.01f;
constexpr float kStarMoveThreshold = 1.0f;
constexpr float kQuietEnergy = 0.05f;

// A null input reads as its fallback, so the field runs on defaults until inputs are connected.
float read (const std::atomic<float>* value, float fallback)
{
    return value != nullptr ? value->load (std::memory_order_relaxed) : fallback;
}

float clamp01 (float v)
{
    return juce::jlimit (0.0f, 1.0f, v);
}

// Wraps a coordinate that left [0, size) by at most one size back into it.
float wrap (float v, float size)
{
    // Example: v = −3 with size 900 gives 897; v = 905 gives 5.
    if (v < 0.0f)
        return v + size;
    if (v >= size)
        return v - size;
    return v;
}
} // namespace

StarfieldComponent::StarfieldComponent()
{
    setOpaque (true);
    setInterceptsMouseClicks (false, false);

    // The fixed seed gives the same field every time the component is created.
    juce::Random seeded (42);
    for (size_t i = 0; i < stars.size(); ++i)
    {
        auto& s = stars[i];
        s.x = kContentWidth * seeded.nextFloat();
        s.y = kContentHeight * seeded.nextFloat();
        const float direction = kTwoPi * seeded.nextFloat();
        // 0.016 to 0.088 units per base step, before the speed from the levels is applied.
        const float speed = 0.016f + 0.072f * seeded.nextFloat();
        s.vx = speed * std::cos (direction);
        s.vy = speed * std::sin (direction);
        s.brightness = 0.2f + 0.2f * seeded.nextFloat();
        s.radius = 1.5f + seeded.nextFloat();
        s.phase = kTwoPi * seeded.nextFloat();
        s.twinkleSpeed = 0.018f + 0.055f * seeded.nextFloat();
        // lastDrawn starts at the seeded positions, so the first ticks compare movement against
        // them.
        lastDrawn[i] = { s.x, s.y };
    }
}

StarfieldComponent::~StarfieldComponent()
{
    stopTimer();
}

void StarfieldComponent::visibilityChanged()
{
    if (isVisible())
    {
        // Becoming visible always restarts at the fast rate; setLowPower moves to the slow rate on
        // the next tick if the input is quiet.
        lowPower = false;
        tickScale = kFastStepScale;
        startTimer (kFastIntervalMs);
    }
    else
    {
        stopTimer();
    }
}

void StarfieldComponent::paint (juce::Graphics& g)
{
    // An opaque component must cover every pixel, so without a buffer it fills the background
    // colour.
    if (buffer.isValid())
        g.drawImageAt (buffer, 0, 0);
    else
        g.fillAll (juce::Colour (MoravelLookAndFeel::kBackground));
}

// A new buffer gets a frame at once, so the first paint after opening or resizing shows the
// field instead of an empty image under an opaque component.
void StarfieldComponent::resized()
{
    if (ensureBuffer())
        render();
}

bool StarfieldComponent::ensureBuffer()
{
    const int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
    {
        // Dropping the buffer makes paint fall back to the plain background.
        buffer = {};
        return false;
    }

    // A buffer of the same size is kept and false is returned, so resized() does not render again.
    if (buffer.isValid() && buffer.getWidth() == w && buffer.getHeight() == h)
        return false;

    // The new image starts cleared, and the frame flag and drawn areas of the old image are reset
    // with it.
    buffer = juce::Image (juce::Image::ARGB, w, h, true);
    bufferHoldsFrame = false;
    drawnAreas.clear();
    return true;
}

void StarfieldComponent::timerCallback()
{
    // Only a visible change renders, and only the changedArea rectangles are repainted, not the
    // whole component.
    if (advance())
    {
        render();
        for (const auto& area : changedArea)
            repaint (area);
    }
}

StarfieldComponent::Levels StarfieldComponent::readLevels() const
{
    // Meteor spawning uses the raw energy; everything else uses the clamped value.
    const float rawEnergy = read (inputs.energy, 0.0f);
    return { rawEnergy,
             clamp01 (rawEnergy),
             clamp01 (read (inputs.motionDepth, 0.0f)),
             clamp01 (read (inputs.space, 0.5f)),
             clamp01 (read (inputs.saturation, 0.3f)),
             clamp01 (read (inputs.motionRate, 0.0f)),
             read (inputs.motionOn, 1.0f),
             clamp01 (read (inputs.reverbAmount, 0.0f)),
             read (inputs.active, 0.0f) };
}

bool StarfieldComponent::advance()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return false;

    const auto in = readLevels();

    // The field slows down only when the input is quiet and motion is off together.
    setLowPower (in.energy < kQuietEnergy && in.motionOn < 0.5f);
    // Read after setLowPower, so a switch of rate applies from this tick on.
    const float stepScale = tickScale;
    bool changed = false;

    if (std::abs (in.energy - lastEnergy) > kLevelThreshold || std::abs (in.depth - lastDepth) > kLevelThreshold)
    {
        lastEnergy = in.energy;
        lastDepth = in.depth;
        changed = true;
    }

    // Smoothing is asymmetric. It closes 90% of the gap when rising and 8% when falling: from 0 to
    // 1 it reaches 0.9 in one tick, and from 1 to 0 it is still 0.92 after one tick.
    smoothedEnergy += (in.energy - smoothedEnergy) * (in.energy > smoothedEnergy ? 0.9f : 0.08f);
    if (std::abs (smoothedEnergy - lastSmoothedEnergy) > kSmoothedThreshold)
    {
        lastSmoothedEnergy = smoothedEnergy;
        changed = true;
    }

    // Example: motion on, energy 0.5, depth 0.2 and rate 0.1 give 0.27 + 0.275 + 0.66 + 0.3795 =
    // 1.5845.
    const float speed = in.motionOn > 0.5f ? 0.27f + 0.55f * in.energy + 3.3f * in.depth + 3.795f * in.rate
                                           : 0.243f + 0.446f * in.energy;
    // Space 0.5 gives no drift; space 1 adds 0.0075 × speed downward per base step.
    const float drift = (in.space - 0.5f) * 0.015f * speed;
    changed = moveStars (speed, drift, stepScale) || changed;

    // One breath takes 2π / 0.007 ≈ 898 base steps, about 224 ticks at the fast scale of 4.
    breathPhase += 0.007f * stepScale;
    if (breathPhase >= kTwoPi)
        breathPhase -= kTwoPi;

    // The opacity ranges from 0.025 up to 0.025 + 0.055 × energy.
    const float breath = breathOpacity (in.energy);
    if (std::abs (breath - lastBreath) > kBreathThreshold)
    {
        lastBreath = breath;
        changed = true;
    }

    const bool meteorActive = moveMeteors (in, stepScale);
    // A meteor in flight forces a frame on every tick, even when nothing else changed.
    return changed || meteorActive;
}

// Switches the timer only on a change of state, so a steady tick keeps its phase.
void StarfieldComponent::setLowPower (bool quiet)
{
    if (quiet == lowPower)
        return;

    lowPower = quiet;
    tickScale = quiet ? kSlowStepScale : kFastStepScale;
    startTimer (quiet ? kSlowIntervalMs : kFastIntervalMs);
}

bool StarfieldComponent::moveStars (float speed, float drift, float stepScale)
{
    const float w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    bool moved = false;

    for (size_t i = 0; i < stars.size(); ++i)
    {
        auto& s = stars[i];
        s.x = wrap (s.x + s.vx * speed * stepScale, w);
        s.y = wrap (s.y + (s.vy * speed + drift) * stepScale, h);
        s.phase += s.twinkleSpeed * stepScale;

        // A star counts as moved only once it is more than one unit from its lastDrawn position,
        // so slow stars trigger a frame only every few ticks.
        moved = moved || std::abs (s.x - lastDrawn[i].x) > kStarMoveThreshold
                      || std::abs (s.y - lastDrawn[i].y) > kStarMoveThreshold;
    }

    return moved;
}

bool StarfieldComponent::moveMeteors (const Levels& in, float stepScale)
{
    const float w = static_cast<float> (getWidth()), h = static_cast<float> (getHeight());
    // Depth sets the meteor pace from 0.5 to 3.
    const float pace = 0.5f + 2.5f * in.depth;
    constexpr float margin = 20.0f;
    bool anyActive = false;

    for (auto& m : meteors)
    {
        if (m.active)
        {
            m.x += m.vx * pace * stepScale;
            m.y += m.vy * pace * stepScale;
            // Example: at depth 0 and step scale 4, life falls by 0.07 per tick, so a meteor lasts
            // about 15 ticks.
            m.life -= 0.035f * pace * stepScale;
            // The 20-unit margin lets a meteor leave the view before it is retired.
            if (m.life <= 0.0f || m.x < -margin || m.x > w + margin || m.y < -margin || m.y > h + margin)
                m.active = false;
        }
        else if (in.rawEnergy > kQuietEnergy && in.saturation * 0.006f * stepScale > meteorRandom.nextFloat())
        {
            // An idle meteor spawns with a chance of saturation × 0.006 × stepScale per tick:
            // 0.0072 at saturation 0.3 and scale 4.
            m.x = w * meteorRandom.nextFloat();
            // New meteors start in the top 60% of the height.
            m.y = 0.6f * h * meteorRandom.nextFloat();
            // Between 0.75π and 1.25π the cosine is negative, so every meteor heads left, within
            // 45° of horizontal, either up or down.
            const float angle = (0.75f + 0.5f * meteorRandom.nextFloat()) * juce::MathConstants<float>::pi;
            const float meteorSpeed = 5.0f + 9.0f * meteorRandom.nextFloat();
            m.vx = meteorSpeed * std::cos (angle);
            m.vy = meteorSpeed * std::sin (angle);
            m.life = 1.0f;
            m.active = true;
        }

        anyActive = anyActive || m.active;
    }

    return anyActive;
}

float StarfieldComponent::breathOpacity (float energy) const
{
    // Example: a sine of 1 at energy 1 gives 0.08, and silence keeps a floor of 0.025.
    return (0.5f * std::sin (breathPhase) + 0.5f) * energy * 0.055f + 0.025f;
}
