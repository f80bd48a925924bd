#pragma once
// The ads SDK's own object in the scene: each frame it moves the SDK's clock on (unscaled
// time) and keeps the full-screen overlay of the ad on screen in step. Made by the SDK.
#include <memory>
#include <string>

#include "platform/ads_sdk/AdTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace eng {

class AdsSdk;
class SceneObject;
class Text;

class AdsSdkDriver : public Component {
public:
    // The overlay draws above every panel.
    static constexpr int kOverlaySortingOrder = 30000;

    // The SDK clears the shared slot when it goes, whichever of the two is destroyed first.
    void Attach(std::shared_ptr<AdsSdk*> sdk) { sdk_ = std::move(sdk); }

    void Update() override;
    void OnDestroy() override;

private:
    void BuildOverlay(AdHandle ad);
    void SyncOverlay();

    AdsSdk* sdk() const { return sdk_ ? *sdk_ : nullptr; }

    std::shared_ptr<AdsSdk*> sdk_;
    Ref<SceneObject> overlay_;
    uint64_t overlayAd_ = 0;
    Ref<SceneObject> countdown_;
    Ref<Text> countdownText_;
    Ref<SceneObject> close_;
};

}  // namespace eng
