#pragma once
// Short floating messages: each tip starts 400 pixels under the top of the screen, fades out
// over 1 s and rises to 100 pixels under the top over 3 s, then returns to the pool. Seven
// tips are made up front; an eighth showing at once gets a new one that stays in the pool.
// The tip layer sits on a screen-overlay canvas (world units are screen pixels), is active
// while a tip shows, and is reached through UITip::Instance().
#include <deque>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace eng {
class SceneObject;
}

namespace Qel {

class UITip : public eng::Component {
public:
    // Creation: becomes the instance, places the start and end heights from the screen size,
    // loads "Uitip_Text" and makes the pool.
    void Awake() override;

    // The most recently made tip layer, or nullptr.
    static UITip* Instance() { return _instance.Get(); }
    // A tip layer on its own overlay canvas, drawn over every panel (sorting order `order`).
    static UITip* CreateLayer(int order = 1000);

    // --- showing ---
    // Shows one message; returns the layer.
    UITip* Open(const std::string& ob);
    // Shows one message on the instance, making the layer first when there is none yet.
    static void Show(const std::string& text);
    // Hides the layer (its tips keep running); returns the layer.
    UITip* Close();

    static constexpr int kPoolSize = 7;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr float kRiseSeconds = 3.0f;

    eng::SceneObject* Go_UItip = nullptr;  // the tip template (owned by the resource cache)
    eng::Vec3 TextInitPos{0, 620, 0};
    eng::Vec3 TextTargetPos{0, 620, 0};
    std::deque<eng::Ref<eng::SceneObject>> InitTipQueue;  // idle tips
    std::deque<eng::Ref<eng::SceneObject>> CurTipQueue;   // showing, oldest first

private:
    eng::SceneObject* MakeTip();
    void TipDone();
    static inline eng::Ref<UITip> _instance;
};

}  // namespace Qel
