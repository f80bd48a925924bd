#pragma once
// The gold claim: shows a coin amount and pays it once the player has pressed claim and watched
// an ad to its end (a rewarded video when IsRV, else an interstitial); 15 coins fly to the
// counter and the coins are added when the last one lands, then the panel closes. A quit button
// fades in after a second and leaves without coins.
//
// Open it as a popup (PopupOpenCanvas with the amount, a float) or queued (OpenCanvas with a
// one-element list); call SetRV(true) right after the open returns for a claim after a video
// (it shows the video badge and hint too), and read Getsucceed in the close callback. Once the pay-out has started the quit button does nothing, so the coins are paid and
// the panel closed exactly once.
#include <optional>

#include "framework/UIBase.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace eng {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace eng

namespace GameMain::Runtime {

class GetGoldPanel : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);
    // Creation: takes the quit button's canvas group, starts the light's pulse.
    void Awake() override;
    void OnDestroy() override;
    // First open: pausing registration, the base set-up, the two buttons.
    void Init() override;
    // Each open: the amount, the claim button usable, the quit button fading in.
    void OnOpen(const Qel::UIArgs& obj) override;
    using Qel::UIBase::OnOpen;

    // The claim mode, with the video badge and hint shown only for a video.
    void SetRV(bool isrv);
    // Claim: the ad, then the pay-out. With no ad to show a tip says so and the button stays usable.
    void GetBtnClick();
    // Leave without the coins (ignored once the pay-out has started).
    void QuitClick();

    static constexpr int kCoins = 15;
    static constexpr float kFlySpeed = 0.5f;
    static constexpr float kQuitDelay = 1.0f;  // seconds fully transparent
    static constexpr float kQuitFade = 1.0f;   // seconds fading in
    static constexpr float kLightScale = 0.8f;
    static constexpr float kLightSeconds = 0.7f;

    // --- state read by openers ---
    bool Getsucceed = false;  // the pay-out has started
    bool IsRV = false;        // claim after a rewarded video; reset by every open; set with SetRV
    float value = 0;          // the amount

    // --- set in the template ---
    eng::Ref<eng::Image> RVImage;  // the video badge on the claim button
    eng::Ref<eng::Text> Text_Tip;  // "watch a video to collect", under the amount
    eng::Ref<eng::Button> getBtn;
    eng::Ref<eng::Button> QuitBtn;
    eng::Ref<eng::Text> valueText;
    eng::Ref<eng::Transform> MainImg;  // where the coins start
    eng::Ref<eng::Image> Img_Light;

    eng::Ref<eng::CanvasGroup> QuitBtnCanvas;  // from QuitBtn at creation
    eng::TweenHandle BtnQuit;                  // the quit button's running fade

private:
    // The ad's close action: the flight, then the coins and the close.
    void Payout();
    // The claim button's label ("Text" under getBtn), or nullptr.
    eng::RectTransform* ClaimLabel() const;
    std::optional<float> claimLabelX_;  // its place beside the badge, as the template has it
    eng::TweenHandle lightPulse_;
    int openCount_ = 0;         // tells a late answer which opening it belongs to
    bool quitPressed_ = false;  // this opening is already closing
};

}  // namespace GameMain::Runtime
