/*
 * Drives a repeating pointer over the board's first remaining item and turns a tap into a pick of
 * that item. Update converts the item's place into UI space and calls OpenTargetItem when it has
 * moved far enough; StartAnim places hole, light and finger, OnArrive pulses the light, and the
 * pulse's end starts the next pass. They share TargetPos, the point the current pass was started
 * for. After a pick OnItemClick moves CurItem on, and Update notices the jump and restarts the
 * pass.
 */
#include "game/screens/Guide_ClickItem.h"
#include "platform/render/Highlighter.h"
#include "platform/core/Time.h"

#include "framework/AudioExtend.h"
#include "framework/UIManager.h"
#include "game/board/InitialObjectItem.h"
#include "game/board/InitialObjectManager.h"
#include "game/data/QelData.h"
#include "game/data/ValueData.h"
#include "game/screens/HollowOutMask.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenOptions.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace GameMain::Runtime {

namespace {

// Distances stay squared to spare the root: kFollowSquared, 0.05, is a move of about 0.22 units.
float LengthSquared(eng::Vec3 v) { return v.x * v.x + v.y * v.y + v.z * v.z; }

}  // namespace

void Guide_ClickItem::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("mask", &Guide_ClickItem::mask);
    r.Ref("finger", &Guide_ClickItem::finger);
    r.Ref("Light", &Guide_ClickItem::Light);
    r.Ref("Tran_Target", &Guide_ClickItem::Tran_Target);
    r.Ref("Btn_Item", &Guide_ClickItem::Btn_Item);
}

void Guide_ClickItem::Init() {
    Qel::UIBase::Init();
    if (eng::Transform* f = finger.Get()) InitFingPos = f->position();
    // The handler holds a reference, not the raw pointer, so a tap after the panel is destroyed
    // finds nothing to call.
    eng::Ref<Guide_ClickItem> self = ref<Guide_ClickItem>();
    if (eng::Button* button = Btn_Item.Get()) Qel::AudioExtend::AddButtonEvent(button, [self] {
        if (Guide_ClickItem* guide = self.Get()) guide->OnItemClick();
    });
}

void Guide_ClickItem::OnClose() {
    Qel::UIBase::OnClose();
    s.Kill();
    pulse_.Kill();
}

void Guide_ClickItem::OnOpen() {
    Qel::UIBase::OnOpen();
    shownFor_ = 0.0f;
    if (HollowOutMask* m = mask.Get()) m->SetTarget(nullptr);
    if (eng::Transform* f = finger.Get()) f->gameObject()->SetActive(false);
    if (eng::SceneObject* light = Light.Get()) light->SetActive(false);
}

void Guide_ClickItem::SetAllItesm(InitialObjectManager* _initialObject) {
    initialObject = _initialObject;
    CurItem = FirstRemaining();
}

// Goes through ResidueItem in order and skips references whose item is gone; nullptr also when no
// board was handed over.
InitialObjectItem* Guide_ClickItem::FirstRemaining() const {
    InitialObjectManager* board = initialObject.Get();
    if (!board) return nullptr;
    for (const eng::Ref<InitialObjectItem>& item : board->ResidueItem)
        if (InitialObjectItem* live = item.Get()) return live;
    return nullptr;
}

void Guide_ClickItem::Update() {
    // With frames of 0.1 s the sum reaches 0.1, 0.2 and 0.3 and returns; at 0.4 it passes
    // kRevealSeconds, and that same frame goes on to place the pointer.
    if (shownFor_ < kRevealSeconds) {
        shownFor_ += eng::Time::deltaTime();
        if (shownFor_ < kRevealSeconds) return;
        if (eng::Transform* f = finger.Get()) f->gameObject()->SetActive(true);
        TargetPos = eng::Vec3{1e9f};  // the first pass starts now, wherever the item lies
    }
    InitialObjectItem* item = CurItem.Get();
    // The pointed item can vanish without a tap (the board cleared or rebuilt): point at what is left.
    if (!item && (item = FirstRemaining())) CurItem = item;
    if (!item) return;
    const eng::Vec3 p = Qel::UIManager::Instance().MainCameraToUICameraPos(item->transform().position());
    // A new screen shape moves the item on the screen and the spotlight's canvas under it.
    const bool newScreen = screenRevision_ != eng::Screen::revision();
    // Stored before the test below, so one screen change restarts the pass once, not every frame.
    screenRevision_ = eng::Screen::revision();
    if (newScreen || LengthSquared(p - TargetPos) > kFollowSquared) OpenTargetItem(p);
}

