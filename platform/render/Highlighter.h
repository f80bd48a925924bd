#pragma once
// The outline around an object's renderers (its own and its children's): steady on in a colour,
// off at once, or fading out. The outline is drawn 4 pixels wide at a 960-pixel-high screen,
// scaled with the screen height, around the silhouette on top of the scene.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace eng {

class Highlighter : public Component {
public:
    // The lifted item's outline colour (ART: #37E65A).
    static Color DefaultColor() { return Color::FromHex("#37E65A"); }
    static constexpr float kDefaultFadeSeconds = 0.25f;
    static constexpr float kWidthPixelsAt960 = 4.0f;

    Highlighter();
    ~Highlighter() override;
    static void Reflect(Reflector& r);

    // --- switching ---
    // Steady on at once, in `color`.
    void On(Color color);
    // Off at once.
    void Off();
    // From the current strength to off over `seconds` of game time; off at once when not on.
    void FadeOut(float seconds = kDefaultFadeSeconds);

    // --- state ---
    bool isOn() const { return strength_ > 0.0f; }
    bool isFading() const { return fadeSeconds_ > 0.0f && strength_ > 0.0f; }
    Color color() const { return color_; }
    // 1 while steady on, falling to 0 during a fade.
    float strength() const { return strength_; }
    // The colour drawn now (alpha scaled by the strength).
    Color drawnColor() const { return {color_.r, color_.g, color_.b, color_.a * strength_}; }

    void Update() override;

private:
    Color color_ = DefaultColor();
    float strength_ = 0.0f;
    float fadeSeconds_ = 0.0f;  // > 0 while fading
};

}  // namespace eng
