#pragma once
// A world with a screen size, input fed by the test, the event system and a root canvas with
// the reference scaler.
#include <gtest/gtest.h>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace ui_test {

using namespace eng;

// Applies injected pointer events at the start of each frame, before the event system.
class TestInputSystem : public WorldSystem {
public:
    void BeginFrame() override { Input::BeginFrame(); }
};

struct UiFixture {
    World world;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

    explicit UiFixture(int width = 1080, int height = 1920) {
        Screen::SetSize(width, height);
        Input::Reset();
        world.AddSystem<TestInputSystem>();
        world.AddSystem<EventSystem>();
        canvas = MakeCanvas("Canvas", 0);
        canvasObject = canvas->gameObject();
    }
    ~UiFixture() { Input::Reset(); }

    Canvas* MakeCanvas(const std::string& name, int order) {
        SceneObject* o = SceneObject::Create(name);
        o->AddComponent<RectTransform>();
        Canvas* c = o->AddComponent<Canvas>();
        c->renderMode = RenderMode::ScreenSpaceOverlay;
        c->sortingOrder = order;
        o->AddComponent<CanvasScaler>();
        return c;
    }

    // A child with a rectangle: anchors, pivot, anchored position and size.
    static RectTransform* Element(Transform& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                                  Vec2 pivot, Vec2 pos, Vec2 size) {
        SceneObject* o = SceneObject::Create(name, &parent);
        RectTransform* rt = o->AddComponent<RectTransform>();
        rt->SetAnchorMin(anchorMin);
        rt->SetAnchorMax(anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(pos);
        return rt;
    }
    // A centred full-size image on `parent`.
    static Image* FullImage(Transform& parent, const std::string& name) {
        RectTransform* rt = Element(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        return rt->gameObject()->AddComponent<Image>();
    }

    // Screen rectangle of an element (through its world corners and its canvas).
    static Rect ScreenRect(RectTransform& rt) {
        Vec3 c[4];
        rt.GetWorldCorners(c);
        Canvas* root = rt.gameObject()->GetComponentInParent<Canvas>()->rootCanvas();
        const Vec2 lo = root->WorldToScreen(c[0]), hi = root->WorldToScreen(c[2]);
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }

    void Frame() { world.Step(1.0f / 60.0f); }
    void Press(Vec2 p) {
        Input::InjectPointer(p, true);
        Frame();
    }
    void MoveTo(Vec2 p) {
        Input::InjectPointer(p, true);
        Frame();
    }
    void Release(Vec2 p) {
        Input::InjectPointer(p, false);
        Frame();
    }
};

}  // namespace ui_test
