#include "game/level/UILevelMenu.h"

#include "framework/AudioExtend.h"
#include "framework/UIManager.h"
#include "game/rewards/AdAsk.h"
#include "game/road/LevelRoad.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"

namespace GameMain::Runtime {

HEAP_COMPONENT(UILevelMenu);

void UILevelMenu::Reflect(eng::Reflector& r) {
    Qel::UIBase::Reflect(r);
    r.Ref("Btn_Continue", &UILevelMenu::Btn_Continue);
    r.Ref("Btn_Reset", &UILevelMenu::Btn_Reset);
    r.Ref("Btn_Theme", &UILevelMenu::Btn_Theme);
    r.Ref("Btn_Home", &UILevelMenu::Btn_Home);
    r.Ref("Btn_Close", &UILevelMenu::Btn_Close);
}

void UILevelMenu::Init() {
    Qel::UIBase::Init();
    eng::Ref<UILevelMenu> self = ref<UILevelMenu>();
    auto bind = [&self](const eng::Ref<eng::Button>& button, void (UILevelMenu::*handler)()) {
        Qel::AudioExtend::AddButtonEvent(button.Get(), [self, handler] {
            if (UILevelMenu* panel = self.Get()) (panel->*handler)();
        });
    };
    bind(Btn_Continue, &UILevelMenu::OnContinueClick);
    bind(Btn_Reset, &UILevelMenu::OnResetClick);
    bind(Btn_Theme, &UILevelMenu::OnThemeClick);
    bind(Btn_Home, &UILevelMenu::OnHomeClick);
    bind(Btn_Close, &UILevelMenu::OnCLoseClick);
    LevelRoad::AddGamePauseUI(this);
}

void UILevelMenu::OnContinueClick() { Qel::UIManager::Instance().CloseCanvas(this); }

void UILevelMenu::OnCLoseClick() { Qel::UIManager::Instance().CloseCanvas(this); }

// The menu is closed before the themes panel is opened, so the two are not asked for on top of
// each other.
void UILevelMenu::OnThemeClick() {
    Qel::UIManager& ui = Qel::UIManager::Instance();
    ui.CloseCanvas(this);
    ui.OpenCanvas("UITheme", Qel::UIArgs{});
}

void UILevelMenu::OnOpen() { ++openCount_; }

void UILevelMenu::OnResetClick() {
    GoOnAfterAd([](LevelRoad& road) { road.ResetGameLevel(); });
}

void UILevelMenu::OnHomeClick() {
    GoOnAfterAd([](LevelRoad& road) { road.SelectedGame(); });
}

// The interstitial stands in front of the step, not in its way: without an ad (none to show, or
// a service that does not answer) the step comes all the same.
void UILevelMenu::GoOnAfterAd(void (*step)(LevelRoad&)) {
    eng::Ref<UILevelMenu> self = ref<UILevelMenu>();
    const int opening = openCount_;
    auto goOn = [self, opening, step] {
        UILevelMenu* panel = self.Get();
        // Once per opening: a second press, or an ad closing after the wait, finds the menu gone.
        if (!panel || !panel->isOpen || panel->openCount_ != opening) return;
        Qel::UIManager::Instance().CloseCanvas(panel);
        if (LevelRoad* road = LevelRoad::Instance()) step(*road);
    };
    AdAsk::Interstitial(AdAsk::For::GoingOn, goOn, goOn, goOn);
}

}  // namespace GameMain::Runtime
