#pragma once
// The first-level tutorial: a dark mask with a hole over one item, a finger that slides onto it
// again and again under a pulsing light, and a button over the hole whose tap picks exactly that
// item. The board opens it by name and hands itself over; when the board is empty the tutorial
// is marked done, the stored level is set to 0 and the guide closes.
#include "framework/UIBase.h"
#include "game/board/ItemGuide.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace eng {
class Button;
class SceneObject;
class Transform;
}  // namespace eng

namespace GameMain::Runtime {

class HollowOutMask;
class InitialObjectItem;
class InitialObjectManager;

class Guide_ClickItem : public Qel::UIBase, public ItemGuide {
public:
    static void Reflect(eng::Reflector& r);

    // --- the panel ---
    // Once: remembers the finger's place and binds Btn_Item (with the click sound).
    void Init() override;
    void OnClose() override;
    // Starts dark: the hole opens kRevealSeconds later, once the level screen is up.
    void OnOpen() override;
    // Keeps the pointer on the item while it falls and jumps to the next after a pick.
    void Update() override;

    // --- the board ---
    // Remembers the board and points at its first remaining item.
    void SetAllItesm(InitialObjectManager* _initialObject) override;
    // The tap on the hole: the pointed item goes to the tray as a normal pick would send it.
    void OnItemClick();

    // --- the pointer ---
    // Puts the target marker at UI world point `UIpos` and starts a pass there.
    void OpenTargetItem(eng::Vec3 UIpos);
    // One pass: the hole and the light on `start`, the finger sliding in from its lower right.
    void StartAnim(eng::Transform* start);

    // --- set in the template ---
    eng::Ref<HollowOutMask> mask;
    eng::Ref<eng::Transform> finger;
    eng::Ref<eng::SceneObject> Light;
    eng::Ref<eng::Transform> Tran_Target;
    eng::Ref<eng::Button> Btn_Item;

    // --- state, read by tests ---
    InitialObjectItem* CurrentItem() const { return CurItem.Get(); }
    eng::Vec3 InitFingPos{0.0f};
    eng::Vec3 TargetPos{0.0f};
    unsigned screenRevision_ = 0;  // Screen::revision() the spotlight was placed for

    static constexpr float kFollowSquared = 0.05f;   // item moves beyond this restart the pass
    static constexpr float kArrivedSquared = 0.1f;   // the light still where the pass started
    static constexpr float kFingerSeconds = 1.0f;
    static constexpr float kPulseScale = 1.3f;
    static constexpr float kPulseSeconds = 0.2f;
    static constexpr int kPulseLoops = 3;
    static constexpr int kGuide = 1;
    // No hole before this: the screen the player came from is still fading out behind it.
    static constexpr float kRevealSeconds = 0.35f;

private:
    void OnArrive();
    // The first item still on the board, or nullptr.
    InitialObjectItem* FirstRemaining() const;

    eng::TweenHandle s;
    eng::TweenHandle pulse_;
    float shownFor_ = 0.0f;  // seconds since the panel opened
    eng::Ref<InitialObjectManager> initialObject;
    eng::Ref<InitialObjectItem> CurItem;
};

}  // namespace GameMain::Runtime
