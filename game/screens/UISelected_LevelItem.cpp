/*
 * Runs one carousel card from set-up to destruction. OnInit fills in the picture, label and lock
 * state and records the owner, which the card needs before it can borrow or return models. MovePos
 * then drives each slide, and its ending either starts the model drop or hands the set back.
 * Meanwhile LateUpdate keeps the padlock placed from the carrier the card hangs on, so no caller
 * has to report which slot it is in.
 */
#include "game/screens/UISelected_LevelItem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/AudioExtend.h"
#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "hub/EventManager.h"
#include "game/screens/ThemeManager.h"
#include "game/screens/UISelectedLevel.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/core/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(UISelected_LevelItem);

void UISelected_LevelItem::Reflect(eng::Reflector& r) {
    r.Ref("Text_level", &UISelected_LevelItem::Text_level);
    r.Ref("Img_Theme", &UISelected_LevelItem::Img_Theme);
    r.Ref("Unlock", &UISelected_LevelItem::Unlock);
    r.Ref("NotUnlock", &UISelected_LevelItem::NotUnlock);
    r.Ref("Img_Lock", &UISelected_LevelItem::Img_Lock);
    r.Ref("Text_Lock", &UISelected_LevelItem::Text_Lock);
    r.Ref("Btn_Theme", &UISelected_LevelItem::Btn_Theme);
    r.Ref("Tran_Dropdown", &UISelected_LevelItem::Tran_Dropdown);
    r.Ref("Model2DPos", &UISelected_LevelItem::Model2DPos);
}

// The padlock's template position has to be read here, before PlaceLock first overwrites it;
// PlaceLock returns to it whenever the card is in the middle.
void UISelected_LevelItem::Awake() {
    if (const eng::Transform* lock = Img_Lock.Get()) lockHome_ = lock->localPosition();
    if (eng::Button* button = Btn_Theme.Get()) {
        // The click handler holds a Ref and looks the card up on each click, so a click arriving
        // after the card is gone does nothing.
        eng::Ref<UISelected_LevelItem> self = ref<UISelected_LevelItem>();
        Qel::AudioExtend::AddButtonEvent(button, [self] {
            if (UISelected_LevelItem* card = self.Get()) card->OnThemeClick();
        });
    }
}

void UISelected_LevelItem::OnEnable() {
    if (EventManager* hub = EventManager::Instance()) {
        hub->UpdateCurTheme.Add(this, &UISelected_LevelItem::ChangeBg);
        // Kept so that OnDisable unsubscribes from this same hub, whatever Instance() returns by
        // then.
        hub_ = hub;
    }
}

void UISelected_LevelItem::OnDisable() {
    if (EventManager* hub = hub_.Get()) hub->UpdateCurTheme.Remove(this, &UISelected_LevelItem::ChangeBg);
    hub_.Reset();
}

// The owner's type is written with its full namespace because the member UISelectedLevel hides the
// class name inside this class.
void UISelected_LevelItem::OnInit(int _level, bool unlock, ::GameMain::Runtime::UISelectedLevel* uISelected) {
    if (eng::Image* picture = Img_Theme.Get()) picture->SetSprite(ThemeManager::Instance()->CurrentItem().Falt_BG);
    // Set before ShowLevel, which builds the label from level_.
    level_ = _level;
    ShowLevel();
    if (eng::SceneObject* cover = Unlock.Get()) cover->SetActive(unlock);
    if (eng::SceneObject* face = NotUnlock.Get()) face->SetActive(!unlock);
    UISelectedLevel = uISelected;
}

// The active face stands for "not locked", so OnInit must have run first. A card that already
// holds a set keeps it and replays the drop instead of borrowing a second one.
void UISelected_LevelItem::CreateModel2D() {
    eng::SceneObject* face = NotUnlock.Get();
    if (!face || !face->activeSelf()) return;
    if (model2D.empty()) {
        ::GameMain::Runtime::UISelectedLevel* owner = UISelectedLevel.Get();
        eng::Transform* parent = Tran_Dropdown.Get();
        if (!owner || !parent) return;
        model2D = owner->GetModel2D(*parent);
    }
    // Ends a drop still in progress, so two routines never place the same models at once.
    enumerator.Stop();
    enumerator = StartRoutine(DropDownModel(model2D));
}

eng::Routine UISelected_LevelItem::DropDownModel(std::vector<eng::Ref<eng::SceneObject>> games) {
    for (const eng::Ref<eng::SceneObject>& game : games) {
        co_await eng::WaitForSeconds{kDropStepSeconds};
        eng::SceneObject* model = game.Get();
        if (!model) continue;
        eng::Transform* spot = nullptr;
        if (!Model2DPos.empty()) spot = Model2DPos[eng::Random::Range(0, static_cast<int>(Model2DPos.size()))].Get();
        // With no spawn points, or an empty entry, the model starts at its parent's position.
        if (!spot) spot = Tran_Dropdown.Get();
        if (spot) model->transform().SetPosition(spot->position());
        model->SetActive(true);
    }
}

