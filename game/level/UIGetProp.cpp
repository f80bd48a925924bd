/*
 * Shows one prop on offer and hands it over once it is paid for with coins or a video has been
 * watched. Init binds the buttons once, OnOpen resets the look on each opening, and one of the
 * Open calls then sets the kind through Offer. Both ways of paying end in AddProp, which reads
 * that kind from mPropType, so the Open call has to come before a press can deliver the right
 * prop.
 */
#include "game/level/UIGetProp.h"

#include <string>

#include "framework/AudioExtend.h"
#include "framework/LanguageManager.h"
#include "framework/UIManager.h"
#include "game/data/ValueData.h"
#include "game/road/LevelRoad.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTween.h"
#include "game/rewards/AdAsk.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(UIGetProp);

namespace {

// Reuses a group already on the button's object and adds one only when there is none. Null when
// the button itself is not set, which OnOpen checks for before fading.
eng::CanvasGroup* GroupOn(const eng::Ref<eng::Button>& button) {
    eng::Button* b = button.Get();
    if (!b) return nullptr;
    eng::SceneObject* object = b->gameObject();
    if (auto* group = object->GetComponent<eng::CanvasGroup>()) return group;
    return object->AddComponent<eng::CanvasGroup>();
}

}  // namespace

void UIGetProp::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("Btn_Voide", &UIGetProp::Btn_Voide);
    r.Ref("Btn_Gold", &UIGetProp::Btn_Gold);
    r.Ref("Btn_Close", &UIGetProp::Btn_Close);
    r.Ref("Img_Icon", &UIGetProp::Img_Icon);
    r.Ref("Text_Title", &UIGetProp::Text_Title);
    r.Ref("Text_Tip", &UIGetProp::Text_Tip);
    r.Ref("Text_AddNum", &UIGetProp::Text_AddNum);
    r.Ref("Text_GetProp", &UIGetProp::Text_GetProp);
    r.Field("Sprite_Time", &UIGetProp::Sprite_Time);
    r.Field("Sprite_Reset", &UIGetProp::Sprite_Reset);
    r.Field("Sprite_Explode", &UIGetProp::Sprite_Explode);
    r.Field("Sprite_Undo", &UIGetProp::Sprite_Undo);
    r.Field("Sprite_Ligth", &UIGetProp::Sprite_Ligth);
    r.Field("Sprite_Black", &UIGetProp::Sprite_Black);
}

void UIGetProp::Init() {
    Qel::UIBase::Init();
    QuitCG = GroupOn(Btn_Close);
    GoldGet = GroupOn(Btn_Gold);
    if (eng::Text* price = Text_GetProp.Get()) price->text = std::to_string(GetAddNum);
    LevelRoad::AddGamePauseUI(this);
    // No kind is on offer yet, and AddProp adds nothing until an Open call has set one.
    mPropType = RewardType::empty;
    eng::Ref<UIGetProp> self = ref<UIGetProp>();
    // The click handler holds a Ref and looks the panel up at the press, so a click that comes
    // after the panel is gone does nothing.
    auto bind = [&self](const eng::Ref<eng::Button>& button, void (UIGetProp::*handler)()) {
        Qel::AudioExtend::AddButtonEvent(button.Get(), [self, handler] {
            if (UIGetProp* panel = self.Get()) (panel->*handler)();
        });
    };
    bind(Btn_Close, &UIGetProp::OnCloseClick);
    bind(Btn_Voide, &UIGetProp::OnVoideClick);
    bind(Btn_Gold, &UIGetProp::OnGoldClick);
}

void UIGetProp::OnDestroy() {
    // Stops the fade before the base class tears the panel down, since its tweens write to the two
    // groups.
    QuitSeq.Kill();
    Qel::UIBase::OnDestroy();
}

void UIGetProp::OnOpen() {
    eng::CanvasGroup* quit = QuitCG.Get();
    eng::CanvasGroup* gold = GoldGet.Get();
    if (quit) quit->alpha = 0;
    if (gold) gold->alpha = 0;
    if (eng::Button* buy = Btn_Gold.Get()) {
        // Both ways of paying switch this button off and Init does not run again, so each opening
        // has to switch it back on.
        buy->interactable = true;
        // The picture only hints at the price: 2000 coins show the lit one, 1999 the dark one. The
        // button stays usable either way, and OnGoldClick checks the coins itself.
        if (auto* picture = buy->GetComponent<eng::Image>())
            picture->sprite = ValueData::gold() >= static_cast<float>(GetAddNum) ? Sprite_Ligth : Sprite_Black;
    }
    // A fade left from an earlier opening would go on writing the same alphas, so it ends before
    // the new one is built.
    QuitSeq.Kill();
    QuitSeq = eng::Tween::Sequence().AppendInterval(kFadeDelay);
    if (quit) QuitSeq.Append(eng::UiTween::Fade(*quit, 1.0f, kFadeSeconds));
    // Join starts this fade together with the close button's. With both groups present, the alphas
    // stay 0 for the first second and reach 1 at the end of the second one.
    if (gold) QuitSeq.Join(eng::UiTween::Fade(*gold, 1.0f, kFadeSeconds));
    QuitSeq.SetLink(*this);
}

