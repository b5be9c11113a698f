// The animated bottom layer of the editor's content (900 × 560 units): 150 seeded stars that
// drift and twinkle, a central glow that breathes with the output energy, meteors while the
// delay saturation is high, and halos around the stars seen through the module panels that grow
// with the reverb amount. It reads the processor's eight published visual values through the
// pointers the editor hands it (a null pointer means a fixed fallback) and the three panel
// rectangles, in content units.
//
// Its own timer runs only while the component is visible: 15 ticks per second, 10 while the
// output is quiet and motion is off; a step scale keeps the on-screen speed the same at both
// rates. A tick renders into an off-screen image and repaints only when something visibly
// changed, and then only where the frame changed: the stars and meteors of the last and the new
// frame, or everything when the glow changed. `paint` just draws that image. Ignores mouse
// clicks; opaque.
//
// Thread: message thread only. The pointed-to values are atomics the audio thread stores once
// per block; a stale value only changes one frame.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <vector>

class StarfieldComponent : public juce::Component,
                           public juce::Timer
{
public:
    // The processor values the field reacts to; any may be null.
    struct Inputs
    {
        const std::atomic<float>* energy = nullptr;
        const std::atomic<float>* motionDepth = nullptr;
        const std::atomic<float>* space = nullptr;
        const std::atomic<float>* saturation = nullptr;
        const std::atomic<float>* motionOn = nullptr;
        const std::atomic<float>* motionRate = nullptr;
        const std::atomic<float>* reverbAmount = nullptr;
        const std::atomic<float>* active = nullptr;
    };

    StarfieldComponent();
    ~StarfieldComponent() override;

    void setInputs (const Inputs& newInputs) { inputs = newInputs; }

    // Delay, reverb and motion panel bounds, in that order.
    void setPanelRects (const std::array<juce::Rectangle<float>, 3>& rects) { panelRects = rects; }

    void visibilityChanged() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;

    // Makes `buffer` an ARGB image of the component's size; true when a new one was made.
    bool ensureBuffer();

    static constexpr int kNumStars = 150, kNumMeteors = 5;
    static constexpr int kFastIntervalMs = 66, kSlowIntervalMs = 100;

private:
    friend struct StarfieldProbe; // test access to the field's state

    struct Star
    {
        float x, y;          // content units
        float vx, vy;        // per step
        float brightness;
        float radius;
        float phase;         // twinkle phase, radians
        float twinkleSpeed;  // radians per step
    };

    struct Meteor
    {
        float x = 0.0f, y = 0.0f, vx = 0.0f, vy = 0.0f, life = 0.0f;
        bool active = false;
    };

    // The published values of one tick, clamped, with the fallbacks for null pointers.
    struct Levels
    {
        float rawEnergy, energy, depth, space, saturation, rate, motionOn, reverb, active;
    };

    Levels readLevels() const;

    // One tick's state update; true when the frame must be rendered again.
    bool advance();
    void setLowPower (bool quiet);
    bool moveStars (float speed, float drift, float stepScale);
    bool moveMeteors (const Levels&, float stepScale);
    float breathOpacity (float energy) const;

    // Draws the current state into `buffer` (StarfieldRendering.cpp).
    void render();
    bool updateBackground (float glowOpacity);
    void restoreBackground (bool whole);
    void drawBackground (juce::uint8 glowAlpha);
    void prepareHaloSprite (float radius, juce::uint32 rgb);
    void drawStars (juce::Graphics&, const Levels&);
    void drawMeteors (juce::Graphics&, const Levels&);

    Inputs inputs;
    std::array<juce::Rectangle<float>, 3> panelRects;

    std::array<Star, kNumStars> stars;
    std::array<Meteor, kNumMeteors> meteors;
    juce::Random meteorRandom; // seeded randomly

    float breathPhase = 0.0f;  // 0..2π
    float tickScale = 4.0f;    // steps per tick: 4 at 15 ticks per second, 6 at 10
    bool lowPower = false;
    float smoothedEnergy = 0.0f;
    float lastEnergy = -1.0f, lastDepth = -1.0f, lastSmoothedEnergy = 0.0f, lastBreath = 0.0f;
    std::array<juce::Point<float>, kNumStars> lastDrawn;

    juce::Image buffer;         // the rendered frame, blitted by paint
    bool bufferHoldsFrame = false; // false for a new buffer, which a render fills whole
    std::vector<juce::Rectangle<int>> drawnAreas; // where the frame in `buffer` differs from `background`
    std::vector<juce::Rectangle<int>> changedArea; // what the last render changed, repainted by the tick
    juce::Image background;     // window colour and central glow, redrawn when the glow's alpha changes
    int backgroundGlowAlpha = -1;
    juce::Image haloSprite;     // one halo at full opacity, centred on its middle pixel
    float haloSpriteRadius = -1.0f;
    juce::uint32 haloSpriteColour = 0;
    juce::Path meteorPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StarfieldComponent)
};
