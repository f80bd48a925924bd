#pragma once
// The level result, won or lost. A won level pays AssetsCloseAnAccount's HaploidReward through a
// coin flight (or 2, 3 or 4 times it after a rewarded video rolls the multiplier strip), then
// leads through the prize wheel and, when a daily task is ready, the daily tasks panel to the
// next level. A lost level offers a retry, or a rewarded video that pays the base reward and
// retries. From level 3 on the next level and the retry stand behind an interstitial.
//
// Each path makes the buttons unusable at its first press; a failed video gives them back. An
// interstitial that cannot be shown (none loaded, the show failed) lets the player on without
// it: with no fill the panel would otherwise never let anyone past level 3. When the ad service
// never answers (the ads SDK has not initialised, so the request was dropped), the panel waits
// kNoAnswerSeconds and then goes on the same way, or gives the buttons back after a video
// request, so the player is never held here.
#include <functional>
#include <memory>
#include <vector>

#include "framework/UIBase.h"
#include "game/rewards/AdAsk.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/tween/TweenHandle.h"

namespace eng {
class Button;
class Image;
class ParticleSystem;
class RectTransform;
class SceneObject;
class Text;
}  // namespace eng
namespace Qel {
class TweenerCanvasGroup;
}

namespace GameMain::Runtime {

class AssetsCloseAnAccount;

class UICloseAnAccount : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);
    // Creation: the asset, the three buttons, the fades, pausing registration, the fail picture turning.
    void Awake() override;
    void OnDestroy() override;
    // Each open: the outcome's look, buttons and sound, the base reward, one more game counted.
    void OnOpen() override;
    using Qel::UIBase::OnOpen;
    void ChangeLanguage() override;

    // --- the three paths ---
    void OnNextClick();
    void OnMoreClick();
    void OnResetClick();

    // --- steps ---
    // The coin flight, then the coins, this panel closed, "获得金币", then `act`.
    void ReawrdGold(std::function<void()> act);
    // Closes this panel and opens the prize wheel with one spin.
    void OpDrawPanel();
    // Closes this panel and plays the level again.
    void ResetGame();
    // The multiplier strip: 2 s speeding off, 1 s looping, 3 s settling on MultiplierX.
    void RoLlingAwardPlay();
    void RoLlingAwardLoop();
    void RoLlingAwardEnd();
    // The multiplier draw: 4 or 3 with 2/11 each, otherwise 2.
    static int CaculateMultiple();
    void PalyWinParticle();
    void CloseWinParticle();

    // --- tuning ---
    static constexpr int kFlyCoins = 10;
    static constexpr float kFlySpeed = 0.5f;
    static constexpr int kInterstitialFromLevel = 3;
    static constexpr float kButtonFadeDelay = 2.0f;
    static constexpr float kButtonFadeSeconds = 1.0f;
    static constexpr float kFailTurnSeconds = 10.0f;
    static constexpr float kLoopEndX = -3887.0f;
    static constexpr float kNoAnswerSeconds = AdAsk::kNoAnswerSeconds;
    static constexpr const char* kMoreWinCode = "30255";
    static constexpr const char* kMoreFailCode = "30256";

    // --- set in the template ---
    eng::Ref<eng::SceneObject> GO_Win, GO_Fail;
    std::vector<eng::Ref<eng::Text>> Text_RewardNum;
    eng::Ref<eng::Button> Btn_More, Btn_NextLevel, Btn_Reset;
    eng::Ref<eng::Text> Text_More;  // the video button's label, which names the outcome's offer
    eng::Ref<eng::Image> Img_IconPos;
    eng::Ref<eng::Transform> TranCash;
    eng::Ref<eng::RectTransform> RollingGroup;
    std::vector<eng::Ref<eng::ParticleSystem>> Particles;
    eng::Ref<eng::Image> Img_Fail;

    // --- the strip (positions in the strip's parent) ---
    eng::Vec2 InitGroupPos{-965.0f, -36.0f};
    eng::Vec2 RollingTargetPos{0.0f, 0.0f};  // y from InitGroupPos at creation
    bool IsGroupStop = true;                 // false while the strip rolls
    float StandardGroupX = -1857.8f;         // cell 0 under the pointer
    float SpaceGroupX = 127.5f;              // between two cells
    int MultiplierX = 3;                     // the cell to stop at (multiplier - 1)

    // --- state ---
    int RewardMultiple = 1;
    std::shared_ptr<AssetsCloseAnAccount> AssetDataAccount;
    eng::Ref<Qel::TweenerCanvasGroup> TCGReset, TCGLevelNext;

private:
    void SetButtonsUsable(bool more, bool next, bool reset);
    float BaseReward() const;
    // The coin flight from Img_IconPos to TranCash; `landed` once the last coin is in.
    void FlyCoins(std::function<void()> landed);
    // After the wheel: the daily tasks panel when a task is ready, then the next level.
    void AfterWheel();
    // Closes this panel once per opening.
    void CloseSelf();
    // Asks for an ad; when the service drops the request, `noAnswer` runs kNoAnswerSeconds later.
    void AskAd(bool rewarded, std::function<void()> closed, std::function<void()> failed, std::function<void()> noAnswer);

    eng::TweenHandle SeqRolling;  // the strip's running phase
    eng::TweenHandle failTurn_;
    int openCount_ = 0;           // tells late answers which opening they belong to
    bool closing_ = false;        // this opening has asked to close
};

}  // namespace GameMain::Runtime