// The kind is stored first and whatever else is missing, because AddProp pays out by it. A missing
// icon, text or language manager only leaves that part of the panel as it was.
void UIGetProp::Offer(RewardType type, const eng::AssetRef<eng::Sprite>& picture, const char* tipCode, int num) {
    mPropType = type;
    if (eng::Image* icon = Img_Icon.Get()) icon->sprite = picture;
    if (Qel::LanguageManager* language = Qel::LanguageManager::Instance()) {
        if (eng::Text* title = Text_Title.Get()) title->text = language->GetText(kTitleCode);
        if (eng::Text* tip = Text_Tip.Get()) tip->text = language->GetText(tipCode);
    }
    if (eng::Text* amount = Text_AddNum.Get()) amount->text = std::to_string(num);
}

UIGetProp* UIGetProp::OfferOne(RewardType kind) {
    // The popup has to be open before it is told what to offer, as OnOpen does not set the kind,
    // picture or texts.
    UIGetProp* offer = Qel::UIManager::Instance().PopupOpenCanvas<UIGetProp>({}, nullptr);
    if (!offer) return nullptr;
    if (kind == RewardType::propTime) offer->OpenTime(1);
    else if (kind == RewardType::propRepeal) offer->OpenReset(1);
    else if (kind == RewardType::propExplode) offer->OpenExplode(1);
    else if (kind == RewardType::propUndo) offer->OpenUndo(1);
    return offer;
}

void UIGetProp::OpenTime(int _num) { Offer(RewardType::propTime, Sprite_Time, kTimeTipCode, _num); }
void UIGetProp::OpenReset(int _num) { Offer(RewardType::propRepeal, Sprite_Reset, kPropTipCode, _num); }
void UIGetProp::OpenExplode(int _num) { Offer(RewardType::propExplode, Sprite_Explode, kPropTipCode, _num); }
void UIGetProp::OpenUndo(int _num) { Offer(RewardType::propUndo, Sprite_Undo, kPropTipCode, _num); }

void UIGetProp::AddProp(int num) {
    switch (mPropType) {
        case RewardType::propTime: ValueData::SetPropTime(ValueData::propTime() + num); break;
        // propRepeal is the kind that OpenReset offers, and its stock is the propRefreshPos
        // counter.
        case RewardType::propRepeal: ValueData::SetPropRefreshPos(ValueData::propRefreshPos() + num); break;
        case RewardType::propExplode: ValueData::SetPropExplode(ValueData::propExplode() + num); break;
        case RewardType::propUndo: ValueData::SetPropUndo(ValueData::propUndo() + num); break;
        default: break;
    }
}

void UIGetProp::OnGoldClick() {
    // The coins are checked again at the press, since the button can be pressed without enough of
    // them. Exactly 2000 is enough and leaves 0.
    if (ValueData::gold() < static_cast<float>(GetAddNum)) return;
    // Switched off before anything is paid, so a second press while the panel closes does not buy
    // again.
    if (eng::Button* buy = Btn_Gold.Get()) buy->interactable = false;
    AddProp(1);
    ValueData::SetGold(ValueData::gold() - static_cast<float>(GetAddNum));
    Qel::UIManager::Instance().CloseCanvas(this);
}

void UIGetProp::OnVoideClick() {
    // While the video is asked for, the same offer cannot be bought with coins as well.
    if (eng::Button* buy = Btn_Gold.Get()) buy->interactable = false;
    eng::Ref<UIGetProp> self = ref<UIGetProp>();
    AdAsk::Video(
        [self] {
            // The video may end long after the press, so the panel is looked up again; once it is
            // gone, nothing is added.
            UIGetProp* panel = self.Get();
            if (!panel) return;
            panel->AddProp(1);
            Qel::UIManager::Instance().CloseCanvas(panel);
        },
        nullptr);
}

void UIGetProp::OnCloseClick() { Qel::UIManager::Instance().CloseCanvas(this); }

}  // namespace GameMain::Runtime