void UISelected_LevelItem::LateUpdate() { PlaceLock(); }

void UISelected_LevelItem::PlaceLock() {
    eng::Transform* lock = Img_Lock.Get();
    const eng::SceneObject* cover = Unlock.Get();
    if (!lock || !cover || !cover->activeSelf()) return;
    const eng::Transform* carrier = transform().parent();
    // Side cards are recognised by the carrier's local x, with 1 unit of tolerance around the
    // centre. MovePos changes the parent before gliding, so the padlock switches style at the
    // start of a move.
    const bool aside = carrier && std::abs(carrier->localPosition().x) > 1.0f;
    // The hint is wrong exactly when its active state equals `aside`; SetActive is called only
    // then, not every frame.
    if (eng::SceneObject* hint = Text_Lock.Get(); hint && hint->activeSelf() == aside) hint->SetActive(!aside);
    lock->SetLocalPosition(aside ? eng::Vec3{VisibleMiddle(), kSideLockY, lockHome_.z} : lockHome_);
    lock->SetLocalScale(eng::Vec3{aside ? kSideLockScale : 1.0f});
}

// Projects the card's two edges to screen x, clips them to the screen and maps the middle of the
// visible span back to card units. For example, edges at -400 and 200 on a 1080-wide screen leave
// 0 to 200 visible; its middle, 100, lies 500/600 across, giving x = 200, which is clamped to 192
// so the padlock stays within the card.
float UISelected_LevelItem::VisibleMiddle() const {
    eng::Canvas* canvas = gameObject()->GetComponentInParent<eng::Canvas>();
    if (canvas) canvas = canvas->rootCanvas();
    if (!canvas) return 0.0f;
    const float left = canvas->WorldToScreen(transform().TransformPoint({-kCardHalfWidth, 0.0f, 0.0f})).x;
    const float right = canvas->WorldToScreen(transform().TransformPoint({kCardHalfWidth, 0.0f, 0.0f})).x;
    const float width = static_cast<float>(eng::Screen::width());
    const float lo = std::clamp(std::min(left, right), 0.0f, width), hi = std::clamp(std::max(left, right), 0.0f, width);
    // Nothing visible, or a card squeezed to almost no width, would make the division below
    // meaningless.
    if (hi <= lo || std::abs(right - left) < 1e-3f) return 0.0f;
    const float across = ((lo + hi) * 0.5f - left) / (right - left);
    const float reach = kCardHalfWidth - kSideLockHalfWidth;
    return std::clamp(-kCardHalfWidth + across * 2.0f * kCardHalfWidth, -reach, reach);
}

void UISelected_LevelItem::MovePos(eng::Transform& Tran, bool bo, std::function<void()> act) {
    // Keeping the world pose avoids a jump, but leaves a local scale relative to the new carrier;
    // the tween to 1 then ends at the carrier's own size.
    transform().SetParent(&Tran, true);
    // The side carriers are smaller: the card grows or shrinks to its carrier on the way.
    eng::Tween::Scale(transform(), eng::Vec3{1.0f}, kMoveSeconds);
    eng::Ref<UISelected_LevelItem> self = ref<UISelected_LevelItem>();
    // Linked to this card's transform: a card destroyed on the way never runs the ending.
    eng::Tween::Move(transform(), Tran.position(), kMoveSeconds).OnComplete([self, bo, act = std::move(act)] {
        UISelected_LevelItem* card = self.Get();
        if (!card) return;
        if (bo) {
            card->CreateModel2D();
        } else if (!card->model2D.empty()) {
            if (::GameMain::Runtime::UISelectedLevel* owner = card->UISelectedLevel.Get()) owner->Recycle(card->model2D);
            card->model2D.clear();
        }
        if (act) act();
    });
}

void UISelected_LevelItem::DestortGo() {
    // The set goes back first because it hangs under Tran_Dropdown and belongs to the owner's
    // pool, not to this card.
    if (!model2D.empty()) {
        if (::GameMain::Runtime::UISelectedLevel* owner = UISelectedLevel.Get()) owner->Recycle(model2D);
        model2D.clear();
    }
    enumerator.Stop();
    eng::SceneObject::Destroy(gameObject());
}

void UISelected_LevelItem::ChangeBg() {
    if (!gameObject()->activeSelf()) return;
    if (eng::Image* picture = Img_Theme.Get()) picture->SetSprite(ThemeManager::Instance()->CurrentItem().Falt_BG);
}

void UISelected_LevelItem::ShowLevel() {
    Qel::LanguageManager* language = Qel::LanguageManager::Instance();
    if (eng::Text* label = Text_level.Get(); label && language) label->text = language->GetText(kLevelCode, std::to_string(level_));
}

void UISelected_LevelItem::OnThemeClick() { Qel::UIManager::Instance().OpenCanvas("UITheme", {}); }

}  // namespace GameMain::Runtime
