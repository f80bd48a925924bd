#include "game/level/UILevelMenu.h"

#include "framework/AudioExtend.h"
#include "framework/UIManager.h"
#include "game/road/LevelRoad.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/log/Log.h"
#include "platform/ui/Button.h"
#include "services/AdmonManager.h"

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

void UILevelMenu::OnThemeClick() {
    Qel::UIManager& ui = Qel::UIManager::Instance();
    ui.CloseCanvas(this);
    ui.OpenCanvas("UITheme", Qel::UIArgs{});
}

void UILevelMenu::OnResetClick() {
    AdmonManager* ads = AdmonManager::Instance();
    if (!ads) return;
    eng::Ref<UILevelMenu> self = ref<UILevelMenu>();
    ads->ShowIntersitial(
        [self] {
            if (UILevelMenu* panel = self.Get()) Qel::UIManager::Instance().CloseCanvas(panel);
            if (LevelRoad* road = LevelRoad::Instance()) road->ResetGameLevel();
        },
        nullptr);
}

void UILevelMenu::OnHomeClick() {
    AdmonManager* ads = AdmonManager::Instance();
    if (!ads) return;
    eng::Ref<UILevelMenu> self = ref<UILevelMenu>();
    ads->ShowIntersitial(
        [self] {
            if (UILevelMenu* panel = self.Get()) Qel::UIManager::Instance().CloseCanvas(panel);
            if (LevelRoad* road = LevelRoad::Instance()) road->SelectedGame();
        },
        nullptr);
}

}  // namespace GameMain::Runtime
