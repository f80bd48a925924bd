/*
 * Paints one slot of the tray and works out where in the 3D world an item has to stand to look
 * centred in it. Awake finds the picture and the anchor that the other methods read, so it has to
 * run first. GoPos and ItemSpan work alike: they project the picture's corners to the screen and
 * bring the result back into the world at an item's depth. Flash and SetWarning both drive the
 * picture's colour, so a flash ends the warning before it starts.
 */
#include "game/level/UIGameMain_FrameItem.h"

#include <algorithm>
#include <cmath>

#include "hub/EventManager.h"
#include "game/screens/ThemeManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTween.h"
#include "platform/tween/Tween.h"

namespace GameMain::Runtime {

HEAP_COMPONENT_NAMED(UIGameMain_FrameItem, "UIGameMain_FrameItem");

namespace {

// Multiplied into the slot picture: the danger red of a lost level, a softer one for the warning.
constexpr const char* kDangerTint = "#FF5A4F";
constexpr const char* kWarningTint = "#FF9C94";

// The camera that draws `c`'s canvas, or null when it draws as an overlay.
eng::Camera* DrawingCamera(const eng::Component& c) {
    eng::Canvas* canvas = c.gameObject()->GetComponentInParent<eng::Canvas>();
    // The render mode and the camera are read from the root canvas, because a nested canvas is
    // drawn the way its root is.
    eng::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    if (!root || root->renderMode != eng::RenderMode::ScreenSpaceCamera) return nullptr;
    return root->worldCamera.Get();
}

// The slot picture's rectangle (the slot's own without one), or null outside a UI layout.
const eng::RectTransform* PictureRect(const UIGameMain_FrameItem& slot) {
    if (const eng::Image* image = slot.Img_Plus.Get())
        if (const auto* rect = image->gameObject()->GetComponent<eng::RectTransform>()) return rect;
    return slot.gameObject()->GetComponent<eng::RectTransform>();
}

}  // namespace

void UIGameMain_FrameItem::Awake() {
    if (eng::Transform* plus = transform().Find("Plus")) Img_Plus = plus->gameObject()->GetComponent<eng::Image>();
    Tran_GoPos = transform().Find("GoPos");
    if (!Img_Plus) eng::Log::Warning("UIGameMain_FrameItem: slot \"" + gameObject()->name() + "\" has no Image at Plus");
    // Without a hub the slot still works, but theme changes no longer reach it and it is painted
    // only when OnOpen is called directly.
    if (EventManager* hub = EventManager::Instance()) {
        hub->UpdateCurTheme.Add(this, &UIGameMain_FrameItem::OnOpen);
        hub_ = hub;
    }
}

void UIGameMain_FrameItem::Flash() {
    eng::Image* image = Img_Plus.Get();
    if (!image) return;
    // A running warning loops without end on the same colour, so it has to stop before the flash
    // writes to it. This also puts back the scale, which the beat may have left above 1.
    SetWarning(false);
    flash_.Kill();
    image->color = eng::Color::White();
    const eng::Color red = eng::Color::FromHex(kDangerTint);
    // Red comes twice and the second one is held: 0.12 + 0.12 + 0.12 s of tinting, 0.5 s of hold
    // and 0.3 s back to white, 1.16 s in all.
    flash_ = eng::Tween::Sequence()
                 .Append(eng::UiTween::Tint(*image, red, 0.12f))
                 .Append(eng::UiTween::Tint(*image, eng::Color::White(), 0.12f))
                 .Append(eng::UiTween::Tint(*image, red, 0.12f))
                 .AppendInterval(0.5f)
                 .Append(eng::UiTween::Tint(*image, eng::Color::White(), 0.3f))
                 .SetLink(*this);
}

void UIGameMain_FrameItem::SetWarning(bool on) {
    // Asking for the state the slot is already in changes nothing, so repeated calls do not
    // restart the beat.
    if (on == warning_.IsActive()) return;
    warning_.Kill();
    warning_ = eng::TweenHandle{};
    eng::Image* image = Img_Plus.Get();
    if (!image) return;
    // A beat can be stopped halfway, so tint and scale are reset by hand. They are also the values
    // the next beat starts from.
    image->color = eng::Color::White();
    image->transform().SetLocalScale(eng::Vec3{1.0f});
    if (!on) return;
    // Tint and scale run together, 0.35 s out and 0.35 s back, so one full beat takes 0.7 s and
    // the scale swings between 1 and 1.06.
    warning_ = eng::Tween::Sequence()
                   .Append(eng::UiTween::Tint(*image, eng::Color::FromHex(kWarningTint), 0.35f).SetEase(eng::Ease::InOutSine))
                   .Join(eng::Tween::Scale(image->transform(), 1.06f, 0.35f).SetEase(eng::Ease::InOutSine))
                   .SetLoops(-1, eng::LoopType::Yoyo)
                   .SetLink(*this);
}

void UIGameMain_FrameItem::OnDestroy() {
    if (EventManager* hub = hub_.Get()) hub->UpdateCurTheme.Remove(this, &UIGameMain_FrameItem::OnOpen);
}

eng::Vec3 UIGameMain_FrameItem::GoPos() const {
    const eng::Transform* anchor = Tran_GoPos.Get();
    const eng::Vec3 own = anchor ? anchor->position() : transform().position();
    const eng::Camera* camera = DrawingCamera(*this);
    const eng::RectTransform* picture = PictureRect(*this);
    if (!camera || !picture) return own;
    eng::Vec3 corners[4];
    picture->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre wherever the pivot
    // is.
    const eng::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const eng::Vec3 onScreen = camera->WorldToScreenPoint(centre);
    // Only the depth comes from the anchor; the x and y on screen come from the picture.
    const float depth = camera->WorldToScreenPoint(own).z;
    // A depth at or before the near plane gives no visible point to convert back, so the plain
    // anchor position is returned.
    if (depth <= camera->nearClipPlane()) return own;
    return camera->ScreenToWorldPoint({onScreen.x, onScreen.y, depth});
}

float UIGameMain_FrameItem::ItemSpan() const {
    const eng::Camera* camera = DrawingCamera(*this);
    const eng::RectTransform* picture = PictureRect(*this);
    if (!camera || !picture) return 0.0f;
    eng::Vec3 corners[4];
    picture->GetWorldCorners(corners);
    const eng::Vec3 bottomLeft = camera->WorldToScreenPoint(corners[0]);
    const eng::Vec3 topRight = camera->WorldToScreenPoint(corners[2]);
    // The smaller side counts, so a picture 120 by 100 pixels on screen gives 100.
    const float pixels = std::min(std::abs(topRight.x - bottomLeft.x), std::abs(topRight.y - bottomLeft.y));
    // Measured at the item's resting place and not at the canvas, because under a perspective
    // camera the same number of pixels spans more world length farther away.
    const float depth = camera->WorldToScreenPoint(GoPos()).z;
    if (pixels <= 0.0f || depth <= camera->nearClipPlane()) return 0.0f;
    const eng::Vec3 from = camera->ScreenToWorldPoint({bottomLeft.x, bottomLeft.y, depth});
    const eng::Vec3 to = camera->ScreenToWorldPoint({bottomLeft.x + pixels, bottomLeft.y, depth});
    return glm::length(to - from);
}

void UIGameMain_FrameItem::OnOpen() {
    eng::Image* image = Img_Plus.Get();
    if (!image) return;
    if (ThemeManager* themes = ThemeManager::Instance()) image->SetSprite(themes->CurrentItem().Plus);
}

}  // namespace GameMain::Runtime
