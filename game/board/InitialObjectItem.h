#pragma once
// One item of the level, on the board or in the tray: its physics (a convex hull body that falls
// and heaps), the size normalisation its template goes through, the press outline, following the
// finger while lifted, and every animation an item plays (into the tray, between slots, merge,
// growth, explosion, back to the board, the push to the middle). Lives on the root of every
// item template; the board makes the instances and owns them.
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenOptions.h"

namespace eng {
class Highlighter;
class MeshCollider;
class Rigidbody;
}  // namespace eng

namespace GameMain::Runtime {

class BubbleItem;

class InitialObjectManager;

class InitialObjectItem : public eng::Component {
public:
    using Action = std::function<void()>;
    static void Reflect(eng::Reflector& r);

    // --- what it is ---
    // The kind name (kind followed by the template's name); items merge when these are equal.
    const std::string& ModelName() const { return mModelName; }
    // The board of the level road (the game flow's), or nullptr without one.
    InitialObjectManager* InitManager() const;

    // --- set-up, on the template (the board calls it three times per chosen template) ---
    // Sets the kind name and scales the template by its measured size; the factors compound.
    void OnInit(const std::string& _name, eng::Vec3 _initRotate);

    // --- on the board ---
    // Lifts to height selctedPos and outlines it in green; it then follows its target.
    void PointDown(float selctedPos);
    // Outline off, gravity and rotation back: it falls onto the heap again.
    void ShiftOut();
    // An impulse towards `position` in the horizontal plane (nothing on the tutorial level).
    void GatherTogether(eng::Vec3 position);

    // --- into and through the tray (each kind of animation stops its older one) ---
    // Shrinks to minScale, flies to `target` in 0.3 s and turns back upright; `act` after 0.5 s.
    void PointUp(eng::Vec3 target, Action act);
    void DOMovePos(eng::Vec3 v, float time, Action act);  // world position, linear
    void DOScale(eng::Vec3 v, float time, eng::Ease ease, Action act);
    void DORotate(eng::Vec3 v, float time, eng::RotateMode mode, bool local, Action act);
    // Flies to `v` in 0.3 s, then leaves the level (which may win it) and is destroyed.
    void MergoModel(eng::Vec3 v, Action act);
    // Grows to 1.3 in 0.2 s, leaves the level, and is destroyed 0.1 s later.
    void Mgnify();
    // Leaves the level and is destroyed at once.
    void ExplodeModel();
    // The undo: back to its board size, up 2, over the gather point, then falls onto the heap.
    void OnRepealClick();

    // --- ending ---
    void Clear();            // destroys the item
    void GetBubbleReward();  // counts the reward mark once

    // --- hooks ---
    void Awake() override;
    void Update() override;
    // Left every camera's view: drops in again from above the box (InitialObjectManager::ReentryPoint).
    void OnBecameInvisible() override;

    // --- state, read by the board, the tray and tests ---
    bool selected() const { return mSelected; }
    eng::Vec3 target() const { return TragetVect; }
    eng::Rigidbody* body() const { return mRigidbody.Get(); }
    eng::Highlighter* highlight() const { return Highlightable.Get(); }
    // The outline of a pressed item: green #37E65A.
    static eng::Color OutlineColor() { return {0x37 / 255.0f, 0xE6 / 255.0f, 0x5A / 255.0f, 1.0f}; }
    // The colour most of its surface has (its mesh's commonest vertex colour); white without a mesh.
    eng::Color KindColor() const;
    // Local Euler angles it was made with; the pick turns it back to them.
    eng::Vec3 initRotate() const { return InitRotate; }

    // Public settings: a template may carry its own; instances copy them.
    float InitScale = 0.8f;       // uniform scale on the board
    float minScale = 0.7f;        // uniform scale in the tray
    float minVolume = 0.18f;      // below this measured volume the item is made larger
    eng::Vec3 ModelSize{0.0f};    // the measured size of the mesh
    bool ExitBubble = false;      // the reward mark, taken at the pick
    eng::Ref<BubbleItem> mBubble;  // the bubble riding on a marked item until it pays

    // The smoothing of a lifted item: a squared distance within which it snaps to its target.
    static constexpr float kSnapDistanceSquared = 0.05f;

private:
    eng::Ref<eng::Rigidbody> mRigidbody;
    eng::Ref<eng::MeshCollider> mesc;
    eng::Ref<eng::Highlighter> Highlightable;
    // True while lifted: Update moves it towards TragetVect.
    bool mSelected = false;
    eng::Vec3 InitRotate{0.0f};   // local Euler angles it was made with
    eng::Vec3 TragetVect{0.0f};
    eng::Vec3 RefVect{0.0f};      // velocity carried by the smoothing
    std::string mModelName = "321";
    eng::TweenHandle SeqMove, SeqScale, SeqRotate, SeqPointUp;
};

}  // namespace GameMain::Runtime
