#pragma once
// The prop offer: a popup that offers one prop of a kind the player has run out of, for
// GetAddNum coins or for a rewarded video. The video button shows at once; the close and buy
// buttons fade in after a second. Opened as a popup with no argument, then told what to offer
// through OpenTime, OpenReset, OpenExplode or OpenUndo. Pauses a running level while it is open.
#include "framework/UIBase.h"
#include "game/board/RewardType.h"
#include "platform/core/Resources.h"
#include "platform/render/Sprite.h"
#include "platform/tween/TweenHandle.h"

namespace eng {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace eng

namespace GameMain::Runtime {

class UIGetProp : public Qel::UIBase {
public:
    static void Reflect(eng::Reflector& r);
    void OnDestroy() override;

    // --- the panel ---
    // Creation: the two fading groups, the price, registers as pausing, binds the buttons.
    void Init() override;
    // Every open: close and buy buttons hidden, buy usable, its picture by the coins, fade-in.
    void OnOpen() override;
    using Qel::UIBase::OnOpen;

    // --- what is on offer (right after the popup opened); `_num` is only shown ---
    void OpenTime(int _num);
    void OpenReset(int _num);
    void OpenExplode(int _num);
    void OpenUndo(int _num);
    // Opens the popup offering one prop of `kind` (a reward's pay-out); nullptr when it cannot open.
    static UIGetProp* OfferOne(RewardType kind);

    // --- buttons ---
    // With at least GetAddNum coins: one prop for GetAddNum coins, then closes. Else nothing.
    void OnGoldClick();
    // A rewarded video; once watched, one prop and the popup closes.
    void OnVoideClick();
    void OnCloseClick();

    // Adds `num` to the stock of the prop on offer (nothing for any other kind).
    void AddProp(int num);

    // --- set in the template ---
    eng::Ref<eng::Button> Btn_Voide, Btn_Gold, Btn_Close;
    eng::Ref<eng::Image> Img_Icon;
    eng::Ref<eng::Text> Text_Title, Text_Tip, Text_AddNum, Text_GetProp;
    eng::AssetRef<eng::Sprite> Sprite_Time, Sprite_Reset, Sprite_Explode, Sprite_Undo;
    eng::AssetRef<eng::Sprite> Sprite_Ligth, Sprite_Black;  // buy button: affordable, not

    // --- state ---
    RewardType mPropType = RewardType::empty;
    eng::TweenHandle QuitSeq;               // the fade-in of the close and buy buttons
    eng::Ref<eng::CanvasGroup> QuitCG, GoldGet;  // on Btn_Close and Btn_Gold

    static constexpr int GetAddNum = 2000;  // coins for one prop
    static constexpr float kFadeDelay = 1.0f;
    static constexpr float kFadeSeconds = 1.0f;
    static constexpr const char* kTitleCode = "10051";
    static constexpr const char* kTimeTipCode = "20006";
    static constexpr const char* kPropTipCode = "20005";

private:
    void Offer(RewardType type, const eng::AssetRef<eng::Sprite>& picture, const char* tipCode, int num);
};

}  // namespace GameMain::Runtime