void Guide_ClickItem::OpenTargetItem(eng::Vec3 UIpos) {
    eng::Transform* target = Tran_Target.Get();
    if (!target) return;
    // Moved first: StartAnim takes both TargetPos and the hole's corners from the marker.
    target->SetPosition(UIpos);
    StartAnim(target);
}

void Guide_ClickItem::StartAnim(eng::Transform* start) {
    if (!start) return;
    Tran_Target = start;
    // A slide still running would pull the same finger towards the old place.
    s.Kill();
    eng::SceneObject* light = Light.Get();
    if (light) light->SetActive(false);
    if (HollowOutMask* m = mask.Get()) m->SetTarget(start->gameObject()->GetComponent<eng::RectTransform>());
    TargetPos = start->position();
    eng::Transform* f = finger.Get();
    if (!f) return;
    // For a target at (2, 3) the finger starts at (3, 2) and keeps its own depth.
    InitFingPos = {TargetPos.x + 1.0f, TargetPos.y - 1.0f, f->position().z};
    f->SetPosition(InitFingPos);
    if (light) light->transform().SetPosition(TargetPos);
    const eng::Vec3 end = light ? light->transform().position() : TargetPos;
    eng::Ref<Guide_ClickItem> self = ref<Guide_ClickItem>();
    s = eng::Tween::Move(*f, end, kFingerSeconds).SetEase(eng::Ease::OutQuad).OnComplete([self] {
        if (Guide_ClickItem* guide = self.Get()) guide->OnArrive();
    });
    s.SetLink(*this);
}

void Guide_ClickItem::OnArrive() {
    // Without a light there is no pulse, and so no repeat: the finger rests until Update starts
    // another pass.
    eng::SceneObject* light = Light.Get();
    if (!light) return;
    light->SetActive(true);
    eng::Transform& t = light->transform();
    // Three yoyo loops run from 1 to 1.3, back to 1 and up to 1.3 again, so the light ends
    // enlarged; without this reset the next pulse would have nothing to grow.
    t.SetLocalScale(eng::Vec3{1.0f});
    pulse_.Kill();
    // The fingertip stays on the item while the light pulses; then the next pass, if the item
    // is still where this one began.
    eng::Ref<Guide_ClickItem> self = ref<Guide_ClickItem>();
    pulse_ = eng::Tween::Scale(t, kPulseScale, kPulseSeconds)
                 .SetEase(eng::Ease::Linear)
                 .SetLoops(kPulseLoops, eng::LoopType::Yoyo)
                 .OnComplete([self] {
                     Guide_ClickItem* guide = self.Get();
                     if (!guide) return;
                     eng::SceneObject* lit = guide->Light.Get();
                     if (lit) lit->SetActive(false);
                     if (lit && LengthSquared(lit->transform().position() - guide->TargetPos) < kArrivedSquared)
                         guide->StartAnim(guide->Tran_Target.Get());
                 });
}

void Guide_ClickItem::OnItemClick() {
    InitialObjectManager* board = initialObject.Get();
    if (!board) return;
    // A cleared pointer would reach the board as a null pick; offer what is left instead.
    InitialObjectItem* item = CurItem.Get();
    if (!item) item = FirstRemaining();
    if (!item) return;
    // Lit as a pressed item is; the flight into the tray fades the outline.
    if (eng::Highlighter* outline = item->highlight()) outline->On(InitialObjectItem::OutlineColor());
    board->ClickModelUp(item);
    // Asked after the pick, so the answer reflects the board as the pick left it.
    if (InitialObjectItem* next = FirstRemaining()) {
        CurItem = next;
        return;
    }
    CurItem.Reset();
    ValueData::SetCurrentSelectedLevel(0);
    Qel::QelData::CompeletedGuide(kGuide);
    Qel::UIManager::Instance().CloseCanvas(this);
}

}  // namespace GameMain::Runtime
