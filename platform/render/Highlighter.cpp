/*
 * Registers each highlighter for its lifetime and keeps a strength that On sets to 1, Off sets to
 * 0, and FadeOut leaves for Update to lower frame by frame.
 */
#include "platform/render/Highlighter.h"

#include <algorithm>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/render/RenderRegistry_internal.h"

namespace eng {

HEAP_COMPONENT(Highlighter);

Highlighter::Highlighter() { RenderRegistry::highlighters().push_back(this); }

Highlighter::~Highlighter() { RenderRegistry::Remove(RenderRegistry::highlighters(), this); }

void Highlighter::Reflect(Reflector& r) { r.Field("color", &Highlighter::color_); }

void Highlighter::On(Color color) {
    color_ = color;
    strength_ = 1.0f;
    fadeSeconds_ = 0.0f;
}

void Highlighter::Off() {
    strength_ = 0.0f;
    fadeSeconds_ = 0.0f;
}

void Highlighter::FadeOut(float seconds) {
    if (strength_ <= 0.0f || seconds <= 0.0f) {
        Off();
        return;
    }
    fadeSeconds_ = seconds;
}

void Highlighter::Update() {
    if (fadeSeconds_ <= 0.0f) return;
    // With a 0.25 second fade, a 0.05 second frame takes 0.2 off; the clamp stops a long frame
    // from pushing the strength below 0.
    strength_ = std::max(0.0f, strength_ - Time::deltaTime() / fadeSeconds_);
    if (strength_ <= 0.0f) Off();
}

}  // namespace eng
