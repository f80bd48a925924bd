#pragma once
// One bubble: a small reward badge on the UI layer that rides on a picked item at the upper right
// of its point as the UI camera sees it (a tray slot's corner once the item sits there), and pays its coins with a five-coin
// flight to the gold counter when it is recycled. Bubbles belong to UIBubble, which hands them
// out and takes them back; a bubble is never destroyed.
//
// Out (active, following) from Generate to Recycle; in the pool (inactive, recycle true) else.
#include <functional>

#include "game/board/BubbleNumTable.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace eng {
class Image;
}

namespace GameMain::Runtime {

class InitialObjectItem;
class UIBubble;

class BubbleItem : public eng::Component {
public:
    static void Reflect(eng::Reflector& r);

    // --- life of a bubble ---
    // Rides on `item` showing `bubbleNumTable`'s picture: placed once, activated, then placed
    // again at the end of every frame.
    void Generate(InitialObjectItem* item, UIBubble* uIBubble, const BubbleNumTable& bubbleNumTable);
    // Pays (unless `notGetReward`), stops following, forgets the item and hides.
    void Recycle(bool notGetReward);
    // The coin flight from the bubble to the gold counter; the amount is added when the last
    // coin lands, even if the bubble has been reused by then.
    void GetReward();
    // On the item's point as the UI camera sees it; where it is when the item is gone.
    void ChangeSelfPos();

    static constexpr int kFlyCoins = 5;
    static constexpr float kFlySpeed = 0.5f;
    // Right and up of the item's point, in canvas units: a tray slot is about 125 across, so the
    // badge sits on the slot's corner and leaves the item in view.
    static constexpr float kOffsetUnits = 44.0f;
    // kOffsetUnits in the UI camera's world units (the canvas's scale).
    float Offset() const;

    // --- set in the template ---
    eng::Ref<eng::Image> image;  // shows the reward's picture

    // --- state ---
    eng::Ref<InitialObjectItem> mInitialItem;  // the item ridden on; empty once it is gone
    eng::Ref<UIBubble> owner;                  // the panel that handed it out
    eng::Vec3 itemPos{0.0f};                   // the item's point in the UI camera's world
    eng::Vec3 targetPos{0.0f};                 // where the bubble is put
    bool recycle = true;                       // true exactly while not in use
    BubbleNumTable numTable;                   // the drawn reward

private:
    eng::Routine Follow();
    eng::RoutineHandle follow_;
};

}  // namespace GameMain::Runtime
